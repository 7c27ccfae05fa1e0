#pragma once

#include "platform/db/Error.h"
#include "platform/db/Filter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace results {

// The device import's statements and its download into the device tables. The device rows, the list read
// from a device and the values stored; no widget but the owner of the download's error message.
class DeviceLoadRules {
public:
    // The device rows the picker lists (name, key and the statements), without any password.
    static std::unique_ptr<db::Recordset> OpenDevices(db::Connection& server);

    // The device's examinations from the first day up to the day before endDate ("yyyy-MM-dd", bound):
    // the device's own list statement with the date condition appended; a failure is told as DeviceText.
    static std::unique_ptr<db::Recordset> OpenList(db::Connection& device, const QString& sqlString,
                                                   const QString& fromDate, const QString& endDate);
    // The examination number typed: blank lists every row, a number the rows whose check_id equals it,
    // anything else none.
    static db::Filter ListFilter(const QString& typed);

    // One ticked grid row as the grid shows it.
    struct Ticked {
        QString check_id;
        QString check_Date;
        QString check_Name;
        QString check_Other;
        QString check_Doctor;
    };
    // Who downloads; the time is the server's, read inside the download's transaction.
    struct Writer {
        QString SysManId;
        QString SysManName;
    };

    // What a download stored: the examinations stored with their values, the numbers no order holds, which
    // were not stored, and those whose download brought no values: without values stored (one new to the
    // device got its header alone) or keeping the values an earlier download stored.
    struct Stored {
        int stored = 0;
        QStringList unordered;
        QStringList empty;
        QStringList kept;
        bool Complete() const { return unordered.isEmpty() && empty.isEmpty() && kept.isEmpty(); }
    };
    // Stores the ticked rows with their device values in one transaction on the server counted in level:
    // a header new to the device is inserted and its values read with sqlStringLedger, a header stored
    // before takes the new texts and its values are replaced by those of the device's View_check_ledger
    // when that gives any (else header and values stay as they were).
    // Numbers are taken without the blanks around them, and their values read as the device keeps them (a
    // number compared as a number). Rows without a number are skipped, and so are the numbers no order holds
    // (the orders that do are held until the commit); a number ticked twice is read once. A device that does
    // not give what is read throws its DeviceText. Throws after rolling every level back.
    static Stored Store(db::Connection& server, quint8& level, db::Connection& device,
                        const QString& deviceId, const QString& sqlStringLedger, const QList<Ticked>& ticked,
                        const Writer& writer);
    // Store, with any failure shown as "存储失败！" under the owner's caption; what was stored when
    // committed.
    static std::optional<Stored> LoadDeviceData(QWidget* owner, db::Connection& server, quint8& level,
                                                db::Connection& device, const QString& deviceId,
                                                const QString& sqlStringLedger, const QList<Ticked>& rows,
                                                const Writer& writer);
    // What the user is told of a committed download: "数据下载完成", with the numbers left out and those
    // without values (new, or keeping the earlier reading) when any were.
    static QString DoneText(const Stored& stored);

    // What the device was read for when it failed.
    enum class Reading { List, Values, ValuesAgain };
    // A failure of the device's database told as a mismatch of that database or its settings with what the
    // program reads, with what to check, the engine's reason after it; a database locked by the device's own
    // program, a connection to the device lost during the read, and a failure the settings cannot cause (the
    // device not answering, out of space), say so instead.
    static db::Error DeviceText(const db::Error& e, Reading reading, const QString& checkId = {});
};

} // namespace results
