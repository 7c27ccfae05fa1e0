#pragma once

#include "platform/db/Connection.h"
#include "shell/UnsettledSave.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace results {

// The saves of result entry without a screen. Each work runs inside a transaction its caller holds, throws
// on any error and changes no widget; the window's commands begin, run the works, commit and only then
// touch the screen. Every work first reads the examination record under a row lock and refuses a record
// that is finished or gone, so a stale window never writes into an examination closed elsewhere.
class CheckSaveRules {
public:
    // The record was finished elsewhere (submitted or reviewed): the save is refused with this text.
    class Refused : public std::runtime_error {
    public:
        Refused();
        static QString Text();
    };

    // One entry of a check list: a name, its code and whether it is ticked. key: the stored row the page
    // read for it (Null when none was stored then); the diagnoses carry it.
    struct Entry {
        QString name, code;
        bool ticked = false;
        QVariant key = {};
    };

    // What the page has changed was changed at another desk (or brought by a device) after the page read
    // it: nothing of the save is stored, and the page is read again before it is entered anew. Every such
    // line or box of the save is named, not only the first.
    class Changed : public std::runtime_error {
    public:
        // Rebuilt: the examination's items were rebuilt at another desk (what: the examination number).
        enum class By { Desk, Device, Deleted, Rebuilt };
        struct What {
            QString what;
            By by;
        };
        // what: the item, "科室小结" or the diagnosis as the user sees it; by: what changed it.
        Changed(const QString& what, By by);
        explicit Changed(std::vector<What> whats);
        const QString& Text() const { return text_; }
        const std::vector<What>& Whats() const { return whats_; }
        bool Rebuilt() const;
        // Told when the user keeps the page as typed instead of reading it again.
        static QString KeptText();

    private:
        std::vector<What> whats_;
        QString text_;
    };

    struct User {
        QString id, name;
    };

    // --- department -----------------------------------------------------------------------------------
    // A result line as the page read it: its stored cells and, for a line not done, the device reading it
    // showed. Null reads as empty.
    struct LineRead {
        QString value, memo, flag, abnormal, device;
    };
    // One marked result line: its row key, the cells the save writes and the line as the page read it.
    struct KsLine {
        QVariant rowKey;
        QString itemId, value, memo;
        int flag = 0, abnormal = 0, high = 0, low = 0; // check states: 1 ticked, 2 not ticked, 0 no box
        QString itemName;                              // as the grid shows it: a refusal names the line by it
        LineRead read = {};
    };
    struct KsSave {
        QString outId, checkId;
        QString officeId; // the department of the last department load
        QString operId, operName, summary;
        std::vector<KsLine> lines;
        std::vector<Entry> diagnoses;
        QString summaryRead = {}; // the summary as the page read it: empty when no row was stored
    };
    // What a department save stored of the diagnoses: the codes it deleted, and for every diagnosis it
    // wrote the key of its row now (Null when none is stored): the page's reading from then on.
    struct KsStored {
        QStringList removed;
        QHash<QString, QVariant> keys;
    };
    // The abnormal code of a line: "0" normal, "1" abnormal, "2" high, "3" low; low wins over high and high
    // over abnormal.
    static QString CheckYc(int abnormal, int high, int low);
    // The first text of the department save its column cannot take, naming the line or the box and the
    // field; empty when every text fits. The save refuses it before anything is written.
    static QString KsFault(const KsSave& s);
    // Department row, the marked lines (each by its row key, each touching exactly one row) with their values
    // learnt, and the diagnoses merged: an unticked stored one deleted, a ticked new one inserted. Only what
    // the page changed is written, each against the page's reading: a line, the summary or a diagnosis
    // another desk changed since (a line's device reading too) throws Changed.
    static KsStored SaveKsResult(db::Connection& cn, const KsSave& s, const User& user);

    // --- chief examination ----------------------------------------------------------------------------
    // The chief page's boxes as the page read them from the record (Null as empty).
    struct ChiefRead {
        QString summary, advice, chiefId, chiefName, conclusionId, conclusion;
    };
    struct ChiefSave {
        QString outId, checkId;
        QString summary, advice, chiefId, chiefName, conclusionId, conclusion;
        QString officeId, operId, operName; // the header department of the last load and its doctor
        std::vector<Entry> diagnoses;       // every department's, as listed
        ChiefRead read = {};
    };
    // The first text of the chief save its column cannot take, naming the box; empty when every text fits.
    static QString ChiefFault(const ChiefSave& s);
    // The record's chief columns with the mode ("0" saved, "1" submitted): a box the page changed since it
    // read it is written over what it read (another desk's change throws Changed naming it), one it left
    // keeps what is stored. Then the header department's row and
    // its doctor, and the diagnoses the page changed since it read them (an entry's key): a ticked one stored
    // for no department of the examination goes to the header department; an unticked one is deleted from
    // the header department's rows only.
    static void SaveCheckSummary(db::Connection& cn, const ChiefSave& s, const QString& mode,
                                 const User& user);

    // --- inquiry --------------------------------------------------------------------------------------
    // A stored row of an inquiry grid as the page read it (or as its last save left it).
    struct AskRead {
        QString code, name, date, text;
        bool qy = false;
    };
    // One marked row of the past-disease or symptom grid; sysId empty for a row not stored yet, date the
    // cell's text. read: the stored row as the page read it; none for a row the page has not read stored
    // (new, or deleted by its own earlier save).
    struct AskRow {
        int gridRow = 0;
        QString sysId, code, name, date, text;
        bool qy = false, del = false;
        std::optional<AskRead> read = std::nullopt;
    };
    // A row inserted by a save: its grid row and its new id (written into the grid after the commit).
    struct NewId {
        int gridRow;
        QString sysId;
        bool operator==(const NewId&) const = default;
    };
    // The other history of the inquiry, one entry a box in the order of the boxes: the column it shows, the
    // box's name as a refusal gives it and, for the smoking and drinking kinds, the kind box (a combo while
    // editing) whose caption it shows and the column that keeps the kind's code.
    struct HistoryBox {
        const char* column;
        const char* name;
        const char* kind = nullptr;
        const char* kindColumn = nullptr;
        bool smoking() const { return kind && QLatin1String(kind) == QLatin1String("Txt_Other_Ys"); }
    };
    static const std::vector<HistoryBox>& HistoryBoxes();
    // The number columns among them, in their order: what a save writes from AskSave::other.
    static QStringList HistoryNumbers();
    // The inquiry page's boxes on the record as the page read them (Null as empty).
    struct AskBoxesRead {
        QString history, askId, askName;
    };
    // The other history's figures: the numbers in HistoryNumbers' order (empty → 0) and the kinds' codes.
    struct Figures {
        QStringList numbers;
        QString smokeType, drinkType;
        // The code of the kind box `b` shows.
        const QString& kind(const HistoryBox& b) const { return b.smoking() ? smokeType : drinkType; }
    };
    struct AskSave {
        QString outId, checkId;
        QString history, askId, askName;
        AskBoxesRead read = {}; // the boxes as the page read them
        std::vector<AskRow> diseases, symptoms;
        std::vector<Entry> hazards;
        QStringList hazardsRead = {}; // the codes of the hazards the page read current
        Figures other;                // the figures as the page holds them
        Figures otherRead = {};       // the figures as the page read them (all empty: none stored then)
    };
    struct AskIds {
        std::vector<NewId> diseases, symptoms;
        // The page's reading from then on of each row the save wrote, by SysId: none for a row deleted.
        QHash<QString, std::optional<AskRead>> diseasesRead, symptomsRead;
    };
    // The date an inquiry row stores: its cell's day ("yyyy-MM-dd", a stored time kept), `now` for an empty
    // cell (a save gives the server's time, read inside its transaction), none for a text that is no day of
    // the calendar.
    static std::optional<QString> AskDate(const QString& cell, const QString& now);
    // What keeps the inquiry from being stored as the screen shows it, naming the grid and its row or the
    // box: a name typed outside the dictionary (a row without a code that holds something), a date that is
    // no day, a text its column cannot take. Empty when nothing does. Rows to delete are never in the way.
    static QString AskFault(const AskSave& s);
    // The inquiry: refused with AskFault before anything is written. Its boxes on the record, the hazards
    // and the other history's figures are written as the chief page's boxes are: one the page changed over
    // what it read (another desk's change into something else throws Changed naming it, with the rows'),
    // one it left keeps what is stored now.
    static AskIds SaveAskRecord(db::Connection& cn, const AskSave& s, const User& user);
    // The grids' savers, matched by SysId only, a row the page read written back against that reading
    // (another desk's change throws Changed naming the row); each returns the rows it inserted.
    static std::vector<NewId> SaveAskBz(db::Connection& cn, const AskSave& s, const User& user);
    static std::vector<NewId> SaveAskStatus(db::Connection& cn, const AskSave& s, const User& user);

    // --- submit ---------------------------------------------------------------------------------------
    // The department, chief ("1") and inquiry works in ONE transaction counted in level, refused before it
    // begins when a fault of any of the three stands: any failure rolls all three back and goes on to the
    // caller. The chief merge works from the diagnoses as the department work leaves them: one unticked
    // there stays deleted. A commit whose answer was lost throws shell::CommitUnsettled with the
    // examination number.
    static AskIds Submit(db::Connection& cn, quint8& level, const KsSave& ks, const ChiefSave& chief,
                         const AskSave& ask, const User& user);

    // Holds the session's user (services::HoldSessionUser), then reads the examination record under a row
    // lock: a finished one is refused; one rebuilt at another desk since (the number's record gone or made
    // anew under another key) throws Changed; no record of the number at all is an error.
    static void LockRecord(db::Connection& cn, const QString& outId, const QString& checkId);

private:
    static KsStored departmentWork(db::Connection& cn, const KsSave& s, const User& user);
    // checked: the record was locked and found open by an earlier work of the same transaction (the submit's
    // chief work has just marked it finished).
    static AskIds askWork(db::Connection& cn, const AskSave& s, const User& user, bool checked);
};

} // namespace results
