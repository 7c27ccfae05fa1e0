/*
 * Runs the entry of examination results for one order: the user looks up a number, the order's
 * header and result lines are loaded, and values are typed or picked in the item grid.
 * CmdBmQuery_Click drives the load, creating the examination record first when the order has none,
 * and CmdOfficeOK_Click narrows the lines to one department. Each value written to the grid comes
 * back through GridData_CellChanged to rangeCheck, which marks the row as typed and has the pages
 * check it. The flags mRecordShown, clearing_ and checking_ keep the program's own writes out of
 * that path. An empty mOut_id means that no examinee is loaded, and the questions about unsaved
 * results depend on it.
 */
#include "results/Frm_CheckJL.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Filter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "results/CheckReport.h"
#include "results/Cmb_item_value.h"
#include "results/ResultPages.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/ListGrid.h"
#include "services/LookupCombo.h"
#include "services/LookupLists.h"
#include "shell/Guard.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <algorithm>

namespace results {

namespace {

using ui::px;

// Null and empty text come out alike, so a comparison such as recipe_source with "1" treats a null
// as not equal.
QString text(const db::Recordset& rs, const char* field) {
    const QVariant v = rs.Value(QString::fromUtf8(field));
    return v.isNull() ? QString() : v.toString();
}

const QString kDoctors = QStringLiteral(
    "SELECT dr_name AS 名称, dr_id AS 编码, py AS 拼音码, input_id AS 简码 FROM fz_pb_view_dr_sort");
// Carries Zj_info and Jy_info behind the four listed columns. Cmb_Check_Ask_Bz reads the same view
// in the same order without these two, and so has a statement of its own further down.
const QString kDiseases = QStringLiteral(
    "SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码, Zj_info, Jy_info "
    "FROM fz_ch_view_checkBz ORDER BY item_office, User_id, item_id");

using L = services::LookupCombo;
// How a dictionary combo follows the user; leaving it keeps the code it stands for as its Tag.
// Typing narrows the list, entering shows it whole.
constexpr services::LookupComboBox::Variants kFiltering{L::Change::Filtering, L::GotFocus::Plain,
                                                        L::LostFocus::Shown};
// Entering shows the list whole; the inquiry grids' editors narrow it themselves as they write the row.
constexpr services::LookupComboBox::Variants kChoosing{L::Change::None, L::GotFocus::Plain,
                                                       L::LostFocus::Shown};
// The department and the kinds have no Change or GotFocus handler: their lists stay whole.
constexpr services::LookupComboBox::Variants kLeaving{L::Change::None, L::GotFocus::None,
                                                      L::LostFocus::Shown};

// The dictionary combos in the order of the load: select, drop-down widths, longest text, handlers.
struct Dictionary {
    // Must equal the control's object name: it finds the box through Ctl and is also the key of
    // lists_ and lookups_.
    const char* combo;
    QString sql;
    const char* widths;
    int maxLength;
    services::LookupComboBox::Variants variants;
    QVariantList params = {}; // the values sql binds
};

// Built on the first call and kept for the process. The department statement is declared ahead of
// the table because the table copies both its text and its bound values.
const std::vector<Dictionary>& dictionaries() {
    static const services::ListStatement offices = services::ExaminationDepartments();
    static const std::vector<Dictionary> d = {
        {"TxtCheck_Dr", kDoctors, "2000;800;800;800;", 12, kFiltering},
        {"TxtCheck_Oper", kDoctors, "2000;800;800;800;", 12, kFiltering},
        {"Cmb_Ask_oper", kDoctors, "2000;800;800;800;", 12, kFiltering},
        {"TxtCheck_office", offices.sql, "2000;800;800;800;", 50, kLeaving, offices.params},
        {"TxtCheckBz", kDiseases, "3000;800;800;800;", 50, kFiltering},
        {"TxtCheckZjBz", kDiseases, "3000;800;800;800;", 50, kFiltering},
        {"Cmb_Check_Ask_Bz",
         QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码 "
                        "FROM fz_ch_view_checkBz ORDER BY item_office, User_id, item_id"),
         "3000;800;800;800;", 50, kChoosing},
        {"Cmb_Check_Ask_Status",
         QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码 "
                        "FROM fz_ch_zdcheck_status ORDER BY order_id, item_id"),
         "3000;800;800;800;", 50, kChoosing},
        {"Txt_Check_Value",
         QStringLiteral(
             "SELECT CheckValue_Caption AS 名称, CheckValue_id AS 编码, py AS 拼音码, custom_id AS 简码 "
             "FROM fz_ch_checktable_checkvalue ORDER BY order_id, CheckValue_id"),
         "2000;800;800;", 20, kFiltering},
        {"Cmb_Check_Ask_Hazardous",
         QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码 "
                        "FROM fz_ch_zdcheck_hazardous ORDER BY item_id"),
         "3500;800;600;", 50, kFiltering},
        {"Txt_Other_Ys",
         QStringLiteral("SELECT item_type AS 名称, item_type_id AS 编码, py AS 拼音码, input_id AS 简码 "
                        "FROM fz_ch_zdcheck_other_ys_type ORDER BY order_id, item_type_id"),
         "3500;800;600;", 50, kLeaving},
        {"Txt_Other_Js",
         QStringLiteral("SELECT item_type AS 名称, item_type_id AS 编码, py AS 拼音码, input_id AS 简码 "
                        "FROM fz_ch_zdcheck_other_js_type ORDER BY order_id, item_type_id"),
         "3500;800;600;", 50, kLeaving},
    };
    return d;
}

// Puts values back when the scope ends, however it ends.
template <typename F> struct Finally {
    F f;
    // Runs on a plain return, an early return and a throw alike. The callable must not throw
    // itself, since an exception leaving a destructor ends the program.
    ~Finally() { f(); }
};
// Lets a variable be declared as Finally with a lambda in braces, the type being deduced from the
// lambda.
template <typename F> Finally(F) -> Finally<F>;

} // namespace

// The order of the steps matters. The two control classes are registered before buildHeader asks
// ControlFactory for controls by name, and the event filter goes on only after buildHeader,
// because it uses captionBar_ and pages_. loadWindow then needs both the grids and the combos to
// exist.
Frm_CheckJL::Frm_CheckJL(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(QStringLiteral("Frm_CheckJL"), QStringLiteral("检查结果录入"), host, traits, parent) {
    controls::TalmiroText::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    buildToolBar();
    buildHeader();
    cont_Presizer()->installEventFilter(this);
    loadWindow();
    wireSaving();
    wireInquiry();
}

Frm_CheckJL::~Frm_CheckJL() = default;

// --- building ----------------------------------------------------------------------------------------

void Frm_CheckJL::buildToolBar() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumHeight(px(660));
    struct Def {
        const char* name;
        const char* caption;
        const char* tip;
    };
    const Def defs[] = {{"CmdKsSave", "保存(&S)", "保存科室体检结果"},
                        {"CmdSave", "提交(&Y)", ""},
                        {"CmdPrint", "打印(&P)", ""},
                        {"CmdPrintShow", "预览(&O)", ""},
                        {"CmdPrintSY", "首页(&L)", "打印体检报告首页"},
                        {"CmdItemRefresh", "重建(&R)", "重新建立检查项目，原有检查结果将删除"},
                        {"Comexit", "退出(&E)", ""}};
    // Left edges advance by 960 twips from 300: the second button stands at 1260 and Comexit, the
    // seventh, at 300 + 6 × 960 = 6060. A button added in the middle of the table pushes the later
    // ones to the right.
    int left = 300;
    for (const Def& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), strip);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setToolTip(QString::fromUtf8(d.tip));
        b->setGeometry(px(left), px(120), px(qstrcmp(d.name, "Comexit") == 0 ? 1035 : 975), px(420));
        b->setAutoDefault(false);
        controls_.insert(b->objectName(), b);
        left += 960;
    }
    // Stays off until a look-up has loaded an examinee; clearHeaderAfterMiss switches it off
    // again.
    Button(QStringLiteral("CmdSave"))->setEnabled(false);
    connect(Button(QStringLiteral("CmdItemRefresh")), &QPushButton::clicked, this,
            &Frm_CheckJL::CmdItemRefresh_Click);
    connect(Button(QStringLiteral("Comexit")), &QPushButton::clicked, this,
            [this] { Unload(shell::CloseReason::Code); });
    // While a save's answer is unsettled the window holds what it sent: only the saves and 退出 settle it.
    Unsettled().Hold({this, strip}, {Button(QStringLiteral("CmdKsSave")), Button(QStringLiteral("CmdSave")),
                                     Button(QStringLiteral("Comexit"))});
    // Printing and preview share one method and differ only in its argument: 0 here, 1 for
    // CmdPrintShow.
    connect(Button(QStringLiteral("CmdPrint")), &QPushButton::clicked, this,
            [this] { shell::Guarded(this, QStringLiteral("错误！"), [this] { PrintCheckReport(0); }); });
    connect(Button(QStringLiteral("CmdPrintShow")), &QPushButton::clicked, this,
            [this] { shell::Guarded(this, QStringLiteral("错误！"), [this] { PrintCheckReport(1); }); });
    connect(Button(QStringLiteral("CmdPrintSY")), &QPushButton::clicked, this, [this] {
        shell::Guarded(this, QStringLiteral("错误！"), [this] { CheckReport::FrontPage(this, mOut_id); });
    });
}

void Frm_CheckJL::buildHeader() {
    using controls::ControlFactory;
    QWidget* p = cont_Presizer();
    captionBar_ = new QWidget(p);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    captionBar_->setAutoFillBackground(true);
    QPalette pal = captionBar_->palette();
    pal.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
    captionBar_->setPalette(pal);
    auto* title = new QLabel(QStringLiteral("检查结果录入"), captionBar_);
    title->setObjectName(QStringLiteral("ContCapIma0"));
    QFont f = title->font();
    f.setPointSizeF(15.75);
    f.setBold(true);
    title->setFont(f);
    title->setGeometry(px(240), px(120), px(3000), px(420));
    (new QLabel(captionBar_))->setObjectName(QStringLiteral("ContCapIma1"));

    // Labels are 1200 twips wide and aligned right, so a box placed 1200 to the right of its
    // label's x starts just where the caption ends. They have no object name and are not entered
    // in controls_.
    auto label = [&](const QString& caption, int x, int y) {
        auto* l = new QLabel(caption, p);
        l->setGeometry(px(x), px(y), px(1200), px(315));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto textBox = [&](const char* name, int x, int y, int w, bool enabled) {
        // The cast result is used without a test, so the factory must give a KXText for this name;
        // the handlers that fill these boxes rely on the same type.
        auto* t =
            qobject_cast<controls::KXText*>(ControlFactory::Create(QStringLiteral("TalmiroText.KXText"), p));
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(px(x), px(y), px(w), px(315));
        t->setEnabled(enabled);
        controls_.insert(t->objectName(), t);
        return t;
    };
    auto combo = [&](const char* name, int x, int y, int w) {
        QWidget* c = ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), p);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(px(x), px(y), px(w), px(315));
        controls_.insert(c->objectName(), c);
    };
    // The button is 30 twips higher than a text box and starts 15 above the row, which centres it
    // on the box: for y = 780 it covers 765 to 1110 beside a box covering 780 to 1095.
    auto button = [&](const char* name, const QString& caption, int x, int y, int w, const QString& tip) {
        auto* b = new QPushButton(caption, p);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y - 15), px(w), px(345));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        controls_.insert(b->objectName(), b);
        return b;
    };
    label(QStringLiteral("体检/条码号："), 0, 780);
    textBox("Txt_DjNo", 1200, 780, 1800, true);
    button("CmdBmQuery", QStringLiteral("查询(&J)"), 3060, 780, 975,
           QStringLiteral("输入体检号或条码号，需点击查询按钮，来显示体检信息！"));
    label(QStringLiteral("检查科室："), 4080, 780);
    combo("TxtCheck_office", 5280, 780, 2200);
    button("CmdOfficeOK", QStringLiteral("&K"), 7530, 780, 435,
           QStringLiteral("选择科室后，点击刷新体检明细中的表！"))
        ->setEnabled(false);
    label(QStringLiteral("检查医生："), 8040, 780);
    combo("TxtCheck_Dr", 9240, 780, 1800);

    // The examinee's data, shown only: each box 1200 twips right of its label.
    struct Shown {
        const char* caption;
        const char* name;
        int x, y, width;
    };
    const Shown shown[] = {{"姓名：", "Txt_Buyer", 0, 1200, 1800},
                           {"性别：", "Txt_CheckSex", 2760, 1200, 600},
                           {"年龄：", "Txt_NL", 4320, 1200, 600},
                           {"婚姻：", "Cmb_check_marital", 5880, 1200, 800},
                           {"体检类型:", "Txt_CheckType", 7800, 1200, 2040},
                           {"体检团体：", "TGH_Yxsdw", 0, 1620, 3600},
                           {"档案号：", "Txt_Info", 4560, 1620, 1500},
                           {"备注：", "Txt_bz", 7080, 1620, 2760}};
    // The sex label, for example, stands at 2760, its box at 3960, and the box ends at 4560. All
    // are created disabled, as the look-up fills them and nothing is typed there.
    for (const Shown& b : shown) {
        label(QString::fromUtf8(b.caption), b.x, b.y);
        textBox(b.name, b.x + 1200, b.y, b.width, false);
    }
    // Hidden but connected below, so a click sent to it by name still runs CmdGridClear_Click.
    button("CmdGridClear", QStringLiteral("清除表格"), 0, 0, 100, {})->hide();

    pages_ = new ResultPages(QStringLiteral("Frm_CheckJL"), this, p, {.editing = true});
    pages_->move(0, px(2040));
    // The editors of the inquiry grids.
    QWidget* pageC = pages_->GridDepStock()->parentWidget();
    // Children of the inquiry grid's page and not entered in controls_, so Ctl finds them through
    // its findChild fallback. They must exist before openDictionaries runs, which gives both
    // combos their lists.
    for (const char* name : {"Cmb_Check_Ask_Bz", "Cmb_Check_Ask_Status"}) {
        QWidget* c = ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), pageC);
        c->setObjectName(QString::fromLatin1(name));
        c->hide();
    }
    for (const char* name : {"Cmb_Ask_Status_Date", "Cmb_Check_Date_Bz"}) {
        auto* d = new QDateTimeEdit(pageC);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->hide();
    }
    Cmb_item_value_ = new Cmb_item_value(pages_->GridData());
    // The picker comes right before the grid it lies over in the Tab order: leaving it as Tab does lands in
    // the grid, never in the number box at the top where the next value typed would replace the number.
    QWidget* before = pages_->GridData()->previousInFocusChain();
    // Walks backwards from the grid over widgets that take no focus until it meets a real Tab
    // stop. The comparison with the grid ends the loop if the chain comes full circle. Placing the
    // picker after that stop puts it directly ahead of the grid.
    while (before->focusPolicy() == Qt::NoFocus && before != pages_->GridData())
        before = before->previousInFocusChain();
    QWidget::setTabOrder(before, Cmb_item_value_);

    connect(Button(QStringLiteral("CmdBmQuery")), &QPushButton::clicked, this,
            &Frm_CheckJL::CmdBmQuery_Click);
    connect(Button(QStringLiteral("CmdGridClear")), &QPushButton::clicked, this,
            &Frm_CheckJL::CmdGridClear_Click);
    connect(Button(QStringLiteral("CmdOfficeOK")), &QPushButton::clicked, this, [this] {
        // Another department's rows replace the grid as a look-up does.
        if (!dropTypedResults(shell::CaptionOf(this))) return;
        shell::Guarded(this, QStringLiteral("错误！"), [this] {
            CmdOfficeOK_Click();
            enterFirstResult();
        });
    });
    connect(pages_, &QTabWidget::currentChanged, this, &Frm_CheckJL::tabSwitched);
}

void Frm_CheckJL::loadWindow() {
    pages_->setCurrentIndex(0);
    ui::WaitCursor wait;
    pages_->SetUpGrids();
    // Each grid's events go to its controller first, then to the window's own handlers.
    services::Cls_Grid* a = pages_->Controller(0);
    a->ForwardGridEvents(true, true);
    pages_->Controller(1)->ForwardGridEvents(false, true);
    pages_->Controller(2)->ForwardGridEvents(false, true);
    // A doctor works the three grids by the keyboard as well as by the mouse.
    for (int i = 0; i < 3; ++i)
        pages_->Controller(i)->SetKeyboardEntry(true);
    grid::FlexGrid* g = pages_->GridData();
    g->installEventFilter(this);
    // Qt calls the slots of a signal in the order of their connection, so these lines have to stay
    // below the ForwardGridEvents calls for the controllers to come first.
    connect(g, &grid::FlexGrid::RowColChange, this, &Frm_CheckJL::GridData_RowColChange);
    connect(g, &grid::FlexGrid::AfterScroll, this, &Frm_CheckJL::GridData_AfterScroll);
    connect(g, &grid::FlexGrid::CellChanged, this, &Frm_CheckJL::GridData_CellChanged);
    connect(a, &services::Cls_Grid::GridChildControlCell, this,
            &Frm_CheckJL::mGrid_Setup_GridA_GridChildControlCell);
    connect(a, &services::Cls_Grid::GridChildControlVisible, this,
            &Frm_CheckJL::mGrid_Setup_GridA_GridChildControlVisible);
    connect(pages_->Controller(1), &services::Cls_Grid::GridChildControlVisible, this,
            &Frm_CheckJL::mGrid_Setup_GridB_GridChildControlVisible);
    connect(pages_->Controller(2), &services::Cls_Grid::GridChildControlVisible, this,
            &Frm_CheckJL::mClsGrid_Ask_status_GridChildControlVisible);

    // The value picker over the values in use.
    itemValues_ = std::make_unique<db::Recordset>();
    // The value is selected twice, under its own name and as 名称. filterValues searches by the
    // aliases 名称, 简码, 拼音码 and 编码, so renaming one here means renaming it there. Values with
    // log_out other than 0 are not offered.
    itemValues_->Open(server(),
                      QStringLiteral("SELECT item_value, item_value AS 名称, py AS 拼音码, input_id AS 简码, "
                                     "item_id AS 编码 FROM fz_ch_CheckItem_value WHERE log_out = 0 "
                                     "ORDER BY item_id, order_id, input_id, py, item_value, UserId"));
    // The picker gets a bare pointer while itemValues_ keeps the ownership. Filtering this one
    // record set in filterValues is what narrows the picker's list.
    Cmb_item_value_->SetList(itemValues_.get());
    connect(Cmb_item_value_, &Cmb_item_value::Change, this, &Frm_CheckJL::Cmb_item_value_Change);
    connect(Cmb_item_value_, &Cmb_item_value::DropDownOpen, this, &Frm_CheckJL::Cmb_item_value_DropDownOpen);
    connect(Cmb_item_value_, &Cmb_item_value::ValueTaken, this, &Frm_CheckJL::Cmb_item_value_ValueTaken);
    connect(Cmb_item_value_, &Cmb_item_value::FootClick, this, &Frm_CheckJL::Cmb_item_value_FootClick);
    connect(Cmb_item_value_, &Cmb_item_value::KeyDown, this, &Frm_CheckJL::Cmb_item_value_KeyDown);
    connect(Cmb_item_value_, &Cmb_item_value::LostFocus, Cmb_item_value_, &QWidget::hide);

    // The state without an examinee: with mOut_id empty, resultsTyped and tabSwitched do nothing,
    // and with mRecordShown false a cell change is not taken for typing.
    mOut_id.clear();
    mCheck_id.clear();
    mRecordShown = false;
    openDictionaries();
}

void Frm_CheckJL::openDictionaries() {
    // Opens each dictionary and binds it to its combo. lists_ owns the record sets and the boxes
    // only point to them, so an entry must not be dropped while its box still shows it.
    for (const Dictionary& d : dictionaries()) {
        const QString name = QString::fromLatin1(d.combo);
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(server(), d.sql, d.params);
        controls::KXComboBoxGridA* box = Combo(name);
        box->setDataSource(rs.get());
        box->setGridColWidth(QString::fromLatin1(d.widths));
        box->setMaxLength(d.maxLength);
        db::Recordset* list = rs.get();
        lists_[name] = std::move(rs);
        // Comes after the record set is in lists_, because driveCombo fetches it from there by
        // name.
        driveCombo(name);
        // Only a department of the list: nothing typed reaches the box.
        if (name == u"TxtCheck_office") box->setOnleChoose(true);
        // The first department of the list is the initial choice. Text, Tag and mOffice_id are set
        // together so that they name the same one; an empty list leaves all three as they were.
        if (name == u"TxtCheck_office" && list->RecordCount() > 0) {
            list->MoveFirst();
            services::LookupCombo::SetLookedUp(*box, text(*list, "名称"), text(*list, "编码"), true);
            box->setTag(text(*list, "编码"));
            mOffice_id = box->Tag();
        }
    }
    // Leaving the department box chooses the department the rows are filtered by, after its Tag is set.
    controls::KXComboBoxGridA* office = Combo(QStringLiteral("TxtCheck_office"));
    // Connected after driveCombo has worked on the box, so that the Tag is already renewed when
    // this slot copies it; connected earlier, it would copy the code chosen before.
    connect(office, &controls::Control::LostFocus, this, [this, office] { mOffice_id = office->Tag(); });
}

void Frm_CheckJL::driveCombo(const QString& name) {
    // The result is used without a check, so name has to be one of the combos in dictionaries().
    const auto d = std::ranges::find_if(dictionaries(),
                                        [&](const Dictionary& e) { return name == QLatin1String(e.combo); });
    // Removes a lookup made earlier for the same box, so a repeated call leaves one handler and
    // not two. On the first call take gives null, which delete ignores.
    delete lookups_.take(name);
    lookups_.insert(name, new services::LookupComboBox(Combo(name), DictionaryList(name), d->variants));
}

// Gives the trimmed code the box stands for and stores it as the box's Tag as well, so calling it
// changes the control although the method is const. The result is empty when the name is no combo
// or has no lookup.
QString Frm_CheckJL::Pick(const QString& combo) const {
    controls::KXComboBoxGridA* box = Combo(combo);
    services::LookupComboBox* l = lookups_.value(combo);
    if (!box || !l) return {};
    const QString code = l->Code().trimmed();
    box->setTag(code);
    return code;
}

// Text, value index and Tag go together; a Tag left behind would still name a doctor under an
// empty box.
void Frm_CheckJL::clearDoctor() {
    controls::KXComboBoxGridA* dr = Combo(QStringLiteral("TxtCheck_Dr"));
    dr->setTextUnChange(QVariant());
    dr->setValueIndex(QString());
    dr->setTag(QString());
}

bool Frm_CheckJL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cont_Presizer() && event->type() == QEvent::Resize) layOut();
    if (watched == pages_->GridData()) {
        // The release of the Enter that left the picker is no Enter of the grid's: it walks no column on.
        if (event->type() == QEvent::KeyPress) pickerEnter_ = false;
        // An Enter in the picker moves the focus to the grid while the key is still down, so its
        // release arrives here. Only that one release is swallowed: the flag falls with it, and
        // any key pressed in the grid clears it first, which keeps a later Enter of the grid's own
        // working.
        if (event->type() == QEvent::KeyRelease && pickerEnter_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pickerEnter_ = false;
                return true;
            }
        }
    }
    return BusinessWindow::eventFilter(watched, event);
}

void Frm_CheckJL::layOut() {
    const int w = cont_Presizer()->width(), h = cont_Presizer()->height();
    captionBar_->setGeometry(0, 0, w, px(615));
    if (auto* ima = captionBar_->findChild<QWidget*>(QStringLiteral("ContCapIma1")))
        ima->move(w - ima->width(), 0);
    // The pages begin at 2040 twips, below the last header row, which ends at 1620 + 315 = 1935.
    // They keep a height of at least 600: an area 2400 high would leave 360, and 600 is used.
    pages_->setGeometry(0, px(2040), w, std::max(px(600), h - px(2040)));
}

// --- access ------------------------------------------------------------------------------------------

QWidget* Frm_CheckJL::Ctl(const QString& name) const {
    // Controls registered while building are found first; others, such as the inquiry editors, by
    // a search of the children. An unknown name gives null, which Button and Combo pass on.
    if (QWidget* w = controls_.value(name)) return w;
    return findChild<QWidget*>(name);
}

QPushButton* Frm_CheckJL::Button(const QString& name) const {
    return qobject_cast<QPushButton*>(Ctl(name));
}

controls::KXComboBoxGridA* Frm_CheckJL::Combo(const QString& name) const {
    return qobject_cast<controls::KXComboBoxGridA*>(Ctl(name));
}

db::Connection& Frm_CheckJL::server() const {
    return shell::Server(objectName());
}

// The pointer stays owned by lists_; a combo without a dictionary gives null.
db::Recordset* Frm_CheckJL::DictionaryList(const QString& combo) const {
    const auto it = lists_.find(combo);
    return it == lists_.end() ? nullptr : it->second.get();
}

db::Recordset* Frm_CheckJL::MRst_CTLedger() const {
    return pages_->ItemRecordset();
}

// --- the examinee ------------------------------------------------------------------------------------

void Frm_CheckJL::clearHeaderAfterMiss() {
    mCheck_id.clear();
    Button(QStringLiteral("CmdOfficeOK"))->setEnabled(false);
    Button(QStringLiteral("CmdCheckBz"))->setEnabled(false);
    for (const char* name : {"TGH_Yxsdw", "Txt_Buyer", "Txt_bz", "Txt_CheckSex", "Txt_NL", "Txt_Info"})
        qobject_cast<controls::KXText*>(Ctl(QString::fromLatin1(name)))->setText(QVariant());
    clearDoctor();
    pages_->TxtCheck_ZJ()->clear();
    pages_->TxtCheck_JY()->clear();
    // The values as read go with the boxes they were read for; kept, they would describe an
    // examinee who is no longer on screen.
    chiefRead_ = {};
    askRead_ = {};
    mOut_id.clear();
    Button(QStringLiteral("CmdSave"))->setEnabled(false);
    mRecordShown = false;
    CmdGridClear_Click();
}

// A row counts when it has the "-" that rangeCheck puts in the mark column and an item number as
// well. A marked line without an item does not count, and without a loaded examinee nothing does.
bool Frm_CheckJL::resultsTyped() const {
    const grid::FlexGrid& g = *pages_->GridData();
    if (mOut_id.isEmpty()) return false;
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
        if (g.TextMatrix(r, services::kMarkCol) == u"-" && !CellText(g, r, "Item_Id").trimmed().isEmpty())
            return true;
    return false;
}

// True means that the caller may replace the rows. Nothing is discarded here: the rows and their
// marks go only when the caller loads or clears. No is the default answer, and it brings the user
// back to the grid with the unsaved rows.
bool Frm_CheckJL::dropTypedResults(const QString& caption) {
    if (!resultsTyped()) return true;
    if (ui::MsgBox(QStringLiteral("体检号%1已录入的检查结果尚未保存，继续将放弃这些结果。\n"
                                  "是否放弃？要保留请选“否”，再保存。")
                       .arg(mOut_id),
                   ui::Icon::Question, caption, ui::Buttons::YesNo, ui::AnswerNo, this) == ui::AnswerYes)
        return true;
    pages_->setCurrentIndex(0);
    pages_->GridData()->setFocus(Qt::OtherFocusReason);
    return false;
}

// Looks the number up, creates the examination record if there is none, then loads header, result
// lines and inquiry pages. Each early return leaves a definite state: a miss empties the window,
// an ambiguous bar code leaves the rows alone, and a finished examination shows its header over
// empty grids.
void Frm_CheckJL::CmdBmQuery_Click() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        const QString caption = shell::CaptionOf(this);
        const QString typed = qobject_cast<controls::KXText*>(Ctl(QStringLiteral("Txt_DjNo")))->Text();
        const CheckJLRules::Found found = CheckJLRules::Lookup(server(), typed, outCheck_);
        // Every way on from here but the several orders' warning replaces the grid.
        if (found != CheckJLRules::Found::Several && !dropTypedResults(caption)) return;
        if (found == CheckJLRules::Found::None) {
            clearHeaderAfterMiss();
            ui::MsgBox(QStringLiteral("未找到体检号：") + typed, ui::Icon::Warning, caption);
            return;
        }
        if (found == CheckJLRules::Found::Several) {
            // One bar code on several orders: the number tells them apart.
            ui::MsgBox(QStringLiteral("条码号对应多个体检号，请输入体检号：") + typed, ui::Icon::Warning,
                       caption);
            return;
        }
        QString out = text(*outCheck_, "out_id").trimmed();
        // Anything but "1", a null included, sends the order through CearCheckTable. The look-up
        // is then repeated with the number typed, since the row read before the creation is out of
        // date and the header below must come from the new one.
        if (text(*outCheck_, "recipe_source") != u"1") {
            // The number's own order when it is also another order's bar code.
            if (outCheck_->RecordCount() > 1) CheckJLRules::OpenNumber(server(), out, outCheck_);
            // CearCheckTable accepts exactly one row, which is why a result of several rows is
            // narrowed to the order's own number just before.
            if (!CearCheckTable(out, *outCheck_)) return;
            if (CheckJLRules::Lookup(server(), typed, outCheck_) != CheckJLRules::Found::One) return;
        }
        // The old examinee is let go before the first box is filled. If a later step throws,
        // mOut_id is still empty and the new header is not tied to the previous number.
        mOut_id.clear();
        mCheck_id.clear();
        pages_->SetRecord({}, {});
        const db::Recordset& r = *outCheck_;
        const std::pair<const char*, const char*> header[] = {{"TGH_Yxsdw", "Client_Name"},
                                                              {"Txt_Buyer", "Buyer"},
                                                              {"Txt_bz", "remark"},
                                                              {"Txt_CheckSex", "CheckSex"},
                                                              {"Cmb_check_marital", "check_marital"},
                                                              {"Txt_NL", "NL"},
                                                              {"Txt_Info", "Info_id"},
                                                              {"Txt_CheckType", "recipe_typeName"}};
        for (const auto& [box, field] : header)
            qobject_cast<controls::KXText*>(Ctl(QString::fromLatin1(box)))->setText(text(r, field));
        // Only the header boxes are filled for a finished examination. mOut_id and mCheck_id stay
        // empty, so resultsTyped finds nothing to ask about on the next look-up.
        if (text(r, "Check_Over") == u"1") {
            // No header of one examinee over another's results.
            mRecordShown = false;
            pages_->ClearAll();
            CmdGridClear_Click();
            ui::MsgBox(QStringLiteral("检查体检报告已经完成!"), ui::Icon::Information, caption);
            return;
        }
        // Puts the code in the Tag and the name and code in the box in one step, so that the two
        // cannot name different entries.
        auto chosen = [&](const char* combo, const char* code, const char* name) {
            controls::KXComboBoxGridA* box = Combo(QString::fromLatin1(combo));
            box->setTag(text(r, code));
            services::LookupCombo::SetLookedUp(*box, text(r, name), text(r, code), true);
        };
        chosen("Cmb_Ask_oper", "Ask_oper_id", "Ask_oper");
        pages_->TxtCheck_ZJ()->setPlainText(text(r, "Check_ZJ"));
        pages_->TxtCheck_JY()->setPlainText(text(r, "Check_jy"));
        chosen("Txt_Check_Value", "CheckValue_id", "CheckValue_Caption");
        chosen("TxtCheck_Oper", "Check_oper_id", "Check_oper");
        // Filled by position: the two texts, then the examiner's code and name, then the
        // conclusion's code and caption. All are strings, so a changed order would still compile
        // and put values under the wrong member.
        chiefRead_ = {text(r, "Check_ZJ"),   text(r, "Check_jy"),      text(r, "Check_oper_id"),
                      text(r, "Check_oper"), text(r, "CheckValue_id"), text(r, "CheckValue_Caption")};
        pages_->TxtCheck_JW()->setPlainText(text(r, "Check_JY1"));
        askRead_ = {text(r, "Check_JY1"), text(r, "Ask_oper_id"), text(r, "Ask_oper")};
        mCheck_id = text(r, "Check_id");
        mOut_id = text(r, "out_id").trimmed();
        // Has to precede the loaders: LoadCheckLedger is given only the connection and takes the
        // record from what is set here.
        pages_->SetRecord(mOut_id, mCheck_id);
        Button(QStringLiteral("CmdOfficeOK"))->setEnabled(true);
        Button(QStringLiteral("CmdCheckBz"))->setEnabled(true);
        pages_->LoadCheckLedger(server());
        pages_->LoadAskBz(server(), mOut_id, mCheck_id);
        pages_->LoadAskStatus(server(), mOut_id, mCheck_id);
        // Called directly and not through the button, whose handler would ask about unsaved
        // results again. It needs the lines that LoadCheckLedger opened, as FilterOffice returns
        // at once without a record set.
        CmdOfficeOK_Click();
        pages_->Show_Zj_Check_Bz(server());
        pages_->Show_ask_hazardous(server());
        pages_->Show_ask_other(server());
        mRecordShown = true;
        Button(QStringLiteral("CmdSave"))->setEnabled(true);
        // Left to the end because it looks for the first line with an item, and the grid has none
        // before the department's rows are in.
        enterFirstResult();
    });
}

// Creates the examination record of an order from its single row in vRst_Out. On success vOut_id
// is emptied and true returned, which tells the caller to read the order again. A blank number, a
// row count other than one, or a failed creation gives false.
bool Frm_CheckJL::CearCheckTable(QString& vOut_id, db::Recordset& vRst_Out) {
    if (vOut_id.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("您没有确定体检号！\n\r不能创建体检表！"), ui::Icon::Warning,
                   shell::CaptionOf(this));
        return false;
    }
    if (vRst_Out.RecordCount() != 1) return false;
    // Set only after CreateRecord has returned, so a throw caught by Guarded leaves it false and
    // the caller stops.
    bool created = false;
    shell::ProcessValues& v = shell::App();
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [&] {
        CheckJLRules::CreateRecord(server(), v.TransLevel, vOut_id.trimmed(),
                                   vRst_Out.Value(QStringLiteral("out_id")),
                                   vRst_Out.Value(QStringLiteral("check_gender_id")),
                                   vRst_Out.Value(QStringLiteral("check_marital_id")),
                                   {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName});
        // Created here or by another workstation meanwhile: either way the record is read again.
        created = true;
        vOut_id.clear();
    });
    return created;
}

// Deletes and rebuilds the item lines of the loaded order after a confirmation whose default is
// Cancel. Afterwards the window holds no examinee, and the number has to be queried again to see
// the new lines.
void Frm_CheckJL::CmdItemRefresh_Click() {
    const QString caption = shell::CaptionOf(this);
    if (ui::MsgBox(QStringLiteral("重新建立检查项目，原有检查结果将删除"), ui::Icon::Question, caption,
                   ui::Buttons::OkCancel, ui::AnswerCancel) != ui::AnswerOk)
        return;
    if (mOut_id.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("您没有确定体检号！\n\r请查明体检号！"), ui::Icon::Warning, caption);
        return;
    }
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [&] {
        // A finished examination is not rebuilt; the message appears and the rows on screen stay
        // as they are.
        if (CheckJLRules::RebuildRecord(server(), shell::App().TransLevel, mOut_id.trimmed()) ==
            CheckJLRules::Rebuilt::Finished) {
            ui::MsgBox(QStringLiteral("检查体检报告已经完成!"), ui::Icon::Information, caption);
            return;
        }
        // The rows on screen are no longer those of the record. With mOut_id empty, marks left on
        // them cannot raise the question about unsaved results at the next query.
        mOut_id.clear();
        pages_->SetRecord({}, mCheck_id);
        CmdGridClear_Click();
    });
}

// Empties each cell below the headings and numbers the rows again; the number of rows stays the
// same. An open value edit is dropped first, because its copy of the row's cells would no longer
// fit the row.
void Frm_CheckJL::CmdGridClear_Click() {
    grid::FlexGrid& g = *pages_->GridData();
    valueEdit_.reset();
    // Without this flag each emptied cell would run the range check, which marks rows as typed.
    // Finally lowers it even if a write throws.
    clearing_ = true;
    Finally done{[this] { clearing_ = false; }};
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            g.SetTextMatrix(r, c, QString());
    // The loop above wiped the row numbers too, so they are written anew as the row index less 2:
    // row 5 gets 3. A grid without a rid column skips this.
    const int rid = g.ColIndex(QStringLiteral("rid"));
    for (int r = services::kFirstDataRow; rid >= 0 && r < g.Rows(); ++r)
        g.SetTextMatrix(r, rid, QString::number(r - 2));
}

// --- rows --------------------------------------------------------------------------------------------

void Frm_CheckJL::CmdOfficeOK_Click() {
    // Pick also renews the box's Tag, which is what loadDepartment receives further down, so it
    // has to run first.
    mOffice_id = Pick(QStringLiteral("TxtCheck_office"));
    valueEdit_.reset();
    // Down while the department's rows are written, so GridData_CellChanged does not treat the
    // fill as typing; raised again once the rows stand.
    mRecordShown = false;
    FilterOffice();
    mRecordShown = true;
    loadDepartment(Combo(QStringLiteral("TxtCheck_office"))->Tag(),
                   Combo(QStringLiteral("TxtCheck_office"))->Text().toString());
}

void Frm_CheckJL::FilterOffice() {
    ui::WaitCursor wait;
    // Null means that no result lines have been opened, so there is nothing to filter and
    // linesRead_ is left alone.
    db::Recordset* rs = MRst_CTLedger();
    if (!rs) return;
    // Reads the lines from the server again before filtering, so the grid and the copies in
    // linesRead_ both start from current values and not from those of the first load.
    rs->Requery();
    rs->SetFilter(db::Filter::equals(QStringLiteral("item_office"), mOffice_id));
    services::Cls_Grid* a = pages_->Controller(0);
    a->SetGrid_Allow_Edit(false);
    Base_Value(pages_->GridData(), rs, QStringLiteral("BrowseValue"));
    a->SetGrid_Allow_Edit(true);
    // The lines as read: what a save of one of them is written back against.
    linesRead_.clear();
    const auto field = [rs](const char* name) { return rs->FieldIndex(QString::fromLatin1(name)); };
    const int key = field("UserId"), value = field("item_value"), memo = field("value_memo"),
              flag = field("check_flag"), abnormal = field("check_YC"), device = field("D_item_value");
    // A column the record set lacks has a negative index and reads as empty text, as does a null.
    const auto cell = [rs](int row, int f) {
        const QVariant v = f < 0 ? QVariant() : rs->cell(row, f);
        return v.isNull() ? QString() : v.toString();
    };
    // Runs over the filtered set, so linesRead_ holds the chosen department's lines, keyed by
    // UserId: value, memo, flag, abnormal mark and device value, in that order.
    for (int r = 0; r < rs->RecordCount(); ++r)
        linesRead_.insert(cell(r, key),
                          {cell(r, value), cell(r, memo), cell(r, flag), cell(r, abnormal), cell(r, device)});
}

void Frm_CheckJL::Base_Value(grid::FlexGrid* vObjGrid, db::Recordset* vRecordset,
                             const QString& vBrowse_sub) {
    pages_->Base_Value(vObjGrid, vRecordset, vBrowse_sub);
}

void Frm_CheckJL::GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol) {
    services::Cls_Grid* a = pages_->Controller(0);
    if (!a) return;
    // Writing rows is never an edit; both come back however the fill ends.
    const bool allow = a->Grid_Allow_Edit(), shown = mRecordShown;
    a->SetGrid_Allow_Edit(false);
    mRecordShown = false;
    // Puts back the states found and not simply true: a scroll raised in the middle of another
    // fill finds both off and must leave them off for the rest of it.
    Finally restore{[&] {
        a->SetGrid_Allow_Edit(allow);
        mRecordShown = shown;
    }};
    pages_->List(0)->GridData_AfterScroll(OldTopRow, OldLeftCol, NewTopRow, NewLeftCol);
}

// Moving to another cell ends the value edit and decides anew how the cell is edited. Typing
// straight into the cell is allowed only in columns of type M and on rows that carry a number;
// elsewhere the grid's own editing is off. Columns of type P get the picker instead.
void Frm_CheckJL::GridData_RowColChange() {
    valueEdit_.reset();
    grid::FlexGrid& g = *pages_->GridData();
    if (g.Row() < 0 || g.Col() < 0) return;
    const bool typed = services::ColumnMeta(g, g.Col()).typeLetter == u"M" &&
                       !g.TextMatrix(g.Row(), services::kNumberCol).isEmpty();
    g.SetEditable(typed ? grid::flexEDKbdMouse : grid::flexEDNone);
}

// --- editing -----------------------------------------------------------------------------------------

void Frm_CheckJL::writeCell(int row, const char* key, const QString& value) {
    grid::FlexGrid& g = *pages_->GridData();
    const int c = g.ColIndex(QString::fromLatin1(key));
    // A missing column, a heading row or a row past the end is ignored without a message. A
    // successful write raises CellChanged, so the range check follows from here without being
    // called.
    if (c >= 0 && row >= services::kFirstDataRow && row < g.Rows()) g.SetTextMatrix(row, c, value);
}

void Frm_CheckJL::GridData_CellChanged(int Row, int Col) {
    // The check's own writes do not run it again.
    if (checking_ || clearing_) return;
    // Heading rows, and rows written while a fill has mRecordShown down, are not checked.
    if (Row < services::kFirstDataRow || !mRecordShown) return;
    shell::Guarded(this, QStringLiteral("错误！"), [&] { rangeCheck(Row, Col); });
}

void Frm_CheckJL::rangeCheck(int row, int col) {
    grid::FlexGrid& g = *pages_->GridData();
    checking_ = true;
    Finally done{[this] { checking_ = false; }};
    // This mark is what resultsTyped looks for. Writing it raises CellChanged again, which
    // checking_ stops.
    g.SetTextMatrix(g.Row(), services::kMarkCol, QStringLiteral("-"));
    // A column missing from the grid gives a negative index, which no real column equals, so its
    // branch is never taken.
    auto column = [&](const char* key) { return g.ColIndex(QString::fromLatin1(key)); };
    CheckJLRules::Column changed = CheckJLRules::Column::Other;
    if (col == column("item_value"))
        changed = CheckJLRules::Column::Value;
    else if (col == column("check_YC"))
        changed = CheckJLRules::Column::Abnormal;
    else if (col == column("check_YC_h"))
        changed = CheckJLRules::Column::High;
    else if (col == column("check_YC_l"))
        changed = CheckJLRules::Column::Low;
    // While a value is being typed, the check gets the row as it was before the first keystroke.
    // Typing 12 changes the cell twice, to 1 and then to 12, and both checks receive the same
    // earlier cells. A value changed outside such an edit passes null.
    const bool edited = changed == CheckJLRules::Column::Value && valueEdit_ && valueEdit_->first == row;
    // A mark clicked ends the value's edit; a cell the check does not read (the row's edit mark) does not.
    if (!edited && changed != CheckJLRules::Column::Other) valueEdit_.reset();
    pages_->CheckRow(row, changed, edited ? &valueEdit_->second : nullptr);
}

// Copies the row's cells before a value is written and must therefore run ahead of writeCell.
// Further calls on the same row keep the first copy; another row replaces it. Heading rows open no
// edit.
void Frm_CheckJL::beginValueEdit() {
    const int row = pages_->GridData()->Row();
    if (row < services::kFirstDataRow || (valueEdit_ && valueEdit_->first == row)) return;
    valueEdit_.emplace(row, pages_->RowCells(row));
}

void Frm_CheckJL::AddItemValue(const QString& value, const QString& itemId) {
    CheckJLRules::AddItemValue(server(), value, itemId, shell::App().SysManId);
}

void Frm_CheckJL::mGrid_Setup_GridA_GridChildControlCell(grid::FlexGrid* ObjVsGrid, QString* ColType,
                                                         QString* ColName, QString* ColValue) {
    if (!ObjVsGrid || *ColType != u"P") return;
    // The editor is found by name: a P column named item_value asks for a child called
    // Cmb_item_value. A P column without such a child is left alone.
    auto* picker = findChild<Cmb_item_value*>(QStringLiteral("Cmb_") + *ColName);
    if (!picker) return;
    valueEdit_.reset();
    grid::FlexGrid& g = *ObjVsGrid;
    picker->setVisible(true);
    {
        // Placing the picker is no edit of the cell.
        const QSignalBlocker quiet(picker);
        // With its signals on, this would run Cmb_item_value_Change, which writes the cell and so
        // marks the row as typed, and merely entering a cell would later raise the question about
        // unsaved results.
        picker->SetText(*ColValue);
    }
    picker->SetSelStart(0);
    picker->SetSelLength(int(ColValue->size()));
    services::InGridEditor::PlaceOverCell(g, picker);
    picker->SetEditHeight(px(g.RowHeight(g.Row())));
    picker->raise();
    // Comes last, since a widget that is still hidden cannot take the focus.
    picker->Editor()->setFocus(Qt::OtherFocusReason);
}

// Puts the picker away. The edit ends with it, so the next one on the same row takes a new copy of
// the cells.
void Frm_CheckJL::mGrid_Setup_GridA_GridChildControlVisible() {
    valueEdit_.reset();
    Cmb_item_value_->CloseList();
    Cmb_item_value_->hide();
}

// Hides the two editors lying over this grid, in spite of the name; a name that finds no control
// is passed over.
void Frm_CheckJL::mGrid_Setup_GridB_GridChildControlVisible() {
    for (const char* name : {"Cmb_Check_Date_Bz", "Cmb_Check_Ask_Bz"})
        if (QWidget* w = Ctl(QString::fromLatin1(name))) w->hide();
}

void Frm_CheckJL::mClsGrid_Ask_status_GridChildControlVisible() {
    for (const char* name : {"Cmb_Check_Ask_Status", "Cmb_Ask_Status_Date"})
        if (QWidget* w = Ctl(QString::fromLatin1(name))) w->hide();
}

// Empty on a heading row or in a grid without the Item_Id column.
QString Frm_CheckJL::rowItem() const {
    grid::FlexGrid& g = *pages_->GridData();
    const int c = g.ColIndex(QStringLiteral("Item_Id"));
    if (c < 0 || g.Row() < services::kFirstDataRow) return {};
    return g.TextMatrix(g.Row(), c).trimmed();
}

// Narrows the picker's list to the current row's item and, when something is typed, to values
// matching it. Typing ab looks for AB in the name, the short code and the pinyin code.
void Frm_CheckJL::filterValues(const QString& typed) {
    db::Recordset& rs = *itemValues_;
    const QString item = rowItem();
    const db::Filter ofItem = db::Filter::equals(QStringLiteral("编码"), item);
    if (!typed.isEmpty()) {
        const QString t = typed.toUpper();
        // The item condition is repeated in each alternative, so that a match in one of the codes
        // cannot bring in a value of another item.
        rs.SetFilter((ofItem && db::Filter::contains(QStringLiteral("名称"), t)) ||
                     (ofItem && db::Filter::contains(QStringLiteral("简码"), t)) ||
                     (ofItem && db::Filter::contains(QStringLiteral("拼音码"), t)));
        if (rs.RecordCount() > 0) return;
    }
    // Reached with nothing typed or with no match. A free text thus leaves the item's values on
    // offer instead of an empty list.
    rs.SetFilter(ofItem);
}

void Frm_CheckJL::Cmb_item_value_Change() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        const QString t = Cmb_item_value_->Text().trimmed();
        // Before the write, so that the copy holds the cells as they were before this keystroke.
        beginValueEdit();
        writeCell(pages_->GridData()->Row(), "item_value", t);
        filterValues(t);
    });
}

// Opening the list drops the narrowing by the typed text, so a cell that already has a value still
// offers all values of its item.
void Frm_CheckJL::Cmb_item_value_DropDownOpen() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] { filterValues({}); });
}

// Unlike a keystroke, a picked value is written untrimmed and leaves the filter alone.
void Frm_CheckJL::Cmb_item_value_ValueTaken() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        beginValueEdit();
        writeCell(pages_->GridData()->Row(), "item_value", Cmb_item_value_->Text());
    });
}

void Frm_CheckJL::Cmb_item_value_FootClick(int column) {
    // Only the first column of the foot opens the dictionary of values.
    if (column != 0) return;
    // The main window's command keeps the right of its menu item; a window that cannot open is reported.
    if (auto* main = dynamic_cast<shell::Mdi_Main*>(Host()))
        shell::Guarded(this, QStringLiteral("错误！"),
                       [main] { main->InvokeMenu(QStringLiteral("med_dict_CheckItem_Value")); });
}

// Setting the key to 0 through the pointer consumes it; a key passed on keeps its code. PickerKey
// decides from the key, the shift state, the cursor's place in the text and whether the list is
// open.
void Frm_CheckJL::Cmb_item_value_KeyDown(int* key, int shift) {
    QLineEdit* e = Cmb_item_value_->Editor();
    switch (CheckJLRules::PickerKey(*key, shift != 0, e->cursorPosition(), int(e->text().size()),
                                    Cmb_item_value_->ListOpen())) {
    case CheckJLRules::KeyAction::Pass:
        return;
    case CheckJLRules::KeyAction::Drop:
        *key = 0;
        return;
    case CheckJLRules::KeyAction::OpenList:
        *key = 0;
        Cmb_item_value_->OpenList();
        return;
    case CheckJLRules::KeyAction::Next: {
        const bool enter = *key == Qt::Key_Return || *key == Qt::Key_Enter;
        // Set before the Tab is sent, because the focus moves during that call and the release of
        // Enter then goes to the grid, where eventFilter waits for it. The key is compared first,
        // as the next line clears it.
        pickerEnter_ = enter;
        *key = 0;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent returns only after the Tab has been handled, so nextResultRow can test at once
        // whether the focus has reached the grid. The Tab order set in buildHeader is what leads
        // it there.
        QCoreApplication::sendEvent(e, &tab);
        if (enter) nextResultRow();
        return;
    }
    }
}

// Opens the value cell of the first row that has an item number, so typing can begin without the
// mouse. Lines without an item are passed over, and a grid without a value column only gets the
// focus.
void Frm_CheckJL::enterFirstResult() {
    // Another page in front keeps its focus.
    if (pages_->currentIndex() != 0) return;
    grid::FlexGrid& g = *pages_->GridData();
    const int value = g.ColIndex(QStringLiteral("item_value"));
    for (int r = services::kFirstDataRow; value >= 0 && r < g.Rows(); ++r) {
        if (CellText(g, r, "Item_Id").isEmpty()) continue;
        pages_->Controller(0)->GridEditCellAt(r, value);
        return;
    }
    // No result line: the grid shows its first cell.
    g.setFocus(Qt::OtherFocusReason);
}

// Moves one row down after an Enter: from row 5 to row 6, in the same column. It stays put if the
// grid did not get the focus, on the last row, and before a line without an item.
void Frm_CheckJL::nextResultRow() {
    grid::FlexGrid& g = *pages_->GridData();
    if (!g.hasFocus()) return;
    const int next = g.Row() + 1;
    if (g.Row() < services::kFirstDataRow || next >= g.Rows()) return;
    // Scrolled into view first: the scroll writes the row if it was not written yet, and hides the
    // picker, which the move below opens again on the next row.
    g.ShowCell(next, g.Col());
    // Read only after ShowCell: a row not yet written would be empty here and pass for a line
    // without an item.
    if (CellText(g, next, "Item_Id").isEmpty()) return;
    g.SetRow(next);
}

// --- tabs and unload ---------------------------------------------------------------------------------

void Frm_CheckJL::tabSwitched(int index) {
    const int before = shownTab_;
    shownTab_ = index;
    // Only leaving the first page with an examinee loaded refreshes the list: going from page 0 to
    // 2 does, from 2 to 1 does not. shownTab_ is renewed ahead of this return, so the page left is
    // known at the next switch too.
    if (mOut_id.isEmpty() || before != 0) return;
    shell::Guarded(this, QStringLiteral("错误！"), [this] { pages_->Show_Zj_Check_Bz(server()); });
}

// Layouts go with the set-up transactions, whereas the handlers that write examination records
// hand the trap the server's.
void Frm_CheckJL::SaveGridLayouts() {
    // Each controller reports its own failure; the others are saved all the same.
    shell::Guarded(this, shell::Trap(QStringLiteral("保存设置失败！"), shell::SetupTransactions()),
                   [this] { pages_->SaveGrids(); });
}

} // namespace results
