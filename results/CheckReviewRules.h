#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace results {

// The review of listed examinations without its window: which rows are finished, reviewed or reopened, and
// the one save that writes the marks with the reviewer.
class CheckReviewRules {
public:
    // One row the user marked: its key and the texts of its finished and reviewed boxes.
    struct MarkedRow {
        QString userId;
        QString checkOver;
        QString checkReview;
    };
    // Who reviews; when is the server's time, read inside the review's transaction.
    struct Reviewer {
        QString name, code;
    };
    // The examination list's columns of fz_ch_View_CheckTable that the query and the upload both read.
    static QStringList ExaminationColumns();
    // A box whose text is "0" is cleared; any other text is ticked.
    static bool Ticked(const QString& box) { return box != u"0"; }
    // The marks every write compares with the list as read, so that a stale list writes over nothing.
    static const QStringList& ComparedFields();

    // In one transaction counted in transLevel, each row found in the list by its key (others passed over):
    // reopened (finished box cleared) both marks '0' and the reviewer kept; finished: '1', the review mark
    // by its box, and the reviewer's name, code and time. Only those five columns are written, through the
    // list's batch write-back. On an error every level is rolled back, transLevel is 0, the list keeps no
    // pending change and the error goes on to the caller.
    static void Save(db::Connection& cn, db::Recordset& list, const QList<MarkedRow>& rows,
                     const Reviewer& who, quint8& transLevel);
};

} // namespace results
