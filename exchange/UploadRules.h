#pragma once

#include "exchange/UploadClaim.h"
#include "exchange/UploadReport.h"
#include "exchange/UploadSql.h"
#include "platform/db/Connection.h"
#include "platform/http/Cls_XmlHttp_Data.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace exchange {

// The grid the walk goes over: cells by row and column key, and the current row.
struct UploadGrid {
    std::function<int()> rows;
    std::function<QString(int row, const QString& key)> cell;
    std::function<void(int row, const QString& key, const QString& value)> setCell;
    std::function<void(int row)> setCurrent;
};

// The upload of reviewed examinations: each qualifying row of the grid is sent in seven steps through the
// window's service client and then marked as sent. Nothing the peer answers is run or stored locally.
class UploadRules {
public:
    UploadRules(db::Connection& server, http::Cls_XmlHttp_Data& client);

    using Counts = UploadCounts;

    // A row is sent when its upload mark reads 0, or 2 (claimed: sent when its claim has been abandoned), it
    // names an archive number and its review mark is a number other than 0.
    static bool Qualifies(const QString& sysSynchronous, const QString& infoId, const QString& checkReview);

    // Walks the rows from the first data row on. Each examination is claimed in the database before its
    // steps (Sys_Synchronous 2, with the server's time), so that two desks never send it both; a claim that
    // fails (sent, or being sent elsewhere) skips the row and says so. A failed examination is released (0
    // again; a release that fails is told in its row and counted), a sent one marked (1). A walk that finds
    // its claim taken back (it stalled beyond the claim's lifetime) leaves the examination to the desk that
    // took it. `stop` is asked before each request: a window that closes ends the walk after the request
    // under way, leaving that examination released and its row as it was. A request whose answer was lost
    // fails its examination, which stays unsent (the next walk sends it whole). A request that waited out the
    // reply limit ends the walk there: the examinations not reached are counted as not tried. Throws when the
    // grid or the marking fails.
    Counts GridDataUpload(const UploadGrid& grid, const std::function<bool()>& stop = {});
    // The seven steps of one examination; false with the failing step's text.
    bool UploadExamination(const UploadKeys& k, QString& failure);

    bool DeleteRemoteCheck(const UploadKeys& k, QString& failure);
    bool UploadAskOther(const UploadKeys& k, QString& failure);
    bool UploadAskBz(const UploadKeys& k, QString& failure);
    bool UploadAskHazardous(const UploadKeys& k, QString& failure);
    bool UploadAskStatus(const UploadKeys& k, QString& failure);
    bool UploadCheckResults(const UploadKeys& k, QString& failure);
    bool UploadCheckRecord(const UploadKeys& k, QString& failure);

private:
    // Sends one statement; false with prefix + the reason when it was not carried out.
    bool send(const QString& statement, bool insert, const QString& noReply, const QString& refused,
              QString& failure);
    // The common course of the ledger steps: each local row of the select gives one insert.
    bool ledger(const QString& select, const QVariantList& params,
                const std::function<QString(const UploadRow&)>& statement, const QString& prefix,
                QString& failure);
    template <class F> bool guarded(QString& failure, F&& f);

    db::Connection& server_;
    http::Cls_XmlHttp_Data& client_;
    UploadClaim claim_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    bool answerLost_ = false; // the examination's last request lost its answer
    bool waitedOut_ = false;  // the examination's last request waited out the reply limit
};

} // namespace exchange
