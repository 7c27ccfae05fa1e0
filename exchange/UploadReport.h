#pragma once

#include <QString>
#include <QStringList>

namespace exchange {

// What an upload's walk did, for its closing message.
struct UploadCounts {
    int sent = 0;
    int failed = 0;
    int skipped = 0;    // listed examinations that do not qualify, or that another desk holds
    int unreleased = 0; // failed examinations whose claim could not be released
    int held = 0;       // skipped examinations claimed by an upload under way or abandoned
    bool stopped = false;
    bool untimed = false;    // claims carry no time: one left behind is never taken back
    QStringList sentIds;     // the examination numbers sent
    QStringList unsentIds;   // those that qualified and were not sent: failed, cut short or not reached
    QStringList lostIds;     // failed as the service closed the connection before its answer's end
    bool timedOut = false;   // the service did not answer within the limit: the walk stopped there
    QStringList notTriedIds; // those the walk did not reach after the time-out
};

// The texts an upload tells the user: its closing message and what a row says of its claim.
namespace UploadReport {
// The text that tells a failed release, after the examination's own failure; when claims carry no time it
// promises nothing.
QString UnreleasedText(const QString& failure, bool timed = true);
// The row of an examination an upload under way or abandoned holds.
QString HeldText(bool timed);
// What the walk did, as its closing message tells it: the counts; for a walk a close stopped, what was sent
// and what was not; a failed release; and, where claims carry no time, once, how a claim left behind is
// undone.
QString CompletionText(const UploadCounts& counts);
} // namespace UploadReport

} // namespace exchange
