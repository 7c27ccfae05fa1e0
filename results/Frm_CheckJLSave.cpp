// The result entry window's department, chief and inquiry commands: the saves, the submit and the texts
// they gather. The works live in CheckSaveRules; here only what the screen gives them and what the screen
// shows after a commit.
#include "results/Frm_CheckJL.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "platform/db/ChangedColumns.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckList.h"
#include "results/CheckSaveRules.h"
#include "results/Cmb_item_value.h"
#include "results/ResultPages.h"
#include "services/Cls_Grid.h"
#include "services/ListGrid.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <tuple>

namespace results {

namespace {

// The line break of the texts this window gathers: plain() and setPlain() change it from and to
// the editor's LF.
const QChar kCr = QChar(13);
// LF before CR, used between the lines of message boxes only; the stored texts break with kCr.
const QString kLfCr = QStringLiteral("\n\r");

// A box of an inquiry grid: ticked by its state, or, on a row without a box yet (a row typed in), by the
// text a click there leaves.
bool ticked(grid::FlexGrid& g, int row, const char* key) {
    // A grid without the column counts as unticked. State 1 is ticked whatever the text; state 0,
    // a cell without a box, goes by the text, so " 1 " counts. Another state, such as 2 for a
    // cleared box, is unticked even where the text reads "1".
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c < 0) return false;
    const int state = g.Cell(grid::flexcpChecked, row, c).toInt();
    return state == 1 || (state == 0 && g.TextMatrix(row, c).trimmed() == u"1");
}

// A lone CR stays a line break in a plain-text editor and reads back as CR.
QString plain(const QTextEdit* e) {
    // toPlainText() separates lines with LF, so "a" and "b" on two lines come back as "a\rb".
    QString t = e->toPlainText();
    t.replace(QChar(u'\n'), kCr);
    return t;
}
void setPlain(QTextEdit* e, QString t) {
    // CR LF has to be folded before the lone CR: the other way round "a\r\nb" would turn into
    // "a\n\nb" and show an empty line in between.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(kCr, QChar(u'\n'));
    e->setPlainText(t);
}
void appendLine(QTextEdit* e, const QString& line) {
    // Reads the whole text and sets it anew, which also resets the editor's undo history. The CR
    // goes in only after existing text, so the first line has none before it, while an empty line
    // added to "a" still leaves "a\r".
    QString t = plain(e);
    if (!t.isEmpty()) t += kCr;
    setPlain(e, t + line);
}

// The row of a dictionary list whose code is the combo's, under the list's filter.
bool findCode(db::Recordset& rs, const QString& code) {
    // On true the recordset stands on the row found, and the callers read the name and advice from
    // there; nothing may move it in between. An empty code finds nothing, even if a row has an
    // empty code too.
    if (rs.RecordCount() == 0 || code.isEmpty()) return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("编码")) == code) return true;
    return false;
}

} // namespace

void Frm_CheckJL::wireSaving() {
    // Nothing a click throws leaves its handler: a save reports a failed save, the others an error.
    auto wire = [this](QPushButton* b, void (Frm_CheckJL::*handler)(), bool saves) {
        // A button that isn't there is skipped, and the others are still wired.
        if (!b) return;
        connect(b, &QPushButton::clicked, this, [this, handler, saves] {
            // The trap is built anew on each click. A save's trap also carries the server
            // transactions, which the commands that only fill boxes have no use for.
            const shell::Trap trap =
                saves ? shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions())
                      : shell::Trap(QStringLiteral("错误！"));
            shell::Guarded(this, trap, [&] { (this->*handler)(); });
        });
    };
    wire(Button(QStringLiteral("CmdKsSave")), &Frm_CheckJL::CmdKsSave_Click, true);
    wire(Button(QStringLiteral("CmdSave")), &Frm_CheckJL::CmdSave_Click, true);
    // These five only gather texts and ticks on the screen and store nothing, hence false for
    // saves. They are looked up by name among the pages' children.
    for (const auto& [name, handler] : {std::pair{"CmdCheckBz", &Frm_CheckJL::CmdCheckBz_Click},
                                        std::pair{"CmdKsjl", &Frm_CheckJL::CmdKsjl_Click},
                                        std::pair{"CmdSczj", &Frm_CheckJL::CmdSczj_Click},
                                        std::pair{"CmdScjy", &Frm_CheckJL::CmdScjy_Click},
                                        std::pair{"CmdCheckBzZJ", &Frm_CheckJL::CmdCheckBzZJ_Click}})
        wire(pages_->findChild<QPushButton*>(QString::fromLatin1(name)), handler, false);
}

// --- department --------------------------------------------------------------------------------------

void Frm_CheckJL::loadDepartment(const QString& code, const QString& name) {
    // Fills the department page for one office of the current examination and keeps what it read
    // in summaryRead_ and diagnosesRead_. The saves send these readings along with the typed
    // values, and changedSince() tells by them what the user typed from what somebody else stored.
    // The office is noted first because ksWork() and readAfterKsSave() go by loadedOfficeId_.
    loadedOfficeId_ = code;
    loadedOfficeName_ = name;
    auto* ksxj = pages_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"));
    db::Recordset row;
    row.Open(
        server(),
        QStringLiteral("SELECT Check_oper_id, Check_oper, Check_ZJ FROM fz_ch_CheckKsTable WHERE out_id = ? "
                       "AND Check_office_id = ?"),
        {mOut_id, code});
    // The summary as stored, never as the box shows it: what a save of it is written back against.
    summaryRead_.clear();
    // Without a stored row the summary box is emptied and summaryRead_ stays empty; the doctor
    // combo keeps what it shows.
    if (row.RecordCount() == 0) {
        ksxj->clear();
    } else {
        row.MoveFirst();
        controls::KXComboBoxGridA* dr = Combo(QStringLiteral("TxtCheck_Dr"));
        dr->setTag(row.Text(QStringLiteral("Check_oper_id")));
        services::LookupCombo::SetLookedUp(*dr, row.Text(QStringLiteral("Check_oper")),
                                           row.Text(QStringLiteral("Check_oper_id")));
        summaryRead_ = row.Text(QStringLiteral("Check_ZJ"));
        // The box may not give the stored text back as it was: "a\r\nb" is shown on two lines and
        // read back by plain() as "a\rb". That is why summaryRead_ holds the raw text.
        setPlain(ksxj, summaryRead_);
    }
    auto diseases = std::make_unique<db::Recordset>();
    // The aliases matter: findCode() searches the column 编码, and CmdCheckBz_Click() takes the name
    // from 名称.
    diseases->Open(
        server(),
        QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码, "
                       "Zj_info, Jy_info FROM fz_ch_view_checkBz WHERE item_office = ? "
                       "ORDER BY item_office, User_id, item_id"),
        {code});
    controls::KXComboBoxGridA* bz = Combo(QStringLiteral("TxtCheckBz"));
    // lists_ takes ownership and frees the recordset it held for this combo before, so a pointer
    // to the former list must not be used after this line. driveCombo() follows once the new list
    // is in place.
    lists_[QStringLiteral("TxtCheckBz")] = std::move(diseases);
    driveCombo(QStringLiteral("TxtCheckBz"));
    bz->setTag(QString());
    CheckList* diagnosed = pages_->ListCheckBz();
    diagnosed->Clear();
    // Emptied together with the visible list, so that no diagnosis of the office shown before is
    // taken for one of this office.
    diagnosesRead_.clear();
    db::Recordset stored;
    stored.Open(
        server(),
        QStringLiteral("SELECT item_id, item_Name, UserId FROM fz_ch_view_CheckKsTableL WHERE out_id = ? "
                       "AND Check_office_id = ? ORDER BY Check_office_id, UserId, item_id"),
        {mOut_id, code});
    if (stored.RecordCount() > 0)
        for (stored.MoveFirst(); !stored.Eof(); stored.MoveNext()) {
            const QString item = stored.Text(QStringLiteral("item_id"));
            diagnosed->TickOrAppend(stored.Text(QStringLiteral("item_Name")), item);
            // A diagnosis stored twice keeps the UserId of its first row. The query sorts by
            // UserId within the office, so rows of item A with 5 and 9 leave A with 5.
            if (!diagnosesRead_.contains(item))
                diagnosesRead_.insert(item, stored.Value(QStringLiteral("UserId")));
        }
}

void Frm_CheckJL::CmdCheckBz_Click() {
    controls::KXComboBoxGridA* bz = Combo(QStringLiteral("TxtCheckBz"));
    db::Recordset* rs = DictionaryList(QStringLiteral("TxtCheckBz"));
    // findCode() leaves the list on the chosen row, and both the name and the code are read from
    // it.
    if (rs && findCode(*rs, Pick(QStringLiteral("TxtCheckBz")))) {
        const QString name = rs->Text(QStringLiteral("名称"));
        // The name goes into the summary only when TickOrAppend() returns true, so the summary
        // doesn't gain a line on each click.
        if (pages_->ListCheckBz()->TickOrAppend(name, rs->Text(QStringLiteral("编码"))))
            appendLine(pages_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj")), name);
    }
    bz->setFocus();
}

void Frm_CheckJL::CmdKsjl_Click() {
    grid::FlexGrid& g = *pages_->GridData();
    auto* ksxj = pages_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"));
    const int rows = g.Rows();
    for (int r = services::kFirstDataRow; r < rows; ++r) {
        // Only rows whose abnormal box is ticked are taken. An item "ALT" with value "80" and memo
        // "repeat" gives "ALT:80【repeat】"; without a memo the brackets are left out. The lines go
        // below the text already there, so a second click adds them once more.
        if (CellState(g, r, "check_YC") != 1) continue;
        QString line = CellText(g, r, "Item_Name") + u':' + CellText(g, r, "item_value");
        const QString memo = CellText(g, r, "value_memo");
        if (!memo.isEmpty()) line += QStringLiteral("【") + memo + QStringLiteral("】");
        appendLine(ksxj, line);
    }
}

CheckSaveRules::KsSave Frm_CheckJL::ksWork() const {
    // Gathers the department page into one value and changes nothing on the screen, so it can
    // serve the check before a save, the save itself and the submit. Typed values travel with the
    // readings taken under them, which lets the save notice that the stored data has changed
    // since.
    CheckSaveRules::KsSave s;
    s.outId = mOut_id;
    s.checkId = mCheck_id;
    s.officeId = loadedOfficeId_;
    s.operId = Pick(QStringLiteral("TxtCheck_Dr"));
    s.operName = Combo(QStringLiteral("TxtCheck_Dr"))->Text().toString();
    s.summary = plain(pages_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj")));
    s.summaryRead = summaryRead_;
    grid::FlexGrid& g = *pages_->GridData();
    const int rows = g.Rows();
    for (int r = services::kFirstDataRow; r < rows; ++r) {
        // Only marked rows with an item are sent. afterKsSave() and changedSince() test rows in
        // the same way, so a change to this rule has to be made in all three.
        if (g.TextMatrix(r, 0) != u"-") continue;
        const QString item = CellText(g, r, "Item_Id").trimmed();
        if (item.isEmpty()) continue;
        // The fields are filled by position, so their order here has to follow KsLine. A row key
        // not in linesRead_ brings an empty reading.
        s.lines.push_back({CellText(g, r, "userid"), item, CellText(g, r, "item_value"),
                           CellText(g, r, "value_memo"), CellState(g, r, "check_flag"),
                           CellState(g, r, "check_YC"), CellState(g, r, "check_YC_h"),
                           CellState(g, r, "check_YC_l"), CellText(g, r, "Item_Name"),
                           linesRead_.value(CellText(g, r, "userid"))});
    }
    s.diagnoses = pages_->ListCheckBz()->Entries();
    // Each diagnosis gets the key it was read with; one ticked since the page was loaded isn't in
    // diagnosesRead_ and gets an empty key.
    for (CheckSaveRules::Entry& e : s.diagnoses)
        e.key = diagnosesRead_.value(e.code);
    return s;
}

void Frm_CheckJL::afterKsSave(const CheckSaveRules::KsSave* written) {
    // Takes the marks off the rows just stored. SaveKsResult() passes the snapshot it wrote, so
    // each row is compared with it; submitted() passes nothing, and then each marked row with an
    // item is cleared.
    grid::FlexGrid& g = *pages_->GridData();
    // A line changed again since the save was sent keeps its mark, to be saved with the next one.
    const auto stored = [&](int r) {
        if (!written) return true;
        return std::any_of(
            written->lines.begin(), written->lines.end(), [&](const CheckSaveRules::KsLine& l) {
                // The row must still show what was sent: if 5.1 was saved and the cell has been
                // typed over with 5.3 since, no line matches and the mark stays.
                return l.rowKey.toString() == CellText(g, r, "userid") &&
                       l.value == CellText(g, r, "item_value") && l.memo == CellText(g, r, "value_memo");
            });
    };
    // Taking a mark away is no edit of the row.
    clearing_ = true;
    // A marked row without an item keeps its mark, as ksWork() had left it out of the save.
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == u"-" && !CellText(g, r, "Item_Id").trimmed().isEmpty() && stored(r))
            g.SetTextMatrix(r, 0, QString());
    clearing_ = false;
    // Values learnt by the commit are offered from now on; a rolled-back save never gets here. The save
    // holds whether or not the list can be read again now.
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        if (mRstItemValue()) mRstItemValue()->Requery();
    });
}

// Moves the page's readings on to what the save has just written. With the old readings left in
// place, the next save would take the user's own previous save for somebody else's change.
void Frm_CheckJL::readAfterKsSave(const CheckSaveRules::KsSave& written,
                                  const CheckSaveRules::KsStored& stored) {
    // Another examination or department read since has its own reading.
    if (mOut_id != written.outId || loadedOfficeId_ != written.officeId) return;
    for (const CheckSaveRules::KsLine& l : written.lines) {
        // operator[] adds a reading for a line that had none. The device part is left as it was,
        // since the save sends none.
        CheckSaveRules::LineRead& read = linesRead_[l.rowKey.toString()];
        read.value = l.value;
        read.memo = l.memo;
        read.flag = QString::number(l.flag);
        // The three boxes are folded by CheckYc() into the single stored code, the form in which
        // the reading is later compared.
        read.abnormal = CheckSaveRules::CheckYc(l.abnormal, l.high, l.low);
    }
    summaryRead_ = written.summary;
    // The save reports one key for each diagnosis it touched. A null key means the diagnosis is no
    // longer stored, so its reading goes; another key replaces the one held before.
    for (auto it = stored.keys.begin(); it != stored.keys.end(); ++it) {
        if (it.value().isNull())
            diagnosesRead_.remove(it.key());
        else
            diagnosesRead_.insert(it.key(), it.value());
    }
}

namespace {

// A grid row as the user left it, each cell's text and box, to be put back over a fresh read.
using RowCells = std::vector<std::pair<QString, QVariant>>;
// Text and box state are both copied, since a box can't be restored from the text alone. The copy
// owns its values and outlives the refill of the grid.
RowCells rowCells(const grid::FlexGrid& g, int r) {
    RowCells cells;
    for (int c = 0; c < g.Cols(); ++c)
        cells.emplace_back(g.TextMatrix(r, c), g.Cell(grid::flexcpChecked, r, c));
    return cells;
}
void putRow(grid::FlexGrid& g, int r, const RowCells& cells) {
    // Only cells that differ are written, so that equal ones cause no change event. The second
    // bound covers a grid with more columns now than when the row was copied.
    for (int c = 0; c < g.Cols() && c < int(cells.size()); ++c) {
        if (g.TextMatrix(r, c) != cells[size_t(c)].first) g.SetTextMatrix(r, c, cells[size_t(c)].first);
        if (g.Cell(grid::flexcpChecked, r, c) != cells[size_t(c)].second)
            g.SetCell(grid::flexcpChecked, r, c, cells[size_t(c)].second);
    }
    // The row holds unsaved typing again, so it is marked outright, whatever the copied cells left
    // in the mark column. Without the mark the next save would pass it over.
    g.SetTextMatrix(r, services::kMarkCol, QStringLiteral("-"));
}
// Gives the first match, or -1. Only the cell is trimmed, so the value has to come without
// surrounding spaces.
int rowWith(const grid::FlexGrid& g, const char* key, const QString& value) {
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
        if (CellText(g, r, key).trimmed() == value) return r;
    return -1;
}

// Compares two texts regardless of how their lines break: "a\r\nb", "a\nb" and "a\rb" are equal.
// CR LF is folded first, otherwise it would become two breaks. The parameters are copies, so the
// callers' strings stay as they are.
bool sameText(QString a, QString b) {
    for (QString* t : {&a, &b}) {
        t->replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        t->replace(QChar(u'\n'), kCr);
    }
    return a == b;
}
// The texts go through sameText(), while the flag and the abnormal code are compared without outer
// spaces, so "1 " equals "1". One differing field makes the line a changed one.
bool sameLine(const CheckSaveRules::LineRead& a, const CheckSaveRules::LineRead& b) {
    return sameText(a.value, b.value) && sameText(a.memo, b.memo) && a.flag.trimmed() == b.flag.trimmed() &&
           a.abnormal.trimmed() == b.abnormal.trimmed() && sameText(a.device, b.device);
}
bool sameAsk(const std::optional<CheckSaveRules::AskRead>& a,
             const std::optional<CheckSaveRules::AskRead>& b) {
    // Two missing readings are equal, while a missing one never equals a present one: a row that
    // was deleted, or that has appeared since, counts as changed.
    if (!a || !b) return !a && !b;
    return a->code == b->code && a->name == b->name && a->date == b->date && sameText(a->text, b->text) &&
           a->qy == b->qy;
}

// Puts back in `listed` each tick the user changed (`wasRead`: whether the page had read the entry ticked)
// where the stored tick is still as the page had read it (`storedAsRead`).
void keepTicks(CheckList& listed, const std::vector<CheckSaveRules::Entry>& typed,
               const std::function<bool(const QString& code)>& wasRead,
               const std::function<bool(const QString& code)>& storedAsRead) {
    for (const CheckSaveRules::Entry& e : typed) {
        // Two conditions have to hold. Say A was read unticked and the user ticked it: the tick
        // differs from the reading, so it is a change. If A has been stored by someone else
        // meanwhile, storedAsRead() is false and the fresh list stands.
        if (e.ticked == wasRead(e.code) || !storedAsRead(e.code)) continue;
        // A tick may need its entry added, since the fresh list may not hold it. Taking a tick
        // away needs an existing row; where there is none, nothing is left to untick.
        if (e.ticked) {
            listed.TickOrAppend(e.name, e.code);
        } else if (const int row = listed.Model()->RowOfCode(e.code); row >= 0) {
            listed.SetTicked(row, false);
        }
    }
}

// The marked rows of an inquiry grid with the reading under each.
struct AskTyped {
    // Empty for a row typed in and not stored yet; it has no id to be found by after the reread.
    QString sysId;
    RowCells cells;
    // Unset where the page held no reading for the row, which is different from a reading with
    // empty fields.
    std::optional<CheckSaveRules::AskRead> read;
};

} // namespace

// Has to run after the pages have been read again: HazardsRead() and FiguresRead() then give the
// fresh readings, while typed still carries the former ones in hazardsRead and otherRead.
void Frm_CheckJL::keepTypedHistory(const CheckSaveRules::AskSave& typed,
                                   const std::vector<CheckSaveRules::Entry>& hazards) {
    // A hazard the user ticked or unticked, where the list stored is still as the page had read it.
    const QStringList& now = pages_->HazardsRead();
    const auto wasRead = [&](const QString& code) { return typed.hazardsRead.contains(code); };
    // Fresh and former reading must agree on whether the code was stored; only then is the user's
    // tick put back.
    keepTicks(*pages_->List_ask_hazardous(), hazards, wasRead,
              [&](const QString& code) { return now.contains(code) == wasRead(code); });
    // A figure the user changed, where the stored one is still the one the page had read.
    const CheckSaveRules::Figures& fresh = pages_->FiguresRead();
    const QList<controls::KXText*>& boxes = pages_->OtherBoxes();
    const std::vector<CheckSaveRules::HistoryBox>& history = CheckSaveRules::HistoryBoxes();
    // Compared as the save compares them.
    const auto kept = [](const QString& mine, const QString& read, const QString& stored) {
        return db::KeepsTyping(mine, read, stored, db::PanelColumn::Trimmed);
    };
    // Counts the number boxes alone. With a number, a kind and a number in the history list, the
    // third box has index 2 but is numbers[1]; askWork() fills the numbers in the same way.
    int n = 0;
    for (int i = 0; i < boxes.size() && i < int(history.size()); ++i) {
        const CheckSaveRules::HistoryBox& b = history[i];
        // An entry with a kind is a combo and is compared and restored by its value index. It
        // takes no place in numbers, so n must not advance here.
        if (b.kind) {
            if (kept(typed.other.kind(b), typed.otherRead.kind(b), fresh.kind(b)))
                Combo(QString::fromLatin1(b.kind))->setValueIndex(typed.other.kind(b));
            continue;
        }
        const QString mine = typed.other.numbers.value(n);
        if (kept(mine, typed.otherRead.numbers.value(n), fresh.numbers.value(n)) && boxes.at(i))
            boxes.at(i)->setText(mine);
        // Advances even when the box is missing or its figure isn't restored, since askWork() adds
        // an empty text for a missing box.
        ++n;
    }
}

void Frm_CheckJL::changedSince(const CheckSaveRules::Changed& changed) {
    // Called when a save was refused because the stored data had changed. On Yes it copies what
    // the user typed along with the readings under it, reads the pages again, and puts back each
    // typed value whose stored one is still as first read. Any other answer leaves the screen as
    // it is. Nothing is stored here: the user has to save again.
    const QString caption = shell::CaptionOf(this);
    if (ui::MsgBox(changed.Text(), ui::Icon::Question, caption, ui::Buttons::YesNo, ui::AnswerYes, this) !=
        ui::AnswerYes) {
        ui::MsgBox(CheckSaveRules::Changed::KeptText(), ui::Icon::Warning, caption);
        return;
    }
    if (mOut_id.isEmpty()) return;
    // What the user typed on every page, each with what the page had read under it.
    grid::FlexGrid& g = *pages_->GridData();
    // Owns copies of the cells and of the reading, because the reread replaces both the grid's
    // rows and linesRead_.
    struct Line {
        QString key;
        RowCells cells;
        CheckSaveRules::LineRead read;
    };
    std::vector<Line> lines;
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
        if (g.TextMatrix(r, services::kMarkCol) == u"-" && !CellText(g, r, "Item_Id").trimmed().isEmpty())
            lines.push_back(
                {CellText(g, r, "userid"), rowCells(g, r), linesRead_.value(CellText(g, r, "userid"))});
    auto* ksxj = pages_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"));
    // summaryRead_ has to be copied along with the text: loadDepartment() overwrites it below, and
    // the comparison after the reread needs the former value.
    const QString summary = plain(ksxj), summaryRead = summaryRead_;
    const std::vector<CheckSaveRules::Entry> diagnoses = pages_->ListCheckBz()->Entries();
    const QHash<QString, QVariant> diagnosesRead = diagnosesRead_;
    // Both snapshots carry the former readings in their read members, so they have to be taken
    // before anything is loaded again.
    const CheckSaveRules::ChiefSave chief = chiefWork();
    const CheckSaveRules::AskSave inquiry = askWork();
    const std::vector<CheckSaveRules::Entry> hazards = pages_->List_ask_hazardous()->Entries();
    // Index 0 holds the past-disease rows and index 1 the symptom rows, here and when they are put
    // back.
    std::array<std::vector<AskTyped>, 2> asked;
    for (const bool diseases : {true, false}) {
        grid::FlexGrid& a = diseases ? *pages_->GridDepStock() : *pages_->Grid_Ask_Status();
        const QHash<QString, CheckSaveRules::AskRead>& read = pages_->AskReading(diseases);
        for (int r = services::kFirstDataRow; r < a.Rows(); ++r) {
            if (a.TextMatrix(r, services::kMarkCol) != u"-") continue;
            const QString id = CellText(a, r, "SysId").trimmed();
            std::optional<CheckSaveRules::AskRead> under;
            // The reading is copied out of the page's table, which the loaders below refill. A row
            // with no id is given no reading at all.
            if (const auto it = read.constFind(id); !id.isEmpty() && it != read.constEnd()) under = *it;
            asked[diseases ? 0 : 1].push_back({id, rowCells(a, r), under});
        }
    }

    // The pages read again as they are stored now.
    if (changed.Rebuilt()) {
        // Another record under the number: looked up anew, its marks first let go (none of them stands).
        clearing_ = true;
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
            g.SetTextMatrix(r, services::kMarkCol, QString());
        clearing_ = false;
        // The number is put back into its box and looked up through the same handler as a query by
        // hand. If that leaves no examination, there is nothing to put the typing back onto.
        qobject_cast<controls::KXText*>(Ctl(QStringLiteral("Txt_DjNo")))->setText(mOut_id);
        CmdBmQuery_Click();
        if (mOut_id.isEmpty()) return;
    } else {
        // The same record still stands, so the loaded office is kept and only its contents are
        // read again. The open value editor is let go first, as the grid below it is refilled.
        mOffice_id = loadedOfficeId_;
        valueEdit_.reset();
        mRecordShown = false;
        FilterOffice();
        mRecordShown = true;
        loadDepartment(loadedOfficeId_, loadedOfficeName_);
        pages_->LoadAskBz(server(), mOut_id, mCheck_id);
        pages_->LoadAskStatus(server(), mOut_id, mCheck_id);
        pages_->Show_ask_hazardous(server());
        pages_->Show_ask_other(server());
    }
    // Read after both branches, because the lookup may have changed the ids that the query uses.
    const CheckSaveRules::ChiefRead fresh = readChief();

    // What the user typed put back wherever the stored is still what the page had read; elsewhere the
    // stored shows, as the refusal named it.
    clearing_ = true;
    for (const Line& l : lines) {
        const auto it = linesRead_.constFind(l.key);
        // Rows are found by their key, not their position, as the reread may have moved them. If
        // 5.0 was read and 5.4 typed, 5.4 comes back while 5.0 is still stored; with 5.2 stored
        // now, 5.2 stays. A line that is gone is not put back.
        const int r = rowWith(g, "userid", l.key);
        if (it != linesRead_.constEnd() && r >= 0 && sameLine(*it, l.read)) putRow(g, r, l.cells);
    }
    clearing_ = false;
    // The first test says that the user changed the summary, the second that nobody else did.
    // Either one failing leaves the fresh text that loadDepartment() has shown.
    if (!sameText(summary, summaryRead) && sameText(summaryRead_, summaryRead)) setPlain(ksxj, summary);
    keepTicks(
        *pages_->ListCheckBz(), diagnoses, [&](const QString& code) { return diagnosesRead.contains(code); },
        [&](const QString& code) {
            // A diagnosis counts as unchanged only if it is stored now just as it was then, and,
            // where stored, under the same key. One deleted and entered again may go from key 5 to
            // 9; the user's tick is then not restored.
            const bool wasStored = diagnosesRead.contains(code);
            return diagnosesRead_.contains(code) == wasStored &&
                   (!wasStored ||
                    diagnosesRead_.value(code).toLongLong() == diagnosesRead.value(code).toLongLong());
        });
    // Two values are kept apart: shown is what the boxes get, with the typing merged in, and fresh
    // stays what the database holds.
    CheckSaveRules::ChiefRead shown = fresh;
    // Takes the typed text over only where the user changed it and the stored one didn't change;
    // otherwise the box keeps the fresh text it starts with.
    const auto keep = [](QString& box, const QString& typed, const QString& read, const QString& now) {
        if (!sameText(typed, read) && sameText(now, read)) box = typed;
    };
    keep(shown.summary, chief.summary, chief.read.summary, fresh.summary);
    keep(shown.advice, chief.advice, chief.read.advice, fresh.advice);
    // Code and name are judged and restored as a pair, so that a code is never shown with the name
    // of another doctor.
    if ((chief.chiefId != chief.read.chiefId || chief.chiefName != chief.read.chiefName) &&
        fresh.chiefId == chief.read.chiefId && fresh.chiefName == chief.read.chiefName) {
        shown.chiefId = chief.chiefId;
        shown.chiefName = chief.chiefName;
    }
    // The same rule for the conclusion's pair, apart from the doctor's: one may be restored while
    // the other shows what is stored.
    if ((chief.conclusionId != chief.read.conclusionId || chief.conclusion != chief.read.conclusion) &&
        fresh.conclusionId == chief.read.conclusionId && fresh.conclusion == chief.read.conclusion) {
        shown.conclusionId = chief.conclusionId;
        shown.conclusion = chief.conclusion;
    }
    showChief(shown);
    // The reading is set to fresh, not to shown. With the merged values as the reading, restored
    // typing would look as if it had been stored already.
    chiefRead_ = fresh;
    const CheckSaveRules::AskBoxesRead askFresh = readAskBoxes();
    CheckSaveRules::AskBoxesRead askShown = askFresh;
    // The inquiry's boxes follow the same rule as the chief's, with the former readings taken from
    // the snapshot's read member.
    keep(askShown.history, inquiry.history, inquiry.read.history, askFresh.history);
    if ((inquiry.askId != inquiry.read.askId || inquiry.askName != inquiry.read.askName) &&
        askFresh.askId == inquiry.read.askId && askFresh.askName == inquiry.read.askName) {
        askShown.askId = inquiry.askId;
        askShown.askName = inquiry.askName;
    }
    // Only a box that now shows otherwise than typed is set: one the user's typing stays in is left alone.
    if (!sameText(askShown.history, inquiry.history)) setPlain(pages_->TxtCheck_JW(), askShown.history);
    if (askShown.askId != inquiry.askId || askShown.askName != inquiry.askName) {
        controls::KXComboBoxGridA* box = Combo(QStringLiteral("Cmb_Ask_oper"));
        box->setTag(askShown.askId);
        services::LookupCombo::SetLookedUp(*box, askShown.askName, askShown.askId, true);
    }
    // As with the chief page, the stored values become the reading, not the merged ones on the
    // screen.
    askRead_ = askFresh;
    keepTypedHistory(inquiry, hazards);
    for (const bool diseases : {true, false}) {
        grid::FlexGrid& a = diseases ? *pages_->GridDepStock() : *pages_->Grid_Ask_Status();
        const QHash<QString, CheckSaveRules::AskRead>& read = pages_->AskReading(diseases);
        for (const AskTyped& t : asked[diseases ? 0 : 1]) {
            std::optional<CheckSaveRules::AskRead> now;
            // AskReading() now gives the fresh readings, while t.read is the one copied before the
            // reread. Their comparison decides whether the row's typing may come back.
            if (const auto it = read.constFind(t.sysId); !t.sysId.isEmpty() && it != read.constEnd())
                now = *it;
            const int r = t.sysId.isEmpty() ? -1 : rowWith(a, "SysId", t.sysId);
            // The row is still stored: its typing goes back only over an unchanged reading. In
            // both cases the row is dealt with and must not be added below a second time.
            if (r >= 0) {
                if (sameAsk(now, t.read)) putRow(a, r, t.cells);
                continue;
            }
            // A row the page had not stored (or had deleted itself) is added again below the rows read.
            if (t.read) continue;
            int last = a.Rows() - 1;
            // The last row is used if it has neither item nor id; otherwise one is added. With 5
            // rows and the last one, index 4, filled, the count becomes 6 and the typing goes into
            // index 5.
            if (last < services::kFirstDataRow || !CellText(a, last, "Item_Id").trimmed().isEmpty() ||
                !CellText(a, last, "SysId").trimmed().isEmpty()) {
                a.SetRows(a.Rows() + 1);
                last = a.Rows() - 1;
            }
            putRow(a, last, t.cells);
        }
        // One empty row to type into stays below them.
        const int last = a.Rows() - 1;
        // Controller 1 belongs to the past-disease grid and 2 to the symptom grid. A row is added
        // only when the last one holds an item, so there are never two empty rows from this step.
        if (services::Cls_Grid* c = pages_->Controller(diseases ? 1 : 2);
            c && last >= services::kFirstDataRow && !CellText(a, last, "Item_Id").trimmed().isEmpty())
            c->GridRowAdd();
    }
}

// Runs the work in a transaction and, once it is known to be committed, the stored step. Returns
// true only if the commit was confirmed in this call. The stored step may run later, after the
// caller has returned, so it has to hold its data by value or by shared pointer, never by
// reference to a local.
bool Frm_CheckJL::runSave(const std::function<void()>& work, const std::function<void()>& stored) {
    bool ok = false;
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [&] {
        // The catches stand outside InTransaction(), so a question to the user opens only after
        // the transaction has been left. Errors not named here go on to the guard and are told as
        // a failed save.
        try {
            shell::InTransaction(server(), shell::App().TransLevel, work);
            ok = true;
        } catch (const CheckSaveRules::Changed& changed) {
            changedSince(changed);
        } catch (const CheckSaveRules::Refused&) {
            ui::MsgBox(CheckSaveRules::Refused::Text(), ui::Icon::Information, shell::CaptionOf(this));
        } catch (const services::SessionUserGone& gone) {
            ui::MsgBox(gone.Description, ui::Icon::Warning, shell::CaptionOf(this));
        } catch (const db::Error& e) {
            // An ordinary error is passed on. One with CommitUnsettled set means that nobody knows
            // yet whether the data was stored, so it is told neither as success nor as failure;
            // the stored step is handed over to run once that is known.
            if (!e.CommitUnsettled) throw;
            Unsettled().Start(this, e, stored, QStringLiteral("保存"));
        }
    });
    // Called outside the guard, so that an error in the display work after the commit isn't
    // reported as a failed save.
    if (ok) stored();
    return ok;
}

static CheckSaveRules::User currentUser() {
    return {shell::App().SysManId, shell::App().SysManName};
}

void Frm_CheckJL::SaveKsResult() {
    // Taken once, before the transaction. The save writes this copy and the stored step compares
    // the screen with it, so typing done in between is noticed and not taken for stored.
    const CheckSaveRules::KsSave s = ksWork();
    // What it stored of the diagnoses, taken into the page's reading once the save is known stored.
    auto kept = std::make_shared<CheckSaveRules::KsStored>();
    // kept is shared by both steps, because the second may run after this method has returned.
    runSave([&] { *kept = CheckSaveRules::SaveKsResult(server(), s, currentUser()); },
            [this, s, kept, office = loadedOfficeName_] {
                // Checks for itself that the examination and the office are still the same;
                // afterKsSave() doesn't, hence the test below.
                readAfterKsSave(s, *kept);
                // Another examination looked up since keeps its marks.
                if (mOut_id == s.outId) afterKsSave(&s);
                ui::MsgBox(office + QStringLiteral("体检记录提交完成！") + kLfCr +
                               QStringLiteral("体检科室为：") + office,
                           ui::Icon::Information, shell::CaptionOf(this));
            });
}

// --- chief examination -------------------------------------------------------------------------------

CheckSaveRules::ChiefSave Frm_CheckJL::chiefWork() const {
    // Gathers the chief page without changing it; used by the check, by the save and as the
    // snapshot in changedSince(). The loaded office and its doctor go along too. The diagnoses are
    // those of the chief's own list, not the department's.
    CheckSaveRules::ChiefSave s;
    s.outId = mOut_id;
    s.checkId = mCheck_id;
    s.summary = plain(pages_->TxtCheck_ZJ());
    s.advice = plain(pages_->TxtCheck_JY());
    s.chiefId = Pick(QStringLiteral("TxtCheck_Oper"));
    s.chiefName = Combo(QStringLiteral("TxtCheck_Oper"))->Text().toString();
    s.conclusionId = Pick(QStringLiteral("Txt_Check_Value"));
    s.conclusion = Combo(QStringLiteral("Txt_Check_Value"))->Text().toString();
    s.officeId = loadedOfficeId_;
    s.operId = Pick(QStringLiteral("TxtCheck_Dr"));
    s.operName = Combo(QStringLiteral("TxtCheck_Dr"))->Text().toString();
    s.diagnoses = pages_->ListCheckZjBz()->Entries();
    s.read = chiefRead_;
    return s;
}

CheckSaveRules::ChiefRead Frm_CheckJL::readChief() {
    // Reads the chief's columns as they are stored, with neither the boxes nor chiefRead_ touched,
    // so the caller can compare before it shows anything.
    QSqlQuery q = server().exec(
        QStringLiteral("SELECT Check_ZJ, Check_JY, Check_oper_id, Check_oper, CheckValue_id, "
                       "CheckValue_Caption FROM fz_ch_CheckTable WHERE out_id = ? AND Check_id = ?"),
        {mOut_id, mCheck_id});
    CheckSaveRules::ChiefRead read;
    // No row for the two ids gives an empty reading, not an error.
    if (!q.next()) return read;
    const auto at = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    // Filled by position: the order of the columns in the SELECT has to stay that of ChiefRead's
    // fields.
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

void Frm_CheckJL::showChief(const CheckSaveRules::ChiefRead& boxes) {
    // Shows the values given and leaves chiefRead_ alone, because changedSince() passes a mixture
    // of stored and typed ones that must not become the reading.
    setPlain(pages_->TxtCheck_ZJ(), boxes.summary);
    setPlain(pages_->TxtCheck_JY(), boxes.advice);
    for (const auto& [combo, code, name] :
         {std::tuple{"TxtCheck_Oper", &boxes.chiefId, &boxes.chiefName},
          std::tuple{"Txt_Check_Value", &boxes.conclusionId, &boxes.conclusion}}) {
        controls::KXComboBoxGridA* box = Combo(QString::fromLatin1(combo));
        // The code goes into the tag as well as to SetLookedUp(), the same pairing
        // loadDepartment() uses for the department's doctor.
        box->setTag(*code);
        services::LookupCombo::SetLookedUp(*box, *name, *code, true);
    }
}

CheckSaveRules::AskBoxesRead Frm_CheckJL::readAskBoxes() {
    // The inquiry's history and doctor are in the same table row as the chief's columns, but are
    // read on their own so that each page keeps its own reading. The column order has to match
    // AskBoxesRead.
    QSqlQuery q =
        server().exec(QStringLiteral("SELECT Check_JY1, Ask_oper_id, Ask_oper FROM fz_ch_CheckTable "
                                     "WHERE out_id = ? AND Check_id = ?"),
                      {mOut_id, mCheck_id});
    if (!q.next()) return {};
    const auto at = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    return {at(0), at(1), at(2)};
}

void Frm_CheckJL::afterChiefSave() {
    // chiefWork() sends the entries of this list, so emptying it keeps them from going out again
    // with the next save.
    pages_->ListCheckZjBz()->Clear();
}

void Frm_CheckJL::SaveCheckSummary(const QString& vCheck_Over) {
    // The clock is read inside the save: a lost connection is a failed save, and what was typed stays.
    auto s = std::make_shared<CheckSaveRules::ChiefSave>();
    // The snapshot is filled inside the work and read by the stored step, hence the shared
    // pointer. If the clock can't be read, the error leaves before the page is gathered and the
    // stored step doesn't run.
    runSave(
        [&] {
            shell::GetServerDate();
            *s = chiefWork();
            CheckSaveRules::SaveCheckSummary(server(), *s, vCheck_Over, currentUser());
        },
        [this, s, outId = mOut_id, office = loadedOfficeName_] {
            // outId was copied when the save began. If another examination is on the screen by
            // now, its reading and its list are left alone and only the message is shown, with the
            // saved number.
            if (mOut_id == outId) {
                // What the page stored is its reading from now on; a box it left as read keeps that.
                chiefRead_ = {s->summary,   s->advice,       s->chiefId,
                              s->chiefName, s->conclusionId, s->conclusion};
                afterChiefSave();
            }
            ui::MsgBox(office + QStringLiteral("体检总检提交完成！") + kLfCr + QStringLiteral("体检号为：") +
                           outId,
                       ui::Icon::Information, shell::CaptionOf(this));
        });
}

void Frm_CheckJL::CmdSczj_Click() {
    if (mOut_id.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入体检号！！"), ui::Icon::Warning, shell::CaptionOf(this));
        return;
    }
    // A failed read is told under the chief page's one phrase, as its save is.
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        db::Recordset rs;
        rs.Open(
            server(),
            QStringLiteral("SELECT Check_office_Name, Check_ZJ FROM fz_ch_view_CheckKsTable WHERE out_id = ? "
                           "ORDER BY Check_office_id"),
            {mOut_id});
        // The text is put together here and shown only at the end, so a read that fails halfway
        // leaves the box as it was. New text goes below what the box already holds.
        QString t = plain(pages_->TxtCheck_ZJ()), shownName;
        bool first = true;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const QString summary = rs.Text(QStringLiteral("Check_ZJ"));
                // An office without a summary is left out altogether, heading included.
                if (summary.isEmpty()) continue;
                if (!t.isEmpty() || !first) t += kCr;
                first = false;
                const QString name = rs.Text(QStringLiteral("Check_office_Name"));
                // The heading is written when the name changes, which relies on the query's order
                // to bring the rows of one office together. Office A with "x" and "y" and office B
                // with "z" give, in an empty box, "★A:\rx\ry\r★B:\rz".
                if (name != shownName) {
                    t += QStringLiteral("★") + name + u':' + kCr;
                    shownName = name;
                }
                t += summary;
            }
        setPlain(pages_->TxtCheck_ZJ(), t);
    });
}

void Frm_CheckJL::CmdScjy_Click() {
    if (mOut_id.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入体检号！！"), ui::Icon::Warning, shell::CaptionOf(this));
        return;
    }
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        db::Recordset rs;
        rs.Open(server(),
                QStringLiteral("SELECT item_Name, Jy_info FROM fz_ch_view_CheckKsTableL WHERE out_id = ? "
                               "ORDER BY Check_office_id, UserId, item_id"),
                {mOut_id});
        // Built up aside like the summary in CmdSczj_Click(), so that a failed read changes
        // nothing in the box.
        QString t = plain(pages_->TxtCheck_JY());
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const QString advice = rs.Text(QStringLiteral("Jy_info"));
                // A diagnosis without advice gets no heading. With advice "rest", item "X" adds
                // its name in brackets, padded with wide spaces, then a CR and "rest"; a CR parts
                // it from earlier text.
                if (advice.isEmpty()) continue;
                if (!t.isEmpty()) t += kCr;
                t += QStringLiteral("【\u3000") + rs.Text(QStringLiteral("item_Name")) +
                     QStringLiteral("\u3000】") + kCr + advice;
            }
        setPlain(pages_->TxtCheck_JY(), t);
    });
}

void Frm_CheckJL::CmdCheckBzZJ_Click() {
    controls::KXComboBoxGridA* bz = Combo(QStringLiteral("TxtCheckZjBz"));
    db::Recordset* rs = DictionaryList(QStringLiteral("TxtCheckZjBz"));
    if (rs && findCode(*rs, Pick(QStringLiteral("TxtCheckZjBz")))) {
        // Advice is added only when TickOrAppend() returns true, as with the department's
        // diagnoses. The list still stands on the row findCode() found, so Jy_info belongs to the
        // same disease.
        if (pages_->ListCheckZjBz()->TickOrAppend(rs->Text(QStringLiteral("名称")),
                                                  rs->Text(QStringLiteral("编码")))) {
            // A disease without advice still begins its line: the box gains the CR alone.
            appendLine(pages_->TxtCheck_JY(), rs->Text(QStringLiteral("Jy_info")));
        }
    }
    bz->setFocus();
}

// --- inquiry -----------------------------------------------------------------------------------------

CheckSaveRules::AskSave Frm_CheckJL::askWork() const {
    // Gathers the inquiry page with the readings under it and changes nothing, so the check, the
    // save, the submit and changedSince() can all call it.
    CheckSaveRules::AskSave s;
    s.outId = mOut_id;
    s.checkId = mCheck_id;
    s.history = plain(pages_->TxtCheck_JW());
    s.askId = Pick(QStringLiteral("Cmb_Ask_oper"));
    s.askName = Combo(QStringLiteral("Cmb_Ask_oper"))->Text().toString();
    s.read = askRead_;
    // One routine serves both grids; only the names of the text, date and remark columns differ
    // between them.
    auto rows = [this](grid::FlexGrid& g, bool diseases) {
        const QHash<QString, CheckSaveRules::AskRead>& read = pages_->AskReading(diseases);
        std::vector<CheckSaveRules::AskRow> out;
        const char* dateKey = diseases ? "Check_Date_Bz" : "Ask_Status_Date";
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0) != u"-") continue;
            // The grid row number goes along so that afterAskSave() can write the id of a newly
            // stored row back into its place. The id, item and date are trimmed, the other texts
            // are sent as typed.
            out.push_back({r, CellText(g, r, "SysId").trimmed(), CellText(g, r, "Item_Id").trimmed(),
                           CellText(g, r, diseases ? "Check_Ask_Bz" : "Check_Ask_Status"),
                           CellText(g, r, dateKey).trimmed(),
                           CellText(g, r, diseases ? "Check_Unit" : "Remarks"), ticked(g, r, "check_QY"),
                           ticked(g, r, "Row_Del")});
            // A row the page has no reading for leaves read unset, which tells it from one read
            // with empty fields.
            if (const auto it = read.constFind(out.back().sysId); it != read.constEnd())
                out.back().read = *it;
        }
        return out;
    };
    s.diseases = rows(*pages_->GridDepStock(), true);
    s.symptoms = rows(*pages_->Grid_Ask_Status(), false);
    s.hazards = pages_->List_ask_hazardous()->Entries();
    const QList<controls::KXText*>& boxes = pages_->OtherBoxes();
    const std::vector<CheckSaveRules::HistoryBox>& history = CheckSaveRules::HistoryBoxes();
    // Only entries without a kind add a number. A missing box adds an empty text, not nothing, so
    // that the later figures keep their index, on which keepTypedHistory() relies.
    for (int i = 0; i < boxes.size() && i < int(history.size()); ++i)
        if (!history[i].kind) s.other.numbers << (boxes.at(i) ? boxes.at(i)->Text() : QString());
    // The smoking and drinking kinds are sent as the combos' value index, not their text.
    s.other.smokeType = Combo(QStringLiteral("Txt_Other_Ys"))->ValueIndex();
    s.other.drinkType = Combo(QStringLiteral("Txt_Other_Js"))->ValueIndex();
    s.hazardsRead = pages_->HazardsRead();
    s.otherRead = pages_->FiguresRead();
    return s;
}

void Frm_CheckJL::afterAskSave(const CheckSaveRules::AskIds& ids) {
    // Takes the results of an inquiry save into the page: first the readings, then the new ids.
    // Both grids go through the same steps.
    for (const auto& [diseases, stored] :
         {std::pair{true, &ids.diseasesRead}, std::pair{false, &ids.symptomsRead}}) {
        QHash<QString, CheckSaveRules::AskRead>& read = pages_->AskReading(diseases);
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            // An entry without a value stands for a row that is no longer stored, so its reading
            // is dropped.
            if (it.value())
                read.insert(it.key(), *it.value());
            else
                read.remove(it.key());
        }
    }
    auto write = [](grid::FlexGrid& g, const std::vector<CheckSaveRules::NewId>& news) {
        const int c = g.ColIndex(QStringLiteral("SysId"));
        if (c < 0) return;
        // The row must still be where askWork() found it, since the id goes by row number. Without
        // the id the row would go out with an empty SysId again at the next save, like one never
        // stored.
        for (const CheckSaveRules::NewId& n : news)
            g.SetTextMatrix(n.gridRow, c, n.sysId);
    };
    write(*pages_->GridDepStock(), ids.diseases);
    write(*pages_->Grid_Ask_Status(), ids.symptoms);
}

bool Frm_CheckJL::ready(const QString& fault, int page) {
    // An empty fault means the page may be saved. Otherwise its page is brought to the front
    // before the message, so that the user sees the place the text speaks of.
    if (fault.isEmpty()) return true;
    pages_->setCurrentIndex(page);
    ui::MsgBox(fault, ui::Icon::Warning, shell::CaptionOf(this));
    return false;
}

void Frm_CheckJL::SaveAskRecord() {
    const CheckSaveRules::AskSave s = askWork();
    // The new rows' ids, taken into the grids once the save is known stored.
    auto ids = std::make_shared<CheckSaveRules::AskIds>();
    // The work fills ids and the stored step reads them, perhaps after this method has returned; s
    // is copied into the step for the same reason.
    runSave([&] { *ids = CheckSaveRules::SaveAskRecord(server(), s, currentUser()); },
            [this, ids, s, office = loadedOfficeName_] {
                const QString& outId = s.outId;
                if (mOut_id == outId) {
                    // What the page stored is its reading from now on; a box it left as read keeps that.
                    askRead_ = {s.history, s.askId, s.askName};
                    QStringList& hazards = pages_->HazardsRead();
                    hazards.clear();
                    // Only ticked codes form the reading: a hazard missing from it counts as not
                    // stored when ticks are compared in keepTypedHistory().
                    for (const CheckSaveRules::Entry& h : s.hazards)
                        if (h.ticked) hazards << h.code;
                    pages_->FiguresRead() = s.other;
                    afterAskSave(*ids);
                }
                ui::MsgBox(office + QStringLiteral("[询问记录]提交完成！") + kLfCr +
                               QStringLiteral("体检号为：") + outId,
                           ui::Icon::Information, shell::CaptionOf(this));
            });
}

// --- the commands ------------------------------------------------------------------------------------

bool Frm_CheckJL::examineeShown() {
    // A number made of spaces alone counts as none. The focus moves before the message, so that
    // the user can type the number once the box is closed.
    if (!mOut_id.trimmed().isEmpty()) return true;
    Ctl(QStringLiteral("Txt_DjNo"))->setFocus();
    ui::MsgBox(QStringLiteral("请输入体检号！！"), ui::Icon::Warning, shell::CaptionOf(this));
    return false;
}

bool Frm_CheckJL::doctorPicked(const QString& combo, const QString& message, bool focus) {
    // The test is on the code, not on the text in the combo. With focus false the cursor stays
    // where it is.
    if (!Pick(combo).isEmpty()) return true;
    if (focus) Combo(combo)->setFocus();
    ui::MsgBox(message, ui::Icon::Warning, shell::CaptionOf(this));
    return false;
}

bool Frm_CheckJL::settled() {
    // Stays false if Settle() throws, so a save whose outcome is still unknown keeps the next one
    // from starting.
    bool settled = false;
    shell::Guarded(this, QStringLiteral("错误！"), [&] { settled = Unsettled().Settle(this); });
    return settled;
}

void Frm_CheckJL::CmdKsSave_Click() {
    const QString caption = shell::CaptionOf(this);
    // The order matters: an earlier save of unknown outcome is settled first, and only then is the
    // examination looked at, as settling may run a stored step that alters the screen.
    if (!settled() || !examineeShown()) return;
    const QString sure = kLfCr + QStringLiteral("确定将提交数据！");
    // Saves only the page in front: 0 is the department, 1 the chief page and 2 the inquiry. Each
    // asks for its own doctor and checks its own data before anything is sent.
    switch (pages_->currentIndex()) {
    case 0: {
        if (!doctorPicked(QStringLiteral("TxtCheck_Dr"), QStringLiteral("请输入检查医生姓名"))) return;
        grid::FlexGrid& g = *pages_->GridData();
        // An empty item in the first data row is taken to mean that no items are registered, and
        // nothing is sent.
        if (g.Rows() > services::kFirstDataRow && CellText(g, services::kFirstDataRow, "Item_Id").isEmpty()) {
            ui::MsgBox(QStringLiteral("您没有登记体检项目！") + kLfCr + QStringLiteral("不能进行数据提交！"),
                       ui::Icon::Warning, caption);
            return;
        }
        if (!ready(CheckSaveRules::KsFault(ksWork()), 0)) return;
        SaveKsResult();
        return;
    }
    case 1: {
        if (!doctorPicked(QStringLiteral("TxtCheck_Oper"), QStringLiteral("请选择主检医生！！"))) return;
        if (!ready(CheckSaveRules::ChiefFault(chiefWork()), 1)) return;
        if (ui::MsgBox(QStringLiteral("您对 [体检总检] 结果是否确定？") + sure, ui::Icon::Question, caption,
                       ui::Buttons::OkCancel, ui::AnswerCancel) != ui::AnswerOk)
            return;
        // Passes "0" for vCheck_Over, as the chief page is saved here on its own; the command that
        // submits all three pages is CmdSave_Click().
        SaveCheckSummary(QStringLiteral("0"));
        return;
    }
    case 2: {
        if (!doctorPicked(QStringLiteral("Cmb_Ask_oper"), QStringLiteral("请输入问询医生姓名!!"))) return;
        if (!ready(CheckSaveRules::AskFault(askWork()), 2)) return;
        if (ui::MsgBox(QStringLiteral("您对 [问询记录] 结果是否确定？") + sure, ui::Icon::Question, caption,
                       ui::Buttons::OkCancel, ui::AnswerCancel) != ui::AnswerOk)
            return;
        SaveAskRecord();
        return;
    }
    default:
        return;
    }
}

void Frm_CheckJL::CmdSave_Click() {
    const QString caption = shell::CaptionOf(this);
    if (!settled() || !examineeShown() ||
        !doctorPicked(QStringLiteral("TxtCheck_Dr"), QStringLiteral("请输入检查医生姓名"), false))
        return;
    // The chief page is turned up before its doctor is asked for, so that the combo given the
    // focus is on the visible page.
    if (Pick(QStringLiteral("TxtCheck_Oper")).isEmpty()) pages_->setCurrentIndex(1);
    if (!doctorPicked(QStringLiteral("TxtCheck_Oper"), QStringLiteral("请选择主检医生！！"))) return;
    // Checked in page order and stopped at the first fault, so the user gets one message and lands
    // on the page it belongs to.
    if (!ready(CheckSaveRules::KsFault(ksWork()), 0) || !ready(CheckSaveRules::ChiefFault(chiefWork()), 1) ||
        !ready(CheckSaveRules::AskFault(askWork()), 2))
        return;
    if (ui::MsgBox(QStringLiteral("您对体检项目结果是否确定？") + kLfCr + QStringLiteral("确定将提交数据！"),
                   ui::Icon::Question, caption, ui::Buttons::OkCancel, ui::AnswerCancel) != ui::AnswerOk)
        return;
    CheckSaveRules::AskIds ids;
    // One transaction: an examination is never finished with results that failed to save. The clock is
    // read inside the guard: a lost connection is a failed save, and what was typed stays.
    bool ok = false;
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [&] {
        shell::GetServerDate();
        // Gathered again after the checks and the question, and all three together, so that the
        // submit works on one state of the screen.
        const CheckSaveRules::KsSave ks = ksWork();
        const CheckSaveRules::ChiefSave summary = chiefWork();
        const CheckSaveRules::AskSave inquiry = askWork();
        try {
            // Submit() is given the transaction level itself, so this call doesn't go through
            // runSave(); the refusals are handled here in the same way.
            ids = CheckSaveRules::Submit(server(), shell::App().TransLevel, ks, summary, inquiry,
                                         currentUser());
            ok = true;
        } catch (const CheckSaveRules::Changed& changed) {
            changedSince(changed);
        } catch (const CheckSaveRules::Refused&) {
            ui::MsgBox(CheckSaveRules::Refused::Text(), ui::Icon::Information, caption);
        } catch (const services::SessionUserGone& gone) {
            ui::MsgBox(gone.Description, ui::Icon::Warning, caption);
        } catch (const shell::CommitUnsettled& lost) {
            // Stored, the rows it added are read again with the examination.
            Unsettled().Start(this, lost, [this, outId = lost.number] { submitted(outId, {}); });
        }
    });
    // Reached with ok false after a refusal, a failure or an unsettled commit; the screen is then
    // not cleared here, and what was typed stays.
    if (ok) submitted(mOut_id, ids);
}

void Frm_CheckJL::submitted(const QString& outId, const CheckSaveRules::AskIds& ids) {
    // Another examination looked up since is left as it is.
    const bool shown = mOut_id == outId;
    // Called without a snapshot, afterKsSave() clears the marks of all rows with an item. After a
    // commit settled later ids is empty, and afterAskSave() then changes nothing.
    if (shown) {
        afterKsSave();
        afterChiefSave();
        afterAskSave(ids);
    }
    ui::MsgBox(loadedOfficeName_ + QStringLiteral("体检记录提交完成！") + kLfCr +
                   QStringLiteral("体检号为：") + outId,
               ui::Icon::Information, shell::CaptionOf(this));
    if (!shown) return;
    // The finished examination is taken off the screen only after the message, and only if it is
    // still the one shown.
    for (const char* name : {"TGH_Yxsdw", "Txt_Buyer", "Txt_bz", "Txt_CheckSex", "Txt_NL", "Txt_Info"})
        qobject_cast<controls::KXText*>(Ctl(QString::fromLatin1(name)))->setText(QString());
    clearDoctor();
    pages_->ListCheckBz()->Clear();
    // With the number gone, examineeShown() stops any further save until another examination is
    // looked up.
    mOut_id.clear();
    CmdGridClear_Click();
}

} // namespace results
