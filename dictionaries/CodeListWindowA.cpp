/*
 * Runs one code-list window: it shows the rows a query condition selects, narrows them by the
 * lookup text and hands the grid's marked rows to CodeListRules for saving. The first show queues
 * Form_Load, which makes the rules, the grid layout, the list and the lookup rows in that order. A
 * reload runs from DataOpen through DataFilter to Base_Value, with WhereText_ as the server's
 * condition and the quick-code text as the filter on top. SaveGridLayouts ends the window's work,
 * and the flag it sets keeps a load still waiting from starting.
 */
#include "dictionaries/CodeListWindowA.h"

#include "platform/ui/WaitCursor.h"
#include "services/ListFrame.h"
#include "services/LookupCombo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/BatchSave.h"
#include "services/ClaOutput.h"
#include "services/InGridEditor.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

using ui::WaitCursor;

// Serves as the grid's object name and as the name ListGrid is given for it, so the two stay the
// same.
const QString kGridName = QStringLiteral("GridData");

} // namespace

// The base class is initialised first, so it reads the window name and caption before the move
// empties the parameter. The body uses config_ for the same reason.
CodeListWindowA::CodeListWindowA(CodeListConfig config, shell::FrameHost* host,
                                 const shell::FrameTraits& traits, QWidget* parent)
    : services::ListFrameWindow(config.windowName, config.caption, host, traits, parent),
      config_(std::move(config)) {
    // The add and cancel fail as the load does; the add's own moves append no spare row; 删除 asks also with
    // no row selected.
    Commands().addFailed = QStringLiteral("失败！");
    Commands().cancelFailed = QStringLiteral("失败！");
    Commands().editFailed = config_.editErrorPhrase;
    Commands().quietAdd = true;
    Commands().deleteAsksWithoutSelection = true;
    buildToolStrip();
    buildBody();
    // Needs the grid buildBody() makes, so it has to follow that call. LayoutKey() lets a member
    // use layout rows kept under a name other than its window's.
    list_ = std::make_unique<services::ListGrid>(GridData_, this, this, config_.LayoutKey(), kGridName);
    list_->SetRowNumber(services::RowNumber::Padded);
    list_->CreateCornerControls();
    // The column dialog's errors are the window's, and its layout step keeps the edit state's buttons.
    list_->SetColumnDialogSteps(QStringLiteral("错误！"), [this] { GridColShow(); });
}

CodeListWindowA::~CodeListWindowA() {
    // The box lists the lookup rows live: it lets go of them before they go.
    if (quick_) quick_->Stop();
}

void CodeListWindowA::buildToolStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(ui::TwipsToPixels(9735), ui::TwipsToPixels(645));
    services::AddEditStripButtons(strip);
    services::ConnectEditStrip(strip, this);
}

void CodeListWindowA::buildBody() {
    auto* outer = new QVBoxLayout(cont_Presizer());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pa = new QWidget(cont_Presizer());
    pa->setObjectName(QStringLiteral("cont_pa"));
    pa->setAutoFillBackground(true);
    outer->addWidget(pa);

    auto* bar = new services::CaptionBar(pa);
    const services::CaptionBar::QuickCode quick =
        bar->AddQuickCode(QStringLiteral("CodeList"), this, {.narrowsDropDown = true});
    TxtItemId_ = quick.box;
    CmdOK_ = quick.ok;
    quick_ = quick.quick;
    // The callback may come while no list is open, before the load for instance; DataFilter
    // returns at once then.
    quick_->SetApply([this] { DataFilter(); });

    GridData_ = new grid::FlexGrid(pa);
    GridData_->setObjectName(kGridName);
    auto* body = new QVBoxLayout(pa);
    // The grid keeps 30 twips to the panel's right and lower edges.
    body->setContentsMargins(0, 0, ui::TwipsToPixels(30), ui::TwipsToPixels(30));
    body->setSpacing(0);
    body->addWidget(bar);
    // The stretch of 1 gives the grid the height the caption bar leaves.
    body->addWidget(GridData_, 1);
}

// The cast gives null for a button that is missing or of another class, so the names asked for in
// this class, cmdUpdate and cmdQuery, must match buttons on the strip.
QToolButton* CodeListWindowA::Button(const QString& name) const {
    return qobject_cast<QToolButton*>(services::StripButton(Cont_ToolsBar(), name));
}

// The rules exist once Form_Load has found an open connection. A command used before that, or
// after a load that failed there, ends in this error instead of on a null pointer.
CodeListRules& CodeListWindowA::Rules() const {
    if (!rules_)
        throw db::Error(db::ErrClosed, QStringLiteral("The window is not loaded."),
                        QStringLiteral("CodeList"));
    return *rules_;
}

// --- load, show, unload ------------------------------------------------------------------------------

void CodeListWindowA::showEvent(QShowEvent* event) {
    services::ListFrameWindow::showEvent(event);
    // A show event can come more than once in a window's life. loadQueued_ is the window's own
    // flag for the queueing, and loaded_ in Form_Load holds back a second run in any case.
    services::QueueFirstLoad(this, loadQueued_, config_.openMaximised, [this] { Form_Load(); });
}

void CodeListWindowA::Form_Load() {
    // unloaded_ covers a queued load that arrives after the window was closed. loaded_ is set
    // before the work starts, so a load that failed is not tried again by a later call.
    if (loaded_ || unloaded_) return;
    loaded_ = true;
    Trap(QStringLiteral("失败！"), [&] {
        shell::ProcessValues& v = shell::App();
        if (!v.CnServer || !v.CnServer->IsOpen())
            throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                            QStringLiteral("CodeList"));
        // The rules get their own copy of the configuration, since the window goes on reading
        // config_. They come first because DataOpen and the lookup below go through Rules().
        rules_ = std::make_unique<CodeListRules>(*v.CnServer, config_);
        // The columns must be laid out before DataOpen fills rows: GridRowShow finds its cells by
        // column key and skips a key the grid does not know.
        PrepareGrid();
        exportFolder_ = services::ReadInitCopyDir();
        // Set only once the folder has been read, so that closing after an earlier failure does
        // not write an empty folder over the stored one.
        folderRead_ = true;
        DataOpen();
        RstLookup_ = Rules().OpenLookup();
        // The box gets a bare pointer, so RstLookup_ has to stay alive until quick_ is stopped.
        quick_->SetList(RstLookup_.get(), Rules().LookupColumns());
        TxtItemId_->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
        TxtItemId_->setMaxLength(12);
    });
}

void CodeListWindowA::PrepareGrid() {
    // Editor and connections are made once; a repeated call only lays out the columns again and
    // does not connect the scroll signal twice.
    if (!editor_) {
        editor_ = new services::InGridEditor(GridData_, this);
        // The save takes its cut lengths from the same function, so the editor's limit and the cut
        // agree.
        editor_->SetEditLength([this](int col, int) { return editLength(col); });
        editor_->ConnectGridEvents(
            [this](const std::function<void()>& f) { Trap(QStringLiteral("错误！"), f); });
        connect(GridData_, &grid::FlexGrid::AfterScroll, list_.get(),
                &services::ListGrid::GridData_AfterScroll);
    }
    GridColShow();
}

void CodeListWindowA::GridColShow() {
    // A hidden cmdUpdate stands for the edit state, and it is read before the layout step so that
    // CmdVisible can restore it. isHidden() reports the button's own state, whereas isVisible()
    // would also be false while the whole window is not shown.
    const bool browse = Button(QStringLiteral("cmdUpdate"))->isHidden();
    list_->GridColShow();
    // A new layout selects whole rows again: the column dialog opened while editing leaves the edit state's
    // free selection as it was.
    CmdVisible(browse);
}

void CodeListWindowA::SaveGridLayouts() {
    if (unloaded_) return;
    // Set before the work, so a second call does nothing even if a step below fails.
    unloaded_ = true;
    Trap(QStringLiteral("保存设置失败！"), [&] {
        WhereText_ = db::Condition();
        quick_->SetText({});
        if (editor_) editor_->SetCellChangeFlag(false);
        LeaveEditState();
        if (folderRead_) services::WriteInitCopyDir(exportFolder_);
        // The shared layout save: every column gives back its width and place; its own box on failure.
        list_->GridColSave();
        RstList_.reset();
    });
    // Outside the Trap on purpose of order: a failing step above skips the steps after it, but the
    // box is stopped either way.
    quick_->Stop();
}

// --- list --------------------------------------------------------------------------------------------

void CodeListWindowA::DataOpen() {
    // A click handled while the list is opening may ask for it again: that one is dropped.
    if (opening_) return;
    // Held only while waiting events are handled, the point where another click can get in. It is
    // cleared before the query runs, so a query the server refuses does not block the next reload.
    opening_ = true;
    {
        WaitCursor wait;
        // Handling events may close and delete this window. The pointer is null then, and no
        // member may be touched any more, not even to clear opening_.
        QPointer<CodeListWindowA> self(this);
        QCoreApplication::processEvents();
        if (!self) return;
    }
    opening_ = false;
    WaitCursor wait;
    // The list in force stays until the new one has been read: a condition the server refuses leaves it.
    std::unique_ptr<db::Recordset> rs = Rules().OpenList(WhereText_);
    RstList_ = std::move(rs);
    DataFilter();
}

// Applies the lookup text to rows read afresh, so each use of the box also brings in what has
// changed in the table. RstList_ is opened through Rules(), so once it is set the rules exist as
// well.
void CodeListWindowA::DataFilter() {
    if (!RstList_) return;
    WaitCursor wait;
    RstList_->Requery();
    RstList_->SetFilter(services::TextFilter(Rules().LookupColumns(), LookupText()));
    Base_Value(RstList_.get());
}

void CodeListWindowA::Base_Value(db::Recordset* rs) {
    if (!rs) return;
    WithoutEditing([&] { list_->Base_Value(rs); });
}

void CodeListWindowA::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *GridData_;
    list_->ShowRowHead(row);
    // rowFields may name more than the layout shows. The written columns and the key have no such
    // freedom: GridDataSave reads them through columnByKey, which throws when the layout lacks
    // one.
    for (const QString& field : config_.rowFields) {
        const int c = g.ColIndex(field);
        if (c < 0) continue; // a field the layout has no column for is not shown
        const QVariant v = rs.Value(field);
        g.SetTextMatrix(row, c, v.isNull() ? QString() : v.toString());
    }
}

// --- commands --------------------------------------------------------------------------------------

void CodeListWindowA::EditCellBegin() {
    grid::FlexGrid& g = *GridData_;
    const services::MetaCell meta = services::ColumnMeta(g, g.Col());
    if (meta.typeLetter == u"B") return; // the command opens an editor; it does not tick a box
    // Set before the editor opens, so that it starts with the limit of its own column.
    g.SetEditMaxLength(editLength(g.Col()));
    g.EditCell();
}

int CodeListWindowA::columnByKey(const QString& key) const {
    const int c = GridData_->ColIndex(key);
    if (c < 0)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The grid has no column %1.").arg(key),
                        QStringLiteral("CodeList"));
    return c;
}

int CodeListWindowA::editLength(int col) const {
    const grid::FlexGrid& g = *GridData_;
    // Key and meta cell come from the grid's own head rows, so the length follows the layout in
    // force.
    return CodeListRules::HeldLength(config_.table, g.TextMatrix(services::kKeyRow, col),
                                     CodeListRules::CutLength(g.TextMatrix(services::kMetaRow, col)));
}

QString CodeListWindowA::cellByKey(int row, const QString& key) const {
    return GridData_->TextMatrix(row, columnByKey(key));
}

// Answers true only when the rows were stored. An error makes ran false, while a refusal leaves
// ran true and sets refused; the caller sees false for both, and the user has been told by then.
bool CodeListWindowA::GridDataSave() {
    bool refused = false;
    const bool ran = Trap(QStringLiteral("存储失败！"), [&] {
        const grid::FlexGrid& g = *GridData_;
        // One length per written column in the configured order, the same order as the cells of
        // each row below; SaveMarkedRows pairs the two by index.
        QList<int> lengths;
        for (const auto& w : config_.writtenColumns)
            lengths << editLength(columnByKey(w.name));
        QList<CodeListRules::MarkedRow> rows;
        QList<int> gridRows;
        const int n = g.Rows();
        for (int r = services::kFirstDataRow; r < n; ++r) {
            if (g.TextMatrix(r, services::kMarkCol) != u"-") continue;
            CodeListRules::MarkedRow row;
            row.key = cellByKey(r, config_.keyGridKey);
            for (const auto& w : config_.writtenColumns)
                row.cells << cellByKey(r, w.name);
            rows << row;
            // Leads from an index in rows back to the grid: with marks on grid rows 5 and 9, an
            // answer of 1 from FirstUncoded means grid row 9.
            gridRows << r;
        }
        if (!RstList_)
            throw db::Error(db::ErrClosed, QStringLiteral("The list is not open."),
                            QStringLiteral("CodeList"));
        // A named row the save would leave out for want of a code: nothing is stored and the user types it.
        if (const qsizetype uncoded = Rules().FirstUncoded(rows, lengths); uncoded >= 0) {
            // The return below leaves only the lambda, which counts as a normal run, so this flag
            // is what carries the outcome out.
            refused = true;
            refuseUncoded(gridRows.at(uncoded));
            return;
        }
        const shell::ProcessValues& v = shell::App();
        try {
            // TransLevel is taken from shell::App() directly because the save counts in it through
            // a reference, which the const v could not give.
            Rules().SaveMarkedRows(*RstList_, rows, lengths, {v.SysManId, v.SysManName},
                                   shell::App().TransLevel);
        } catch (const services::Refused& r) {
            // Rolled back already; the user's words alone say what to change, the marks stay.
            refused = true;
            services::TellRefused(this, r);
        }
    });
    return ran && !refused;
}

void CodeListWindowA::refuseUncoded(int row) {
    ui::MsgBox(QStringLiteral("编码不能为空"), ui::Icon::Information, windowTitle(), ui::Buttons::Ok,
               ui::AnswerOk, this);
    // The cursor on that row's code, its editor open where the row may be edited.
    grid::FlexGrid& g = *GridData_;
    const int col = columnByKey(config_.writtenColumns.at(0).name);
    g.setFocus(Qt::OtherFocusReason);
    g.ShowCell(row, col);
    // With the cursor already on the cell there is no move to make, so the editor is opened
    // directly, and only where the cell may be edited.
    if (g.Row() != row || g.Col() != col)
        g.Select(row, col);
    else if (editor_ && editor_->CellEditable(row, col))
        EditCellBegin();
}

// A delete that fails leaves as an exception, so true is the one value returned. The positions are
// 1-based places in RstList_, not grid rows.
bool CodeListWindowA::DeleteRows(const QList<int>& positions) {
    Rules().DeleteRecords(*RstList_, positions, shell::App().TransLevel);
    return true;
}

// --- query and lookup --------------------------------------------------------------------------------

QList<shell::Frm_QueryA::Field> CodeListWindowA::QueryFields() const {
    if (!config_.queryFields.isEmpty()) {
        QList<shell::Frm_QueryA::Field> own;
        // The five texts are passed by position. All are QStrings, so the compiler would not
        // notice two of them swapped.
        for (const auto& f : config_.queryFields)
            own.append({f.label, f.name, f.type, f.comboN, f.comboStr});
        return own;
    }
    QList<shell::Frm_QueryA::Field> fields{
        {QStringLiteral("编码"), config_.codeColumn, QStringLiteral("C"), {}, {}},
        {QStringLiteral("名称"), config_.nameColumn, QStringLiteral("C"), {}, {}},
        {QStringLiteral("数字码"), config_.shortCodeColumn, QStringLiteral("C"), {}, {}},
        {QStringLiteral("拼音码"), config_.pinyinColumn.toUpper(), QStringLiteral("C"), {}, {}}};
    for (const auto& f : config_.extraQueryFields)
        fields.append({f.label, f.name, f.type, f.comboN, f.comboStr});
    return fields;
}

void CodeListWindowA::cmdQuery_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        // DataOpen reads WhereText_, so the new condition has to be in that member before the
        // callback runs.
        services::ToggleQuery(this, Button(QStringLiteral("cmdQuery")), QueryFields(), WhereText_,
                              [this] { DataOpen(); });
    });
}

void CodeListWindowA::CmdOK_Click() {
    quick_->Ok();
}

const QString& CodeListWindowA::LookupText() const {
    return quick_->Text();
}

// --- shared handlers ---------------------------------------------------------------------------------

void CodeListWindowA::cmdPrint_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        // Without an open list, as after a failed load, printing does nothing and shows no box;
        // the export below behaves alike.
        if (RstList_)
            services::PrintList(this, *GridData_, *RstList_, config_.printTitle,
                                config_.printSingleLine ? services::GridPrintLines::Single
                                                        : services::GridPrintLines::ReportDefault);
    });
}

void CodeListWindowA::CmdSaveXls_Click() {
    Trap(QStringLiteral("错误！"), [&] {
        // SaveGridLayouts writes exportFolder_ back at close, so whatever the member holds then
        // becomes the stored folder.
        if (RstList_) services::ExportList(this, *GridData_, *RstList_, exportFolder_);
    });
}

void CodeListWindowA::CmdGridSetup_Click() {
    // Needs no Trap of its own: the constructor gave the column dialog its error phrase through
    // SetColumnDialogSteps.
    list_->CmdGridSetup_Click();
}

void CodeListWindowA::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

} // namespace dictionaries
