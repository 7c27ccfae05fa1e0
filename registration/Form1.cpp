/*
 * Builds a window with person fields and an editable grid, and leaves the running of the grid to a
 * services::Cls_Grid. Load hands out the single instance: the constructor lays out the widgets,
 * then GridClassSetup creates the controller, gives it the grid and a layout query, and connects
 * the grid's signals. Grid events then go to the controller through shell::Guarded, except
 * ChangeEdit, which goes straight to it, and Enter on certain rows, which stops here. Closing ends
 * the controller and the window together.
 */
#include "registration/Form1.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace registration {

namespace {

using ui::px;

QRect twips(int x, int y, int w, int h) {
    return {px(x), px(y), px(w), px(h)};
}

QPointer<Form1>& instance() {
    static QPointer<Form1> p;
    return p;
}

} // namespace

// Creates and sets up the window on the first call and returns the same one while it lives.
// WA_DeleteOnClose destroys it after closing, which clears the QPointer, so the next call builds a
// new window and runs GridClassSetup again.
Form1* Form1::Load() {
    QPointer<Form1>& p = instance();
    if (!p) {
        p = new Form1;
        shell::WindowManager::Instance().RegisterPopup(p);
        shell::Guarded(p, QStringLiteral("错误！"), [] { instance()->GridClassSetup(); });
    }
    return p;
}

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Both registrations come before build(), which asks ControlFactory for these controls by
    // name.
    controls::TalmiroText::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(12390), px(7860));
    build();
}

Form1::~Form1() = default;

void Form1::build() {
    using controls::ControlFactory;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setGeometry(twips(60, 3660, 13695, 2355));
    auto* pa = new QWidget(this);
    pa->setObjectName(QStringLiteral("cont_pA"));
    pa->setGeometry(twips(3300, 2280, 5595, 5715));
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("Cont_ToolsBar"));
    tools->setGeometry(twips(0, 0, 9735, 645));

    // The person fields: caption, then the field; nothing is wired to them.
    int x = 0;
    // The caption ends 40 twips before its field and the star sits right before the caption: for a
    // field at 1260 the star takes 0 to 120 and the caption 120 to 1220.
    auto label = [&](const char* caption, int left, int top, bool star) {
        auto* l = new QLabel(QString::fromUtf8(caption), panel);
        l->setGeometry(twips(left - 1140, top, 1100, 315));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (star) {
            auto* s = new QLabel(QStringLiteral("*"), panel);
            s->setGeometry(twips(left - 1260, top, 120, 315));
        }
        return l;
    };
    auto text = [&](const char* name, const char* caption, int left, int top, int w, bool star = false) {
        label(caption, left, top, star);
        // The factory's result is tested before use; without a control the caption still stands
        // and the caller gets null.
        auto* box = ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), panel, {});
        if (box) {
            box->setObjectName(QLatin1String(name));
            box->setGeometry(twips(left, top, w, 315));
        }
        x = left + w;
        return box;
    };
    auto combo = [&](const char* name, const char* caption, int left, int top, int w) {
        label(caption, left, top, true);
        auto* box = ControlFactory::Create<controls::KXComboBoxGridA>(
            QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), panel, {});
        if (box) {
            box->setObjectName(QLatin1String(name));
            box->setGeometry(twips(left, top, w, 315));
        }
    };
    auto button = [&](const char* name, const char* caption, int left, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(left, top, 975, 315));
    };
    text("Txt_InfoId", "档案号：", 1260, 480, 1935);
    button("CmdInfoId", "查询(&J)", 3240, 480);
    text("Txt_BarId", "条码号：", 5760, 480, 1935);
    button("CmdBarId", "查询(&H)", 7740, 480);
    // This caption is made apart from its field because text() does not return the label it
    // creates, and it is needed here to hide it.
    QLabel* vipCaption = label("VIP付款号：", 10440, 480, false);
    vipCaption->setVisible(false);
    if (auto* vip = text("Txt_vipid", "", 10440, 480, 2955)) vip->setVisible(false);
    text("Txt_Buyer", "姓名：", 1260, 960, 1455, true);
    text("Txt_NL", "年龄：", 3600, 960, 615, true);
    combo("Txt_CheckSex", "性别：", 5760, 960, 975);
    combo("Cmb_check_maritalA", "婚姻：", 7620, 960, 1095);
    text("Txt_SFZNo", "身份证：", 1260, 1440, 2955);
    text("Txt_Gzdw", "工作单位：", 5760, 1440, 2955);
    text("Txt_DZ", "地址：", 10440, 1440, 2955);
    text("Txt_Tel", "电话：", 1260, 1920, 2955);
    text("Txt_MoveTel", "移动电话：", 5760, 1920, 2955);
    text("Txt_Remark", "备注：", 10440, 1920, 2955);

    // Created after the three containers, so it lies above them where they overlap: it reaches
    // from 3360 to 6960 twips down, Picture1 from 3660 to 6015. The controls parented to it below
    // are placed from its own top left corner.
    GridData_ = new grid::FlexGrid(this);
    GridData_->setObjectName(QStringLiteral("GridData"));
    GridData_->setGeometry(twips(180, 3360, 9210, 3600));
    auto* frozen = new QCheckBox(GridData_);
    frozen->setObjectName(QStringLiteral("ChkFrozenA"));
    frozen->setToolTip(QStringLiteral("冷解列：使指定的列不能移动"));
    frozen->setGeometry(twips(0, 0, 360, 360));
    auto* setup = new QPushButton(GridData_);
    setup->setObjectName(QStringLiteral("CmdGridSetupA"));
    setup->setToolTip(QStringLiteral("表列设置"));
    setup->setGeometry(twips(360, 0, 360, 360));
    Cmb_Check_Date_Bz_ = new QDateEdit(GridData_);
    Cmb_Check_Date_Bz_->setObjectName(QStringLiteral("Cmb_Check_Date_Bz"));
    Cmb_Check_Date_Bz_->setVisible(false);
    Cmb_Check_Ask_Bz_ = ControlFactory::Create<controls::KXComboBoxGridA>(
        QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), GridData_, {});
    if (Cmb_Check_Ask_Bz_) {
        Cmb_Check_Ask_Bz_->setObjectName(QStringLiteral("Cmb_Check_Ask_Bz"));
        Cmb_Check_Ask_Bz_->setVisible(false);
    }
}

// The grid, layout query and system setup are handed over before GridColShow. Signals are
// connected last, so changes made to the grid during setup do not reach the handlers.
void Form1::GridClassSetup() {
    controller_ = std::make_unique<services::Cls_Grid>();
    controller_->SetObjVsGrid(GridData_);
    // The layout is looked up under this exact text, which is not this window's name; changing its
    // spelling would ask for a different layout.
    controller_->SetHeadDataDns(
        services::LayoutQuery(QStringLiteral("Frm_Inernet_Upload_CheckInfo"), QStringLiteral("GridData")));
    controller_->SetCnASysSetup(shell::App().CnASysSetup.get());
    controller_->GridColShow();
    controller_->SetGrid_Allow_Add(true);
    controller_->SetGrid_Allow_Edit(true);
    controller_->GridRowAdd();
    connectGrid();
}

void Form1::connectGrid() {
    using grid::FlexGrid;
    services::Cls_Grid* c = controller_.get();
    FlexGrid* g = GridData_;
    auto guarded = [this](const std::function<void()>& f) {
        shell::Guarded(this, QStringLiteral("错误！"), f);
    };
    // Some of these signals pass pointers (key, cancel) that the controller can write through to
    // answer the grid, so the slots must run directly, before the emitting call goes on.
    connect(g, &FlexGrid::Click, this, [=] { guarded([=] { c->GridEditCellClick(); }); });
    connect(g, &FlexGrid::KeyPress, this, [=](int* key) {
        guarded([=] {
            // Enter on a row with an examination number goes no further.
            const int col = g->ColIndex(QStringLiteral("out_id"));
            // Setting the key to 0 swallows Enter, and the controller never sees it. Enter on a
            // header row, on a row with an empty out_id or in a grid without that column is passed
            // on as usual.
            if (*key == 13 && g->Row() >= services::kFirstDataRow && col >= 0 &&
                !g->TextMatrix(g->Row(), col).isEmpty()) {
                *key = 0;
                return;
            }
            c->GridEditCellKeyPress(key);
        });
    });
    connect(g, &FlexGrid::KeyUp, this,
            [=](int* key, int shift) { guarded([=] { c->Grid_KeyUp(key, shift); }); });
    connect(g, &FlexGrid::SelChange, this, [=] { guarded([=] { c->Grid_SelChange(); }); });
    connect(g, &FlexGrid::AfterScroll, this,
            [=](int a, int b, int d, int e) { guarded([=] { c->Grid_AfterScroll(a, b, d, e); }); });
    connect(g, &FlexGrid::AfterUserResize, this,
            [=](int r, int col) { guarded([=] { c->Grid_AfterUserResize(r, col); }); });
    connect(g, &FlexGrid::BeforeEdit, this,
            [=](int r, int col, bool* cancel) { guarded([=] { c->Grid_BeforeEdit(r, col, cancel); }); });
    connect(g, &FlexGrid::AfterEdit, this,
            [=](int r, int col) { guarded([=] { c->Grid_AfterEdit(r, col); }); });
    connect(g, &FlexGrid::KeyPressEdit, this,
            [=](int r, int col, int* key) { guarded([=] { c->Grid_KeyPressEdit(r, col, key); }); });
    connect(g, &FlexGrid::ChangeEdit, this, [=] { c->SetCellChanged(true); });
    connect(g, &FlexGrid::CellChanged, this,
            [=](int r, int col) { guarded([=] { c->Grid_CellChanged(r, col); }); });
}

void Form1::closeEvent(QCloseEvent* event) {
    // GridColSave needs the controller, so it runs before the reset. The test covers a window
    // whose setup never made a controller, and a second close event, which then saves nothing
    // again.
    if (controller_) {
        controller_->GridColSave();
        controller_.reset();
    }
    QWidget::closeEvent(event);
}

} // namespace registration
