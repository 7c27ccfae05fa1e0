/*
 * Lets the user edit the layout rows of one grid of one window, listed in a grid of its own.
 * Rst_med_dep_stock reads the rows through GridSetupRules and fill lists them. The dialog then
 * switches between browsing, with the edit and close buttons, and editing, with save and cancel as
 * well. Saving or cancelling leads back to browsing with a refilled grid, and closing stores the
 * column layout of the dialog's own grid.
 */
#include "services/Frm_GridSetup.h"
#include "platform/ui/WaitCursor.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "services/InGridEditor.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace services {

namespace {

using ui::WaitCursor;

using ui::px;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left,
                    QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(ui::StandardIcon(parent, icon), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(px(left), px(180), px(855), px(540));
    return b;
}

} // namespace

// Without a given connection the application's settings connection is used; neither is owned here.
// A failure while loading is shown but does not leave the constructor, so the dialog can still be
// opened and closed.
Frm_GridSetup::Frm_GridSetup(QWidget* parent, db::Connection* cn)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Frm_GridSetup"));
    setWindowTitle(QStringLiteral("表格列显示及打印列设置"));
    setFixedSize(px(6165), px(7020));
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("BZIco"), ui::StandardIcon(this, QStyle::SP_FileDialogDetailedView)));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("修改(&E)"), 840, QStyle::SP_FileDialogContentsView);
    cmdUpdate = button(this, "cmdUpdate", QStringLiteral("保存(&S)"), 840, QStyle::SP_DialogSaveButton);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("取消(&C)"), 1800, QStyle::SP_DialogCancelButton);
    CmdExit = button(this, "CmdExit", QStringLiteral("关闭(&Z)"), 2760, QStyle::SP_DialogCloseButton);
    // Edit and save sit at the same left position, 840, so exactly one of them may be visible at a
    // time.
    cmdUpdate->hide();
    cmdCancel->hide();
    GridData = new grid::FlexGrid(this);
    GridData->setObjectName(QStringLiteral("GridData"));
    GridData->setGeometry(0, px(900), px(6135), px(6060));
    connect(cmdEdit, &QPushButton::clicked, this, &Frm_GridSetup::cmdEdit_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &Frm_GridSetup::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Frm_GridSetup::cmdCancel_Click);
    connect(CmdExit, &QPushButton::clicked, this, &Frm_GridSetup::CmdExit_Click);
    InGridEditor::Rules rules;
    rules.walkHiddenColumns = false;
    rules.mark = InGridEditor::Rules::Mark::ChangedCell;
    editor_ = new InGridEditor(GridData, rules, this);
    // Runs the editor's grid handlers under Guarded, so a failure in one is reported on this
    // dialog.
    editor_->ConnectGridEvents([this](const std::function<void()>& handler) {
        shell::Guarded(this, QStringLiteral("错误！"), handler);
    });

    cn_ = cn ? cn : shell::App().CnASysSetup.get();
    try {
        if (!cn_ || !cn_->IsOpen())
            throw db::Error(db::ErrClosed, QStringLiteral("The settings database is not open."),
                            QStringLiteral("GridSetup"));
        rows_ = std::make_unique<GridSetupRules>(*cn_);
        // The dialog's own grid has layout rows too, stored under its own window and grid name.
        auto layout =
            OpenLayout(*cn_, LayoutQuery(QStringLiteral("Frm_GridSetup"), QStringLiteral("GridData")));
        GridColSetup(*GridData, *layout);
    } catch (...) {
        const shell::TrappedError e = shell::CurrentError();
        ui::MsgBox(e.Description + QString::number(e.Number), ui::Icon::Critical, QStringLiteral("错误信息"),
                   ui::Buttons::Ok, ui::AnswerOk, this);
        // A null cn_ tells done() not to store the own layout. If only the layout could not be
        // read, rows_ is already set and the listed rows can still be used.
        cn_ = nullptr;
    }
}

Frm_GridSetup::~Frm_GridSetup() = default;

bool Frm_GridSetup::IsEditing() const {
    return editor_->EditFlag();
}

void Frm_GridSetup::ShowFor(QWidget* parent, const QString& formName, const QString& gridName,
                            db::Connection* cn) {
    Frm_GridSetup dialog(parent, cn);
    dialog.Rst_med_dep_stock(formName, gridName);
    dialog.exec();
}

void Frm_GridSetup::Rst_med_dep_stock(const QString& vFormName, const QString& vGridName) {
    const bool opened = shell::Guarded(this, QStringLiteral("显示错误！"), [&] {
        WaitCursor wait;
        // Handles events already waiting, such as repaints, before the read occupies the thread.
        QCoreApplication::processEvents();
        if (!rows_)
            throw db::Error(db::ErrClosed, QStringLiteral("The settings database is not open."),
                            QStringLiteral("GridSetup"));
        rows_->Open(vFormName, vGridName);
    });
    // fill runs under its own guard, and only after a successful read, so one failure does not
    // lead to a second message.
    if (opened) fill();
}

void Frm_GridSetup::fill() {
    shell::Guarded(this, QStringLiteral("显示错误！"), [this] {
        WaitCursor wait;
        rows_->Fill(*GridData);
    });
}

// Undoes what cmdEdit_Click sets up. Edit flag, visible buttons and selection mode have to change
// together.
void Frm_GridSetup::browse() {
    editor_->SetEditFlag(false);
    cmdEdit->show();
    cmdUpdate->hide();
    cmdCancel->hide();
    GridData->SetSelectionMode(grid::flexSelectionByRow);
}

void Frm_GridSetup::cmdEdit_Click() {
    shell::Guarded(this, QStringLiteral("修改数据错误！"), [this] {
        // With no rows read, this returns before the edit flag is set and the dialog stays in
        // browsing.
        if (!rows_ || rows_->RecordCount() == 0) return;
        editor_->SetEditFlag(true);
        cmdEdit->hide();
        cmdUpdate->show();
        cmdCancel->show();
        grid::FlexGrid& G = *GridData;
        G.SetSelectionMode(grid::flexSelectionFree);
        // A cursor above the data moves to the first data row, but only when the grid has more
        // than four rows.
        if (G.Row() < kFirstDataRow && G.Rows() > 4) G.SetRow(kFirstDataRow);
        editor_->ChooseEditableColumn();
        if (editor_->EditTest()) editor_->GridEditCellBegin();
    });
}

void Frm_GridSetup::cmdUpdate_Click() {
    const bool saved = shell::Guarded(this, QStringLiteral("存储失败！"), [this] {
        // Ends an open cell editor and keeps its text, so that Save reads the last typed value
        // from the grid too.
        GridData->FinishEditing(false);
        rows_->Save(*GridData);
    });
    // After a failed save the dialog stays in edit mode with the changes still in the grid, ready
    // for another try or a cancel.
    if (!saved) return;
    browse();
    fill();
}

void Frm_GridSetup::cmdCancel_Click() {
    shell::Guarded(this, QStringLiteral("取消失败！"), [this] {
        // Drops the text of an open cell editor; the refill below then overwrites the other edits
        // with the rows as held by rows_, without reading them again.
        GridData->FinishEditing(true);
        browse();
        rows_->Fill(*GridData);
    });
}

void Frm_GridSetup::CmdExit_Click() {
    close();
}

// The close button, the window's cross and Esc all end here. unloaded_ makes the closing work run
// once even if done() is called again. Unsaved row edits are dropped, and a layout that cannot be
// stored is reported without keeping the dialog open.
void Frm_GridSetup::done(int result) {
    if (!unloaded_) {
        unloaded_ = true;
        GridData->FinishEditing(true);
        if (cn_)
            shell::Guarded(this, QStringLiteral("保存设置失败！"),
                           [this] { GridSetupRules::SaveOwnLayout(*GridData, *cn_); });
    }
    QDialog::done(result);
}

} // namespace services
