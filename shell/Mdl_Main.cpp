#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/VbText.h"
#include "shell/Guard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace shell {

ProcessValues& App() {
    static ProcessValues values;
    return values;
}

QString DefaultAppPath() {
    return ProgramFolder();
}

QString IniFile() {
    return App().AppPath + QStringLiteral("/Example.ini");
}

QString ReadIni(const QString& key, const QString& section) {
    return ReadIniSetting(section, key, IniFile());
}

bool WriteIni(const QString& key, const QString& value, const QString& section) {
    return WriteIni({{key, value}}, section);
}

bool WriteIni(const QList<std::pair<QString, QString>>& values, const QString& section) {
    QList<std::pair<QString, QString>> upper;
    for (const auto& [key, value] : values)
        upper.append({key.toUpper(), value});
    if (WriteIniSettings(section, upper, IniFile())) return true;
    ui::MsgBox(QStringLiteral("设置未能保存：无法写入 %1。\n文件里原有的设置没有改动。"
                              "请释放磁盘空间，并确认程序目录可以写入，然后再试一次。")
                   .arg(QDir::toNativeSeparators(IniFile())),
               ui::Icon::Warning, QStringLiteral("保存设置失败"));
    return false;
}

double LeadingNumber(const QString& text) {
    try {
        return ui::Val(text);
    } catch (const std::exception&) {
        return 0.0; // beyond a double's range: no usable number
    }
}

void LoadIniValues(ProcessValues& v) {
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    v.ManageName = ReadIni(QStringLiteral("ManageName"));
    v.OfficeId = QStringLiteral("040000000000");
    v.OfficeName = QStringLiteral("DKKD");
    v.UserCorp = ReadIni(QStringLiteral("UserCorp"));
    v.AboutDomain = ReadIni(QStringLiteral("aboutDomain"));
    v.UserCorpInfo = ReadIni(QStringLiteral("UserCorpInfo"));
    v.SysManName = QStringLiteral("YD");
    v.SysManId = ReadIni(QStringLiteral("SysManId"));
    v.ServerDate = now.left(10);
    v.ServerDateTime = now;
    // Only the exact word gives the standard mode; anything else limits registration.
    v.UserMode = ReadIni(QStringLiteral("UserMode")) == u"standard" ? QStringLiteral("standard")
                                                                    : QStringLiteral("limit");
    const double size = LeadingNumber(ReadIni(QStringLiteral("FontSize"), QStringLiteral("PrinterFont")));
    v.PrintFontSize = size == 0 ? QStringLiteral("9") : QString::number(size, 'g', 15);
    v.PrintFontName = ReadIni(QStringLiteral("FontName"), QStringLiteral("PrinterFont"));
    if (v.PrintFontName.isEmpty()) v.PrintFontName = QStringLiteral("宋体");
    v.ServerConnNo = ReadIni(QStringLiteral("ServerId"));
    v.ImageDesk = ReadIni(QStringLiteral("ImageDesk"));
    if (v.ImageDesk.isEmpty()) v.ImageDesk = QStringLiteral("CZ");
}

void RollbackAll(db::Connection& cn, quint8& level) {
    db::RollbackCounted(cn, level);
}

void InTransaction(db::Connection& cn, quint8& level, const std::function<void()>& work) {
    db::CountedTransaction(cn, level, work);
}

db::Connection& Server(const QString& source) {
    ProcessValues& v = App();
    if (!v.CnServer || !v.CnServer->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), source);
    return *v.CnServer;
}

namespace {
struct Clock {
    QDateTime base;
    qint64 baseMsecs = 0;
    std::function<qint64()> source;
    QElapsedTimer timer;
    qint64 now() {
        if (source) return source();
        if (!timer.isValid()) timer.start();
        return timer.elapsed();
    }
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

QDateTime ServerNow() {
    Clock& c = clock();
    if (!c.base.isValid()) return QDateTime::currentDateTime();
    return c.base.addMSecs(c.now() - c.baseMsecs);
}

QDate ServerDay() {
    const QDate d = QDate::fromString(App().ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : ServerNow().date();
}

void SetClockSource(std::function<qint64()> msecs) {
    Clock& c = clock();
    const QDateTime now = ServerNow();
    c.source = std::move(msecs);
    if (c.base.isValid()) {
        c.base = now;
        c.baseMsecs = c.now();
    }
}

void GetServerDate() {
    db::Connection& cn = Server(QStringLiteral("shell"));
    const QString now =
        cn.Scalar(QStringLiteral("SELECT ") + cn.dialect().nowText() + QStringLiteral(" AS GETDATE_"))
            .toString();
    const QDateTime t = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        throw db::Error(db::ErrCommand, QStringLiteral("The server clock gave no time: %1").arg(now),
                        QStringLiteral("shell"));
    ProcessValues& v = App();
    v.ServerDateTime = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    v.ServerDate = t.toString(QStringLiteral("yyyy-MM-dd ")); // readers trim the blank
    clock().base = t;
    clock().baseMsecs = clock().now();
}

void ReadSysSetup() {
    ProcessValues& v = App();
    try {
        db::Recordset rs;
        rs.Open(Server(QStringLiteral("shell")),
                QStringLiteral("SELECT UserId, sys_value, sys_Name FROM fz_sys_setup ORDER BY UserId"));
        QString value = v.MedOutBarId;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs.Text(QStringLiteral("sys_Name")).trimmed() != u"fz_med_out_barid") continue;
            if (rs.IsNull(QStringLiteral("sys_value")))
                throw db::Error(
                    94,
                    QStringLiteral(
                        "系统设置 fz_med_out_barid 的值为空，请系统管理员在 fz_sys_setup 中填写。"),
                    QStringLiteral("ReadSysSetup"));
            value = rs.Text(QStringLiteral("sys_value")).trimmed(); // the last such row wins
        }
        v.MedOutBarId = value;
    } catch (...) {
        ShowError(nullptr, QStringLiteral("存储失败！"), CurrentError(), QStringLiteral("读取系统设置错误"));
    }
}

QString GetNextId(db::Connection& cn, const QString& table, const QString& column, QString* time) {
    return GetNextIds(cn, table, column, 1, time).value(0);
}

QString OfficeCode(qlonglong number) {
    return QStringLiteral("1") + QString::number(number).rightJustified(7, QLatin1Char('0'));
}

namespace {

// Where the numbers of a counter are stored, and how (as a whole number, or as the text `format` makes).
struct Holders {
    QString table, column;
    std::function<QVariant(qlonglong)> format;
    QString asStored; // the same as SQL over the number "%1", where it is that simple; else empty
};

QVariant plainText(qlonglong n) {
    return QString::number(n);
}
const QString kAsText = QStringLiteral("CAST(%1 AS VARCHAR(20))");

// The rows that hold the numbers of each one-row counter; a counter not named here numbers nothing stored.
std::optional<Holders> holdersOf(const QString& counter) {
    static const QHash<QString, Holders> known{
        {QStringLiteral("fz_med_out_max_id"),
         {QStringLiteral("fz_med_out"), QStringLiteral("out_id"), plainText, kAsText}},
        {QStringLiteral("fz_ao_info_max_id"),
         {QStringLiteral("fz_ao_info"), QStringLiteral("Info_id"), plainText, kAsText}},
        {QStringLiteral("fz_ao_invoice_max_id"),
         {QStringLiteral("fz_ao_invoice"), QStringLiteral("Invoice_id"),
          [](qlonglong n) { return QVariant(n); }, QStringLiteral("%1")}},
        {QStringLiteral("fz_ch_checktable_max_id"),
         {QStringLiteral("fz_ch_CheckTable"), QStringLiteral("Check_id"), plainText, kAsText}},
        {QStringLiteral("fz_pb_office_max_id"),
         {QStringLiteral("fz_pb_office"), QStringLiteral("office_id"),
          [](qlonglong n) { return QVariant(OfficeCode(n)); }}},
    };
    const auto it = known.constFind(counter.toLower());
    if (it == known.constEnd()) return std::nullopt;
    return *it;
}

// The `count` numbers a counter gives after `before`, passing over every number a row of `holders` holds
// already (another system's rows, rows typed or loaded by hand), so that a new row never meets a stored one;
// without holders the next `count` numbers. The counter's row is held by the caller's step until its
// transaction ends. A number whose format is empty is held by no row.
QList<qlonglong> numbersPast(db::Connection& cn, qlonglong before, int count, const Holders* holders,
                             const QSet<QString>& alsoHeld = {}) {
    QList<qlonglong> numbers;
    qlonglong next = before + 1;
    if (!holders) {
        while (numbers.size() < count)
            numbers << next++;
        return numbers;
    }
    const QString& table = db::Dialect::checkedIdentifier(holders->table);
    const QString& column = db::Dialect::checkedIdentifier(holders->column);
    const int most = cn.dialect().rowsPerStatement(1);
    int size = std::min(most, count);
    while (numbers.size() < count) {
        // The next candidates, and those of them rows hold, compared as stored.
        QList<qlonglong> tried;
        QVariantList candidates;
        for (int i = 0; i < size; ++i) {
            tried << next + i;
            const QVariant v = holders->format(next + i);
            if (!v.toString().isEmpty()) candidates << v;
        }
        QSet<QString> held;
        if (!candidates.isEmpty()) {
            QSqlQuery q = cn.exec(
                QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)")
                    .arg(column, table,
                         QStringList(candidates.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                candidates);
            while (q.next())
                held.insert(q.value(0).toString());
        }
        for (qlonglong n : tried)
            if (numbers.size() < count && !held.contains(holders->format(n).toString()) &&
                !alsoHeld.contains(holders->format(n).toString()))
                numbers << n;
        next += size;
        // A long run of held numbers is crossed in ever larger steps.
        size = std::min(most, std::max(size * 2, count - int(numbers.size())));
    }
    return numbers;
}

// Runs the draw inside the caller's transaction, or in one of its own when there is none: the counter's row
// stays held from its step to the setting of the last number taken.
void drawing(db::Connection& cn, const std::function<void()>& draw) {
    if (cn.TransLevel() > 0) {
        draw();
        return;
    }
    quint8 level = 0;
    db::CountedTransaction(cn, level, draw);
}

} // namespace

QStringList GetNextIds(db::Connection& cn, const QString& table, const QString& column, int count,
                       QString* time) {
    if (count <= 0) return {};
    const QString& t = db::Dialect::checkedIdentifier(table);
    const QString& c = db::Dialect::checkedIdentifier(column);
    QStringList ids;
    const std::optional<Holders> holders = holdersOf(table);
    // On the server a single number's holder is looked for in the same statement (one exchange less at a
    // desk far away); elsewhere, and when a row holds it, after it.
    const bool askHeld = count == 1 && holders && !holders->asStored.isEmpty() && cn.dialect().isPostgres();
    drawing(cn, [&] {
        // Stepped and read in one statement, which holds the row: no other desk steps in between. The save's
        // time, when asked for, comes with it: read with the counter held, as db::SaveTime reads it.
        QString returned =
            c + QStringLiteral(", ") + (time ? cn.dialect().nowText() : QStringLiteral("NULL"));
        if (askHeld)
            returned += QStringLiteral(", (SELECT COUNT(*) FROM %1 WHERE %2 = %3)")
                            .arg(db::Dialect::checkedIdentifier(holders->table),
                                 db::Dialect::checkedIdentifier(holders->column),
                                 holders->asStored.arg(t + u'.' + c));
        QSqlQuery q =
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ? RETURNING %3").arg(t, c, returned), {count});
        if (!q.next())
            throw db::Error(
                db::ErrNoCurrentRecord,
                QStringLiteral("编号计数表“%1”中没有计数记录，无法取得新的编号，本次操作没有保存。\n\r"
                               "请让系统管理员在这张表中补上计数记录后再试。")
                    .arg(table),
                QStringLiteral("GetNextId"));
        const qlonglong stepped = q.value(0).toString().trimmed().toLongLong();
        if (time) *time = q.value(1).toString();
        const bool free = askHeld && q.value(2).toLongLong() == 0;
        q.finish();
        const QList<qlonglong> numbers =
            free ? QList<qlonglong>{stepped}
                 : numbersPast(cn, stepped - count, count, holders ? &*holders : nullptr);
        if (numbers.last() != stepped)
            cn.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(t, c), {numbers.last()});
        for (qlonglong n : numbers)
            ids << QString::number(n);
    });
    return ids;
}

QString GetTableMaxId(db::Connection& cn, const QString& tableName) {
    return GetTableMaxIds(cn, tableName, 1).value(0);
}

void HoldTableMaxId(db::Connection& cn, const QString& tableName) {
    cn.Execute(
        QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = MAX_ID WHERE LOWER(Table_Name) = LOWER(?)"),
        {tableName});
}

QStringList GetTableMaxIds(db::Connection& cn, const QString& tableName, int count,
                           const QSet<QString>& alsoHeld) {
    if (count <= 0) return {};
    QStringList codes;
    drawing(cn, [&] {
        QSqlQuery q = cn.exec(
            QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = MAX_ID + ?, Edit_Time = %1 "
                           "WHERE LOWER(Table_Name) = LOWER(?) RETURNING MAX_ID, MAX_Length, MAX_Caption")
                .arg(cn.dialect().nowText()),
            {count, tableName});
        if (!q.next())
            throw db::Error(
                db::ErrNoCurrentRecord,
                QStringLiteral("编号计数表fz_pb_Table_MaxId中没有“%1”的计数记录，无法取得新的编号，"
                               "本次操作没有保存。\n\r请让系统管理员在这张表中补上计数记录后再试。")
                    .arg(tableName),
                QStringLiteral("GetTableMaxId"));
        const qlonglong stepped = q.value(0).toString().trimmed().toLongLong();
        const QString caption = q.value(2).toString().trimmed();
        const int length = qint16(q.value(1).toString().trimmed().toInt());
        q.finish();
        // Empty when the number has outgrown its length.
        const auto format = [&](qlonglong n) -> QVariant {
            const QString number = QString::number(n);
            return length < number.size() ? QString()
                                          : caption + QString(length - number.size(), u'0') + number;
        };
        // The bar codes of the orders; another named counter numbers nothing stored.
        const Holders barCodes{QStringLiteral("fz_med_out"), QStringLiteral("bar_id"), format};
        const bool bars = tableName.compare(QStringLiteral("fz_med_out_barId"), Qt::CaseInsensitive) == 0;
        const QList<qlonglong> numbers =
            numbersPast(cn, stepped - count, count, bars ? &barCodes : nullptr, alsoHeld);
        if (numbers.last() != stepped)
            cn.Execute(QStringLiteral("UPDATE fz_pb_Table_MaxId SET MAX_ID = ? WHERE LOWER(Table_Name) = "
                                      "LOWER(?)"),
                       {numbers.last(), tableName});
        for (qlonglong n : numbers)
            codes << format(n).toString();
    });
    return codes;
}

} // namespace shell
