/*
 * Copies examination records from a device's own database into the main server. Two connections
 * are in play: server() reads the device settings and receives the stored rows, while device_ is
 * opened from the chosen device's settings. CmdConnect_Click must succeed before CmdOK_Click can
 * be used; that one passes the date range and number to DataOpen, which opens rstList_ and lets
 * DataFilter fill the grid. GridRowShow writes a record into a grid row, and cmdAdd_Click later
 * reads the ticked rows back from the grid cells, not from the recordset. deviceId_, row_ and the
 * listed rows have to belong to the same device throughout.
 */
#include "results/Frm_ConnDevice.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "results/DeviceLoadRules.h"
#include "services/ClaOutput.h"
#include "services/DeviceConnectRules.h"
#include "services/Frm_Device_Connect.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/ListFrame.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace results {

namespace {

using ui::px;

constexpr int DeviceKind = 0;
const QString kFormName = QStringLiteral("Frm_ConnDevice");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

db::Connection& server() {
    return shell::Server(QStringLiteral("Frm_ConnDevice"));
}

// A check-box cell counts as ticked when it is checked, or its text is a number other than 0 or "true".
bool ticked(const grid::FlexGrid& g, int row, int col) {
    if (g.Cell(grid::flexcpChecked, row, col).toInt() == grid::flexChecked) return true;
    // The text is tested as well as the check state because GridRowShow writes the tick as "1" or
    // "0". An empty cell fails the number conversion and so counts as unticked; "0.0" converts,
    // but to zero, and is unticked too.
    const QString t = g.TextMatrix(row, col).trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double v = t.toDouble(&number);
    return number && v != 0;
}

} // namespace

Frm_ConnDevice::Frm_ConnDevice(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(kFormName, QStringLiteral("连接设备读取检查数据"), host, traits, parent),
      device_(std::make_unique<db::Connection>()) {
    // Comes before buildBody, which asks ControlFactory for TalmiroText.KXText by name and throws
    // when it gets nothing back.
    controls::TalmiroText::DllRegisterServer();
    buildStrip();
    buildBody();
    // Has to come last: it uses the grid, the editor, the device box and the date pickers that
    // buildBody creates.
    loadWindow();
}

Frm_ConnDevice::~Frm_ConnDevice() = default;

QString Frm_ConnDevice::caption() const {
    return windowTitle();
}

QAbstractButton* Frm_ConnDevice::Button(const QString& name) const {
    return services::StripButton(Cont_ToolsBar(), name);
}

void Frm_ConnDevice::buildStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(2100), px(645));
    services::AddStripButton(strip, "cmdAdd", "添加(&A)", "下载选中的检查数据", QStyle::SP_ArrowDown, 240);
    services::AddStripButton(strip, "CmdExit", "关闭(&Z)", nullptr, QStyle::SP_DialogCloseButton, 1080);
    // The buttons are looked up by name, so these strings must stay identical to the ones passed
    // to AddStripButton above.
    connect(Button(QStringLiteral("cmdAdd")), &QAbstractButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(Button(QStringLiteral("CmdExit")), &QAbstractButton::clicked, this,
            [this] { Unload(shell::CloseReason::Code); });
}

void Frm_ConnDevice::buildBody() {
    using controls::ControlFactory;
    QWidget* presizer = cont_Presizer();
    pane_ = new QWidget(presizer);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    captionBar_ = new services::CaptionBar(pane_);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    QLabel* device = captionBar_->AddLabel(QStringLiteral("设备"), 300, 540);
    device->setObjectName(QStringLiteral("Label2"));
    device->setFont(ui::SongTi(10.5, true));
    // Ten list rows at 9 points; pale yellow while it has the focus, white otherwise.
    Txt_ConnDevice_ = services::LookupCombo::CreateQuickBox(captionBar_, QStringLiteral("Frm_ConnDevice"));
    Txt_ConnDevice_->setObjectName(QStringLiteral("Txt_ConnDevice"));
    captionBar_->Place(Txt_ConnDevice_, 900, 3015);
    CmdConnect_ = new QPushButton(QStringLiteral("连接(&Q)"), captionBar_);
    CmdConnect_->setObjectName(QStringLiteral("CmdConnect"));
    CmdConnect_->setFont(ui::SongTi(10.5));
    captionBar_->Place(CmdConnect_, 4140, 1035);
    connect(CmdConnect_, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });

    // The range and number row under the caption bar.
    dates_ = services::AddDateRange(pane_, 240, 780);
    // The rest of the row is measured from here. The label takes 960, the text box runs from 960
    // to 2175, the OK button from 2280 to 3315 and the select button starts at 3420, leaving a gap
    // of 105 between neighbours. Changing one width means moving whatever stands to its right.
    const int numberLeft = dates_.right + 165;
    auto* number = new QLabel(QStringLiteral("体检号："), pane_);
    number->setObjectName(QStringLiteral("Label1"));
    number->setFont(ui::SongTi(10.5, true));
    number->setGeometry(px(numberLeft), px(840), px(960), px(300));
    TxtItemId_ = ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), pane_,
                                                          {{"Enabled", true},
                                                           {"BorderStyle", 1},
                                                           {"Appearance", 1},
                                                           {"BackColor", uint(ui::vbWindowBackground)},
                                                           {"FontSize", 9}});
    // Thrown out of the constructor, so the window never exists without its number box and the
    // later uses of TxtItemId_ need no null test.
    if (!TxtItemId_)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."),
                        QStringLiteral("Frm_ConnDevice"));
    TxtItemId_->setObjectName(QStringLiteral("TxtItemId"));
    TxtItemId_->setGeometry(px(numberLeft + 960), px(780), px(1215), px(345));
    CmdOK_ = new QPushButton(QStringLiteral("确定(&Q)"), pane_);
    CmdOK_->setObjectName(QStringLiteral("CmdOK"));
    CmdOK_->setFont(ui::SongTi(10.5));
    CmdOK_->setGeometry(px(numberLeft + 2280), px(780), px(1035), px(345));
    // Stays disabled until CmdConnect_Click has opened a device.
    CmdOK_->setEnabled(false);
    connect(CmdOK_, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    Cont_Select_ = new QPushButton(QStringLiteral("全选(W)"), pane_);
    Cont_Select_->setObjectName(QStringLiteral("Cont_Select"));
    // A toggle whose state GridRowShow reads while it writes a row, to decide whether that row
    // starts out ticked.
    Cont_Select_->setCheckable(true);
    Cont_Select_->setGeometry(px(numberLeft + 3420), px(780), px(1035), px(345));

    grid_ = new grid::FlexGrid(pane_);
    grid_->setObjectName(QStringLiteral("GridData"));
    list_ = std::make_unique<services::ListGrid>(grid_, this, this, kFormName, QStringLiteral("GridData"));
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
    list_->SetColumnDialogSteps(QStringLiteral("错误！"), [this] { list_->GridColShow(); });
    // The code lists' editing: the ticks toggle in listed rows; no rows are added.
    editor_ = new services::InGridEditor(grid_, this);
    // The editor's handlers run through shell::Guarded, as the window's own load, list and store
    // steps do.
    editor_->ConnectGridEvents([this](const std::function<void()>& f) { shell::Guarded(this, {}, f); });

    // Both widgets are watched, so a resize of either one leads to layOut through eventFilter.
    presizer->installEventFilter(this);
    pane_->installEventFilter(this);
}

void Frm_ConnDevice::loadWindow() {
    deviceId_.clear();
    row_.SqlString.clear();
    editor_->SetEditFlag(true);
    editor_->SetAddFlag(false);
    shell::Guarded(this, QStringLiteral("失败！"), [this] {
        list_->GridColShow();
        initCopyDir_ = services::ReadInitCopyDir();
        // The recordset is kept in a member because the device box is handed only a raw pointer to
        // it, and ChooseDevice searches it again later.
        devices_ = DeviceLoadRules::OpenDevices(server());
        Txt_ConnDevice_->setDataSource(devices_.get());
        Txt_ConnDevice_->setGridColWidth(QStringLiteral("3500;600;"));
        Txt_ConnDevice_->setMaxLength(12);
    });
    // Outside the guarded block, so the date range is set up separately from the device list. The
    // pickers start at today and tomorrow.
    const QDate today = shell::ServerDay();
    fromDate_ = today.toString(kDateFormat);
    endDate_ = today.addDays(1).toString(kDateFormat);
    dates_.from->setDate(today);
    dates_.to->setDate(today.addDays(1));
}

void Frm_ConnDevice::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    layOut();
    // The first-load action is empty: there is nothing to list until the user has connected a
    // device and confirmed the range.
    services::QueueFirstLoad(this, firstShowQueued_, true, [] {});
}

// Preselects a device by its id without connecting to it. Ids are compared with blanks trimmed on
// both sides, so "12 " finds "12". An id that is not in the list leaves the box as it was, and
// nothing happens when the device list was never opened.
void Frm_ConnDevice::ChooseDevice(const QString& a_id) {
    if (!devices_) return;
    for (devices_->MoveFirst(); !devices_->Eof(); devices_->MoveNext()) {
        if (devices_->Text(QStringLiteral("a_id")).trimmed() != a_id.trimmed()) continue;
        Txt_ConnDevice_->setTextUnChange(devices_->Value(QStringLiteral("a_name")));
        // CmdConnect_Click takes the device from this index, not from the displayed name, so
        // setting the text alone would not choose a device.
        Txt_ConnDevice_->setValueIndex(devices_->Text(QStringLiteral("a_id")).trimmed());
        return;
    }
}

void Frm_ConnDevice::clearList() {
    // Rows listed from one device are never stored under another.
    rstList_.reset();
    // Held until the end of the function, so that it covers the row change below.
    const services::InGridEditor::Quiet quiet(*editor_);
    grid_->SetRows(services::kFirstDataRow);
}

void Frm_ConnDevice::CmdConnect_Click() {
    // Disabled first and enabled again only on the last line, so each early return leaves the list
    // query unavailable.
    CmdOK_->setEnabled(false);
    const QString chosen = Txt_ConnDevice_->ValueIndex().trimmed();
    if (chosen.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选择连接的设备"), ui::Icon::Warning, caption(), ui::Buttons::Ok,
                   ui::AnswerOk, this);
        return;
    }
    // Must precede the change of deviceId_, because cmdAdd_Click stores whatever rows the grid
    // holds under the current deviceId_. It also releases the old recordset before the connection
    // it was opened on is replaced.
    clearList();
    deviceId_ = chosen;
    // The server the device rows live on, once it answered (the dialog saves there), and whether the
    // chosen row was read from it.
    db::Connection* rows = nullptr;
    bool read = false;
    try {
        // A new connection object for each attempt, so the previous device's connection is gone
        // even if the steps below fail.
        device_ = std::make_unique<db::Connection>();
        rows = &server();
        const std::optional<services::DeviceRow> row =
            services::DeviceSource::Read(*rows, chosen, DeviceKind);
        // Throwing here sends a deleted device through the same message path as a failed
        // connection. As read is still false, the settings dialog is not offered.
        if (!row)
            throw db::Error(db::ErrServerUnreachable, QStringLiteral("所选的设备已不存在。"),
                            QStringLiteral("Frm_ConnDevice"));
        row_ = *row;
        // Set before OpenDevice, so a failure in that call finds read true and row_ filled, which
        // is what the dialog below needs.
        read = true;
        services::DeviceSource::OpenDevice(*device_, row_, shell::App().AppPath);
    } catch (...) {
        // A null rows means server() itself threw, so the main server is at fault rather than the
        // device.
        const QString text =
            rows ? services::DeviceConnectRules::ConnectFailureText(std::current_exception())
                 : QStringLiteral("与数据库服务器的连接已断开，读不到设备的设置。请重新登录后再连接设备。");
        ui::MsgBox(text, ui::Icon::Critical, QStringLiteral("服务连接错误信息"), ui::Buttons::Ok,
                   ui::AnswerOk, this);
        // A row that could not be read (gone, or the server did not answer) leaves nothing the dialog could
        // correct or save.
        if (!read) return;
        services::Frm_Device_Connect dialog(*rows, shell::App().AppPath, this);
        // The password is never handed on: the dialog keeps the stored one unless the user types another.
        dialog.ShowText(QStringLiteral("检查设备连接"), row_.ConnectionSource, row_.DataSource, row_.PortOn,
                        row_.ServerUserID, QString(), row_.DataName, row_.ServerType, row_.a_id);
        // Nothing is retried after the dialog closes. The user presses connect again, and that
        // reads the device row afresh, including any corrections saved there.
        dialog.ShowModal();
        return;
    }
    CmdOK_->setEnabled(true);
}

void Frm_ConnDevice::CmdOK_Click() {
    fromDate_ = dates_.from->date().toString(kDateFormat);
    // The end passed on is one day after the picked date: picking the 5th gives the 6th, and
    // picking 31 January gives 1 February.
    endDate_ = dates_.to->date().addDays(1).toString(kDateFormat);
    filterText_ = TxtItemId_->Value();
    DataOpen();
}

void Frm_ConnDevice::DataOpen() {
    // Before any connect there is no list to open: the column dialog only lays the grid out.
    if (opening_ || !device_->IsOpen()) return;
    opening_ = true;
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        ui::WaitCursor wait;
        // One yield, so the hourglass shows; a second click meanwhile finds opening_ set.
        QCoreApplication::processEvents();
        // If OpenList throws, the assignment does not take place and rstList_ keeps the list it
        // had.
        rstList_ = DeviceLoadRules::OpenList(*device_, row_.SqlString, fromDate_, endDate_);
        DataFilter();
    });
    opening_ = false;
}

// Narrows the recordset that is already open and refills the grid from it, without querying the
// device again. Without an open list it does nothing.
void Frm_ConnDevice::DataFilter() {
    if (!rstList_) return;
    ui::WaitCursor wait;
    rstList_->SetFilter(DeviceLoadRules::ListFilter(filterText_));
    const services::InGridEditor::Quiet quiet(*editor_);
    list_->Base_Value(rstList_.get(), false);
}

void Frm_ConnDevice::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *grid_;
    g.SetTextMatrix(row, services::kMarkCol, QString());
    // Numbers the rows for display: grid row 3 shows 1, row 4 shows 2.
    g.SetTextMatrix(row, services::kNumberCol, QString::number(row - 2));
    // A column the layout lacks, or a field the device does not give, is passed over.
    const auto set = [&](const QString& key, const QString& text) {
        const int c = g.ColIndex(key);
        // Requiring an index beyond the number column rejects a missing column and also protects
        // the mark and number cells written above.
        if (c > services::kNumberCol) g.SetTextMatrix(row, c, text);
    };
    const auto field = [&](const QString& name, QString* out) {
        if (rs.FieldIndex(name) < 0) return false;
        *out = rs.Text(name);
        return true;
    };
    QString v;
    // A number kept in a fixed-width column comes with blanks after it, which the grid would hide.
    if (field(QStringLiteral("check_id"), &v)) {
        v = v.trimmed();
        set(QStringLiteral("check_id"), v == u"-1" ? QString() : v);
    }
    for (const QString& name : {QStringLiteral("check_Name"), QStringLiteral("check_Date"),
                                QStringLiteral("check_Doctor"), QStringLiteral("check_Other")})
        if (field(name, &v)) set(name, v);
    const int idCol = g.ColIndex(QStringLiteral("check_id"));
    // Tested on the grid cell, not on v, since v has been overwritten by the other fields by now.
    // With the select button down, "1024  " becomes "1024" and the row gets "1"; a blank id gets
    // "0", as does every row when the layout has no check_id column.
    const bool numbered = idCol > services::kNumberCol && !g.TextMatrix(row, idCol).isEmpty();
    set(QStringLiteral("load_data"),
        Cont_Select_->isChecked() && numbered ? QStringLiteral("1") : QStringLiteral("0"));
}

void Frm_ConnDevice::cmdAdd_Click() {
    shell::Guarded(this, QStringLiteral("失败！"), [this] {
        const grid::FlexGrid& g = *grid_;
        const int tick = g.ColIndex(QStringLiteral("load_data"));
        const auto cell = [&](int row, const char* key) {
            const int c = g.ColIndex(QLatin1String(key));
            return c > services::kNumberCol ? g.TextMatrix(row, c) : QString();
        };
        QList<DeviceLoadRules::Ticked> rows;
        const int last = g.Rows();
        // Without a load_data column the loop body never runs and the list of rows stays empty.
        for (int r = services::kFirstDataRow; tick > services::kNumberCol && r < last; ++r) {
            if (!ticked(g, r, tick)) continue;
            // The values are matched to the members of Ticked by position: id, date, name, other,
            // doctor. A column absent from the layout yields an empty string.
            rows.push_back({cell(r, "check_id"), cell(r, "check_Date"), cell(r, "check_Name"),
                            cell(r, "check_Other"), cell(r, "check_Doctor")});
        }
        shell::ProcessValues& app = shell::App();
        const DeviceLoadRules::Writer writer{app.SysManId, app.SysManName};
        // deviceId_ and row_ still describe the device the rows were listed from, because
        // connecting to another one clears the grid first. An empty result shows no message here;
        // otherwise the icon depends on Complete().
        if (const auto stored = DeviceLoadRules::LoadDeviceData(
                this, server(), app.TransLevel, *device_, deviceId_, row_.SqlStringLedger, rows, writer))
            ui::MsgBox(DeviceLoadRules::DoneText(*stored),
                       stored->Complete() ? ui::Icon::Information : ui::Icon::Warning, caption(),
                       ui::Buttons::Ok, ui::AnswerOk, this);
    });
}

void Frm_ConnDevice::SaveGridLayouts() {
    filterText_.clear();
    editor_->SetEditFlag(false);
    editor_->SetAddFlag(false);
    services::WriteInitCopyDir(initCopyDir_);
    list_->GridColSave();
    // The recordset goes before the connection it was opened on is closed.
    rstList_.reset();
    device_->Close();
}

void Frm_ConnDevice::layOut() {
    QWidget* presizer = cont_Presizer();
    // Resizing the pane can bring eventFilter back here. The repeated call sets the same geometry,
    // which causes no further resize, so the nesting ends.
    pane_->setGeometry(0, 0, presizer->width(), presizer->height());
    captionBar_->setGeometry(0, 0, std::max(0, pane_->width() - px(30)), px(615));
    // The input row ends at 780 + 345 = 1125, so the grid starts just beneath it. The sizes are
    // held at zero or more for a window smaller than the margins.
    const int top = px(1200);
    grid_->setGeometry(0, top, std::max(0, presizer->width() - px(30)),
                       std::max(0, presizer->height() - top - px(30)));
}

bool Frm_ConnDevice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == cont_Presizer() || watched == pane_)) layOut();
    // The event is passed on after the layout, so the watched widget still receives its resize
    // unless the base class stops it.
    return BusinessWindow::eventFilter(watched, event);
}

} // namespace results
