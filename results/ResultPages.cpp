/*
 * Builds and fills a tab widget with three pages for one examinee: the item lines, the summary
 * with its advice, and the inquiry record. One class serves both an editing window and a read-only
 * viewer; options_.editing chooses the widgets, the item query and how tick cells are written. The
 * arrays hosts_, lists_ and controllers_ share one index: 0 for the item grid, 1 for GridDepStock,
 * 2 for Grid_Ask_Status. A load runs from ShowRecord through the queries to Base_Value, which
 * hands a recordset to a list, and the rows come back through RowHost to the writer of that grid.
 * SetUpGrids attaches the controllers and SaveGrids detaches them again.
 */
#include "results/ResultPages.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "results/CheckJLRules.h"
#include "results/CheckList.h"
#include "results/CheckSaveRules.h"
#include "services/Cls_Grid.h"
#include "services/Frm_GridSetup.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace results {

namespace {

using ui::px;

// The corner controls of the pages' grids: 360 × 360 twips side by side.
constexpr services::CornerPlace kCorner{.width = 360, .height = 360, .setupLeft = 360};

// A NULL field and an empty one both come out as empty text. Code that must tell them apart, such
// as CheckState and CheckYcStates, takes the QVariant instead.
QString text(const db::Recordset& rs, const char* field) {
    const QVariant v = rs.Value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Hands a ListGrid's rows to the filler the pages' current key names.
class ResultPages::RowHost : public services::ListGridHost {
public:
    // The pages are not owned and must outlive the host.
    RowHost(ResultPages* pages, QString key) : pages_(pages), key(std::move(key)) {}
    void GridRowShow(int row, db::Recordset& rs) override {
        // A key that matches none of the three leaves the row unfilled and raises no error.
        if (key == u"BrowseValue")
            pages_->GridRowShow(row, rs);
        else if (key == u"BrowseValue_dep")
            pages_->GridDepRowShow(row, rs);
        else if (key == u"BrowseValue_ask_status")
            pages_->GridAskStatusRowShow(row, rs);
    }
    // Left empty: the pages run their own queries and hand the opened recordset to the list.
    void DataOpen() override {}

private:
    ResultPages* pages_;

public:
    // Public because ResultPages::Base_Value changes it before a fill, which redirects the rows to
    // another writer without a new host.
    QString key;
};

ResultPages::ResultPages(const QString& layoutForm, QWidget* window, QWidget* parent, Options options)
    : QTabWidget(parent), layoutForm_(layoutForm), window_(window), options_(options) {
    // Comes before the builders, whose ControlFactory::Create calls ask for controls by class
    // name; textBox throws when such a call gives null.
    controls::TalmiroText::DllRegisterServer();
    setObjectName(QStringLiteral("ContCheckTab"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    tabBar()->setFont(f);
    // The builders create pageA_, pageB_ and pageC_, so they have to run before addTab. The order
    // of the addTab calls fixes the tab indexes 0, 1 and 2.
    buildItemPage();
    buildSummaryPage();
    buildInquiryPage();
    addTab(pageA_, QStringLiteral("  体检明细  "));
    addTab(pageB_, QStringLiteral("  体检总结与总检建议  "));
    addTab(pageC_, QStringLiteral("  问询记录  "));
    Shape1_ = new QFrame(this);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The border lies over the pages, since resizeEvent raises it; without this attribute it would
    // take the mouse clicks meant for them.
    Shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Releases the lists while the things they were given still exist: hosts_ is destroyed only after
// this body, and the grids, being child widgets, only in the base destructor.
ResultPages::~ResultPages() {
    for (auto& l : lists_)
        l.reset();
}

// --- building ----------------------------------------------------------------------------------------

void ResultPages::buildItemPage() {
    pageA_ = new QWidget(this);
    pageA_->setObjectName(QStringLiteral("ContTab_A"));
    GridData_ = new grid::FlexGrid(pageA_);
    GridData_->setObjectName(QStringLiteral("GridData"));
    // The list is given a raw pointer to this host, so the host is made first and has to live at
    // least as long as the list.
    hosts_[0] = std::make_unique<RowHost>(this, QStringLiteral("BrowseValue"));
    lists_[0] = std::make_unique<services::ListGrid>(GridData_, hosts_[0].get(), window_, layoutForm_,
                                                     QStringLiteral("GridData"));
    lists_[0]->CreateCornerControls(QStringLiteral("ChkFrozen"), QStringLiteral("CmdGridSetup"), kCorner);
    // The column dialog comes back to the empty numbered grid, not to the list.
    disconnect(lists_[0]->CmdGridSetup(), nullptr, lists_[0].get(), nullptr);
    // Takes the place of the list's own click handling, which the disconnect above removed; with
    // both connected, one click would be handled twice.
    connect(lists_[0]->CmdGridSetup(), &QToolButton::clicked, this, [this] { CmdGridSetup_Click(); });
    // While editing, the window fills on scrolling after its grid controller has hidden the editors.
    if (!options_.editing)
        connect(GridData_, &grid::FlexGrid::AfterScroll, lists_[0].get(),
                &services::ListGrid::GridData_AfterScroll);
    else
        buildItemPanel();
    // No layout manager is used, so the page's Resize events are what places the grid; eventFilter
    // answers them.
    pageA_->installEventFilter(this);
}

// Called only while editing. Elsewhere a null ContKsxj_ stands for "no panel", which eventFilter
// and ClearAll test before they touch its children.
void ResultPages::buildItemPanel() {
    using controls::ControlFactory;
    ContKsxj_ = new QWidget(pageA_);
    ContKsxj_->setObjectName(QStringLiteral("ContKsxj"));
    // The height given here is kept for good: eventFilter reads it back and changes only the
    // panel's place and width.
    ContKsxj_->resize(px(11000), px(2175));
    auto* frame = new QGroupBox(QStringLiteral("科室小结"), ContKsxj_);
    // The object names are used as keys: eventFilter finds ContKsxjA, TxtKsxjZdA and TxtKsxj by
    // them, and ClearAll finds TxtKsxj. Neither checks the result for null, so a name changed here
    // has to be changed there too.
    frame->setObjectName(QStringLiteral("ContKsxjA"));
    auto* cmdKsjl = new QPushButton(QStringLiteral("生成小结(&Z)"), frame);
    cmdKsjl->setObjectName(QStringLiteral("CmdKsjl"));
    cmdKsjl->setGeometry(px(120), px(240), px(1200), px(345));
    (new QLabel(QStringLiteral("诊断结论："), frame))->move(px(1440), px(300));
    auto* bz = ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), frame);
    bz->setObjectName(QStringLiteral("TxtCheckBz"));
    bz->setGeometry(px(2400), px(240), px(3000), px(315));
    auto* cmdBz = new QPushButton(QStringLiteral("加入(&W)"), frame);
    cmdBz->setObjectName(QStringLiteral("CmdCheckBz"));
    cmdBz->setGeometry(px(5500), px(240), px(975), px(345));
    cmdBz->setEnabled(false);
    auto* ksxj = new QTextEdit(frame);
    ksxj->setObjectName(QStringLiteral("TxtKsxj"));
    // Tab leaves a text for the next box, as in every other box of the window; a text takes no tabs.
    ksxj->setTabChangesFocus(true);
    ksxj->setGeometry(px(120), px(660), px(6000), px(1395));
    auto* zd = new QWidget(frame);
    zd->setObjectName(QStringLiteral("TxtKsxjZdA"));
    // The left edge of 0 is only a start: eventFilter moves this box to the right end of the panel
    // and lets TxtKsxj fill the room to its left.
    zd->setGeometry(0, px(180), px(3315), px(1875));
    (new QLabel(QStringLiteral("科室诊断疾病"), zd))->move(0, 0);
    ListCheckBz_ = new CheckList(zd);
    ListCheckBz_->setObjectName(QStringLiteral("ListCheckBz"));
    ListCheckBz_->setGeometry(0, px(240), px(3315), px(1635));
}

// Makes one box at a place given in twips, with a fixed height of 315. For a combo it returns
// null, so the member that stores the result stays null and setBoxText knows to look the control
// up by name.
controls::KXText* ResultPages::textBox(QWidget* parent, const QString& name, int x, int y, int w) {
    using controls::ControlFactory;
    // While editing, the lookup boxes are combos found by name.
    static const QStringList combos = {
        QStringLiteral("TxtCheck_Oper"),          QStringLiteral("Txt_Check_Value"),
        QStringLiteral("Cmb_Ask_oper"),           QStringLiteral("Txt_Other_Ys"),
        QStringLiteral("Txt_Other_Js"),           QStringLiteral("TxtCheckZjBz"),
        QStringLiteral("Cmb_Check_Ask_Hazardous")};
    const bool combo = options_.editing && combos.contains(name);
    QWidget* c = ControlFactory::Create(combo ? QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA")
                                              : QStringLiteral("TalmiroText.KXText"),
                                        parent);
    if (!c)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."),
                        QStringLiteral("ResultPages"));
    c->setObjectName(name);
    c->setGeometry(px(x), px(y), px(w), px(315));
    if (combo) return nullptr;
    // Only plain text boxes get here. In the viewer they are disabled, so they show a value but
    // take no input.
    c->setEnabled(options_.editing);
    return qobject_cast<controls::KXText*>(c);
}

// A null box means that the control is a combo of this name. If no such combo exists either, the
// value is dropped without an error.
void ResultPages::setBoxText(const QString& name, controls::KXText* box, const QVariant& value) {
    if (box)
        box->setText(value);
    else if (auto* c = findChild<controls::KXComboBoxGridA*>(name))
        c->setTextUnChange(value);
}

// other_ and HistoryBoxes() run in step: the same index means the same field in both. A number box
// has no kind, so its name is passed empty, which does no harm because its other_ entry is a real
// box.
void ResultPages::setHistoryBox(int index, const QVariant& value) {
    const char* kind = CheckSaveRules::HistoryBoxes().at(index).kind;
    setBoxText(kind ? QString::fromLatin1(kind) : QString(), other_.at(index), value);
}

void ResultPages::drawRules(QLabel* caption, int captionTop, const char* first, const char* second) {
    // Two rules from the caption across the list under it, 75 twips below the caption's top and 60 apart;
    // the caption hides them where it stands.
    QWidget* page = caption->parentWidget();
    // A caption at 1080 gives rules at 1155 and 1215 twips, both running from 180 to 3600.
    const int top = captionTop + 75;
    const char* names[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(page);
        line->setObjectName(QLatin1String(names[i]));
        line->setFrameStyle(QFrame::HLine | QFrame::Plain);
        line->setGeometry(px(180), px(top + 60 * i), px(3600 - 180), 1);
        // Puts the rule behind the caption. Together with the caption's filled background this
        // makes the text interrupt the rule instead of being struck through by it.
        line->lower();
    }
    caption->setAutoFillBackground(true);
}

void ResultPages::buildSummaryPage() {
    using controls::ControlFactory;
    pageB_ = new QWidget(this);
    pageB_->setObjectName(QStringLiteral("ContTab_B"));
    auto label = [&](QWidget* parent, const QString& caption, int x, int y) {
        auto* l = new QLabel(caption, parent);
        l->move(px(x), px(y));
        return l;
    };
    auto box = [&](QWidget* parent, const char* name, int x, int y, int w) {
        return textBox(parent, QString::fromLatin1(name), x, y, w);
    };
    label(pageB_, QStringLiteral("主检医生："), 180, 240);
    TxtCheck_Oper_ = box(pageB_, "TxtCheck_Oper", 1140, 180, 2475);
    label(pageB_, QStringLiteral("体检结论："), 180, 675);
    Txt_Check_Value_ = box(pageB_, "Txt_Check_Value", 1140, 600, 2475);
    QLabel* diagnoses = label(pageB_, QStringLiteral("诊断疾病："), 180, 1080);
    if (!options_.editing) drawRules(diagnoses, 1080, "Line3", "Line4");
    if (options_.editing) {
        box(pageB_, "TxtCheckZjBz", 1140, 1020, 1500);
        auto* add = new QPushButton(QStringLiteral("加入(&W)"), pageB_);
        add->setObjectName(QStringLiteral("CmdCheckBzZJ"));
        add->setGeometry(px(2700), px(1005), px(915), px(345));
        for (auto [name, caption, x] :
             {std::tuple{"CmdSczj", "生成总结(&Z)", 180}, {"CmdScjy", "生成建议(&H)", 1500}}) {
            // The captions are narrow literals with Chinese text and need fromUtf8; the names are
            // plain ASCII, for which fromLatin1 is enough.
            auto* b = new QPushButton(QString::fromUtf8(caption), pageB_);
            b->setObjectName(QString::fromLatin1(name));
            b->setGeometry(px(x), px(1380 + 2100), px(1200), px(345));
        }
    }
    ListCheckZjBz_ = new CheckList(pageB_, !options_.editing);
    ListCheckZjBz_->setObjectName(QStringLiteral("ListCheckZjBz"));
    ListCheckZjBz_->setGeometry(px(180), px(1380), px(3435), px(2000));
    // Takes the address of the member that is to hold the edit, so one helper can set both
    // TxtCheck_ZJ_ and TxtCheck_JY_. The edit gets no geometry here, because layoutSummary places
    // it inside its frame.
    auto frame = [&](const char* name, const QString& caption, QTextEdit** edit, const char* editName) {
        auto* g = new QGroupBox(caption, pageB_);
        g->setObjectName(QString::fromLatin1(name));
        *edit = new QTextEdit(g);
        (*edit)->setObjectName(QString::fromLatin1(editName));
        (*edit)->setTabChangesFocus(true);
        (*edit)->setReadOnly(!options_.editing);
        return g;
    };
    FrmCheck_ZJ_ = frame("FrmCheck_ZJ", QStringLiteral("体检总结"), &TxtCheck_ZJ_, "TxtCheck_ZJ");
    FrmCheck_JY_ = frame("FrmCheck_JY", QStringLiteral("总检建议"), &TxtCheck_JY_, "TxtCheck_JY");
    // Of these two geometries only the left and top of FrmCheck_ZJ_ last: layoutSummary reads them
    // back and works out everything else from the page size.
    FrmCheck_ZJ_->setGeometry(px(3780), px(60), px(7275), px(2295));
    FrmCheck_JY_->setGeometry(px(3780), px(2400), px(7275), px(2295));
    pageB_->installEventFilter(this);
}

void ResultPages::buildInquiryPage() {
    using controls::ControlFactory;
    pageC_ = new QWidget(this);
    pageC_->setObjectName(QStringLiteral("ContTab_C"));
    auto box = [&](QWidget* parent, const QString& name, int x, int y, int w) {
        return textBox(parent, name, x, y, w);
    };
    (new QLabel(QStringLiteral("问询医生："), pageC_))->move(px(180), px(240));
    Cmb_Ask_oper_ = box(pageC_, QStringLiteral("Cmb_Ask_oper"), 1140, 180, 2475);
    auto* hazards = new QLabel(QStringLiteral("职业危害因素："), pageC_);
    hazards->move(px(180), px(660));
    if (!options_.editing) drawRules(hazards, 660, "Line5", "Line6");
    if (options_.editing) {
        box(pageC_, QStringLiteral("Cmb_Check_Ask_Hazardous"), 1440, 600, 1300);
        auto* add = new QPushButton(QStringLiteral("加入(&W)"), pageC_);
        add->setObjectName(QStringLiteral("Cmd_Check_Ask_Hazardous"));
        add->setGeometry(px(2820), px(585), px(795), px(345));
    }
    List_ask_hazardous_ = new CheckList(pageC_, !options_.editing);
    List_ask_hazardous_->setObjectName(QStringLiteral("List_ask_hazardous"));
    List_ask_hazardous_->setGeometry(px(180), px(1020), px(3435), px(2000));

    auto* jw = new QGroupBox(QStringLiteral("即往史"), pageC_);
    jw->setObjectName(QStringLiteral("FrmCheck_JW"));
    jw->setGeometry(px(3720), px(60), px(7000), px(1035));
    FrmCheck_JW_ = jw;
    TxtCheck_JW_ = new QTextEdit(jw);
    TxtCheck_JW_->setObjectName(QStringLiteral("TxtCheck_JW"));
    TxtCheck_JW_->setTabChangesFocus(true);
    TxtCheck_JW_->setReadOnly(!options_.editing);
    TxtCheck_JW_->setGeometry(px(120), px(300), px(6800), px(615));

    auto* other = new QGroupBox(QStringLiteral("月经史/生育史/烟酒史:"), pageC_);
    other->setObjectName(QStringLiteral("FrmCheck_Other"));
    other->setGeometry(px(3720), px(1140), px(10000), px(1575));
    FrmCheck_Other_ = other;
    // One box of the history frame. An empty label draws none, and the box then stands directly at
    // the running x.
    struct Field {
        const char* label;
        QString name;
        int width;
        int length = 0; // a number box's longest text; 0 for the kind combos
    };
    // The table sets both the lines on the screen and the order of other_: 4 + 5 + 6 = 15 boxes,
    // so index 4 is Txt_Other_Sy0 and index 9 is Txt_Other_Ys. That order has to match
    // HistoryBoxes(), or values land in the wrong boxes.
    const QList<std::pair<const char*, QList<Field>>> lines = {
        {"月经史：",
         {{"初潮年龄：", QStringLiteral("Txt_Other_Yj0"), 555, 4},
          {"经期：", QStringLiteral("Txt_Other_Yj1"), 555, 4},
          {"周期：", QStringLiteral("Txt_Other_Yj2"), 555, 4},
          {"停经年龄：", QStringLiteral("Txt_Other_Yj3"), 555, 4}}},
        {"生育史：",
         {{"现有子女：", QStringLiteral("Txt_Other_Sy0"), 555, 4},
          {"流产：", QStringLiteral("Txt_Other_Sy1"), 555, 4},
          {"早产：", QStringLiteral("Txt_Other_Sy2"), 555, 4},
          {"死产：", QStringLiteral("Txt_Other_Sy3"), 555, 4},
          {"异常胎：", QStringLiteral("Txt_Other_Sy4"), 555, 4}}},
        // The drinking history follows the smoking history on its line.
        {"烟史：",
         {{"", QStringLiteral("Txt_Other_Ys"), 1515},
          {"支/天：", QStringLiteral("Txt_Other_Ys_D"), 555, 3},
          {"支/年：", QStringLiteral("Txt_Other_Ys_Y"), 555, 6},
          {"酒史：", QStringLiteral("Txt_Other_Js"), 1515},
          {"两/天：", QStringLiteral("Txt_Other_Js_D"), 555, 3},
          {"两/年：", QStringLiteral("Txt_Other_Js_Y"), 555, 6}}},
    };
    int top = 300;
    // The three lines stand at 300, 720 and 1140 twips.
    for (const auto& [lineLabel, fields] : lines) {
        (new QLabel(QString::fromUtf8(lineLabel), other))->move(px(480), px(top + 60));
        // The running left edge in twips. With a label 900 wide the first box stands at 1300 + 900
        // + 60 = 2260, and the next label begins at 2260 + 555 + 120 = 2935.
        int x = 1300;
        for (const Field& f : fields) {
            // Empty only for the smoking kind, whose line label already stands right before it.
            if (*f.label) {
                auto* l = new QLabel(QString::fromUtf8(f.label), other);
                l->move(px(x), px(top + 60));
                // Each label as wide as its text, so the long line stays within the frame.
                x += int(ui::PixelsToTwips(l->sizeHint().width())) + 60;
            }
            controls::KXText* b = box(other, f.name, x, top, f.width);
            if (b && f.length > 0) {
                // Numbers only while editing: an empty box reads as "0" there; the viewer shows what is
                // stored.
                b->setMaxLength(f.length);
                b->setNumber(options_.editing);
            }
            // Appended even when null, as the two kind combos are while editing; leaving them out
            // would shift the later indexes against the history table.
            other_ << b;
            x += f.width + 120;
        }
        top += 420;
    }

    // Makes the grid, host and list of one slot. The returned grid belongs to pageC_, while the
    // host and list are owned by the arrays.
    auto smallGrid = [&](int index, const char* name, const char* key, const char* chk, const char* cmd) {
        auto* g = new grid::FlexGrid(pageC_);
        g->setObjectName(QString::fromLatin1(name));
        hosts_[index] = std::make_unique<RowHost>(this, QString::fromLatin1(key));
        lists_[index] = std::make_unique<services::ListGrid>(g, hosts_[index].get(), window_, layoutForm_,
                                                             QString::fromLatin1(name));
        if (options_.editing) {
            // Working corner controls, each for its own grid.
            lists_[index]->CreateCornerControls(QString::fromLatin1(chk), QString::fromLatin1(cmd), kCorner);
            disconnect(lists_[index]->CmdGridSetup(), nullptr, lists_[index].get(), nullptr);
            // The index is captured by value, since the click comes long after this helper has
            // returned.
            connect(lists_[index]->CmdGridSetup(), &QToolButton::clicked, this,
                    [this, index] { GridSetup_Click(index); });
            return g;
        }
        // Their corner controls carry the pictures and tips only.
        services::MakeCornerControls(g, QString::fromLatin1(chk), QString::fromLatin1(cmd), kCorner);
        return g;
    };
    // The slot is given by number and not by the order of creation: this grid is made first but
    // sits in slot 2, as SetUpGrids and fillAskGrid expect.
    Grid_Ask_Status_ =
        smallGrid(2, "Grid_Ask_Status", "BrowseValue_ask_status", "ChkFrozenC", "CmdGridSetupC");
    GridDepStock_ = smallGrid(1, "GridDepStock", "BrowseValue_dep", "ChkFrozenA", "CmdGridSetupA");
    Grid_Ask_Status_->setGeometry(px(3720), px(2760), px(7000), px(1680));
    GridDepStock_->setGeometry(px(3720), px(4500), px(7000), px(1500));
    pageC_->installEventFilter(this);
}

// --- layout ------------------------------------------------------------------------------------------

void ResultPages::resizeEvent(QResizeEvent* event) {
    // The base class goes first, because it lays out the tab bar and the pages whose sizes are
    // read below.
    QTabWidget::resizeEvent(event);
    const int strip = tabBar()->height() + px(30);
    Shape1_->setGeometry(0, strip, width(), std::max(0, height() - strip));
    Shape1_->raise();
    // Both pages are laid out here as well as in eventFilter, since a page that is not the current
    // one may get its new size only later.
    layoutSummary();
    layoutInquiry();
}

// Reacts to the pages' Resize events and then passes each event on to the base class, so the pages
// still handle it themselves.
bool ResultPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == pageA_ && ContKsxj_) {
            // The department panel keeps its height under the grid.
            const int w = pageA_->width(), h = pageA_->height();
            // At 15 twips to the pixel the panel is 145 pixels high: on a page of 600 it starts at
            // 455, and the grid above gets 600 - 145 - 8 = 447. The lower bounds keep sizes from
            // going negative on a very short page.
            ContKsxj_->setGeometry(0, std::max(0, h - ContKsxj_->height()), w, ContKsxj_->height());
            GridData_->setGeometry(0, 0, w, std::max(px(600), h - ContKsxj_->height() - px(120)));
            auto* frame = ContKsxj_->findChild<QWidget*>(QStringLiteral("ContKsxjA"));
            auto* zd = ContKsxj_->findChild<QWidget*>(QStringLiteral("TxtKsxjZdA"));
            auto* ksxj = ContKsxj_->findChild<QWidget*>(QStringLiteral("TxtKsxj"));
            frame->setGeometry(0, 0, w, ContKsxj_->height());
            zd->move(std::max(0, w - zd->width() - px(60)), zd->y());
            // The text takes the width between its own left edge and the diagnosis box, less a
            // gap, but never less than 600 twips.
            ksxj->resize(std::max(px(600), w - zd->width() - ksxj->x() - px(120)), ksxj->height());
        } else if (watched == pageA_)
            GridData_->setGeometry(0, 0, pageA_->width(), pageA_->height());
        else if (watched == pageB_)
            layoutSummary();
        else if (watched == pageC_)
            layoutInquiry();
    }
    return QTabWidget::eventFilter(watched, event);
}

void ResultPages::layoutSummary() {
    const int w = pageB_->width(), h = pageB_->height();
    const QRect zj = FrmCheck_ZJ_->geometry();
    // Splits the height below the top margin between the two frames. At 15 twips to the pixel, a
    // page of 500 with the top at 4 gives (500 - 4) / 2 - 4 = 244 for the upper frame. The lower
    // one then starts at 4 + 244 + 8 = 256 with a height of 240, which leaves 4 pixels at the
    // bottom.
    const int zjHeight = std::max(px(600), (h - zj.top()) / 2 - px(60));
    FrmCheck_ZJ_->setGeometry(zj.left(), zj.top(), std::max(px(600), w - zj.left() - px(60)), zjHeight);
    const int jyTop = zj.top() + zjHeight + px(120);
    FrmCheck_JY_->setGeometry(zj.left(), jyTop, FrmCheck_ZJ_->width(),
                              std::max(px(600), h - zjHeight - zj.top() - px(180)));
    for (auto [frame, edit] : {std::pair{FrmCheck_ZJ_, TxtCheck_ZJ_}, std::pair{FrmCheck_JY_, TxtCheck_JY_}})
        edit->setGeometry(px(120), px(240), std::max(0, frame->width() - px(240)),
                          std::max(0, frame->height() - px(240) - px(60)));
    // Left, top and width stay as built; only the height follows the page, down to a least height
    // of 300 twips.
    const QRect list = ListCheckZjBz_->geometry();
    ListCheckZjBz_->setGeometry(list.left(), list.top(), list.width(),
                                std::max(px(300), h - list.top() - px(60)));
}

void ResultPages::layoutInquiry() {
    const int w = pageC_->width(), h = pageC_->height();
    // The cast gives the pointers one common type, which a braced list in a range-based for needs.
    // These three widgets follow the page in width and keep their height.
    for (QWidget* c : {FrmCheck_JW_, FrmCheck_Other_, static_cast<QWidget*>(Grid_Ask_Status_)})
        c->resize(std::max(px(600), w - c->x() - px(60)), c->height());
    TxtCheck_JW_->resize(std::max(0, FrmCheck_JW_->width() - TxtCheck_JW_->x() - px(60)),
                         TxtCheck_JW_->height());
    // The lowest widget on the right side, so it alone there takes up the remaining height too.
    GridDepStock_->resize(std::max(px(600), w - GridDepStock_->x() - px(60)),
                          std::max(px(600), h - GridDepStock_->y() - px(60)));
    const QRect list = List_ask_hazardous_->geometry();
    List_ask_hazardous_->setGeometry(list.left(), list.top(), list.width(),
                                     std::max(px(300), h - list.top() - px(60)));
}

// --- grids -------------------------------------------------------------------------------------------

void ResultPages::SetUpGrids() {
    // In slot order. These names select the stored column layout of each grid.
    const char* names[] = {"GridData", "GridDepStock", "Grid_Ask_Status"};
    for (int i = 0; i < 3; ++i) {
        // A slot that already has its controller is skipped, so a second call neither leaks the
        // first one nor reads the layout again.
        if (controllers_[i]) continue;
        controllers_[i] = new services::Cls_Grid(this);
        controllers_[i]->SetObjVsGrid(lists_[i]->Grid());
        controllers_[i]->SetHeadDataDns(services::LayoutQuery(layoutForm_, QString::fromLatin1(names[i])));
        lists_[i]->SetController(controllers_[i]);
        // Comes after the grid and the layout query have been set, as the controller shows the
        // columns of the one on the other.
        controllers_[i]->GridColShow();
        if (i == 1 && options_.editing) controllers_[i]->GridRowAdd();
    }
    controllers_[2]->GridRowAdd();
    if (options_.editing) {
        // 25 rows numbered in "rid" until an examinee's rows come.
        grid::FlexGrid& g = *GridData_;
        // Keeps the grid's signals from reaching any handler while the placeholder rows are made.
        const QSignalBlocker quiet(g);
        g.SetRows(25);
        const int rid = g.ColIndex(QStringLiteral("rid"));
        // Row r is numbered r - 2, so the last row, 24, shows 22. If the layout has no rid column
        // the index is negative and the loop does not run.
        for (int r = services::kFirstDataRow; rid >= 0 && r < 25; ++r)
            g.SetTextMatrix(r, rid, QString::number(r - 2));
    }
}

void ResultPages::SaveGrids() {
    for (int i = 0; i < 3; ++i) {
        if (!controllers_[i]) continue;
        controllers_[i]->GridColSave();
        // The list lets go of the controller before it is deleted, so it is never left with a
        // dangling pointer. The exchange empties the slot, which lets SetUpGrids fill it again.
        lists_[i]->SetController(nullptr);
        delete std::exchange(controllers_[i], nullptr);
    }
}

// Finds the slot by the grid pointer and ignores a grid that is not one of the three. For the item
// grid the recordset has to outlive this call, because later rows are read on scrolling; that is
// why LoadCheckLedger keeps it in items_ while the inquiry loaders can use a local one.
void ResultPages::Base_Value(grid::FlexGrid* grid, db::Recordset* rs, const QString& key) {
    for (int i = 0; i < 3; ++i) {
        if (lists_[i]->Grid() != grid) continue;
        // Set before the fill, because RowHost reads it for every row it passes on.
        hosts_[i]->key = key;
        // The item grid fills its first rows now and the rest on scrolling; the small grids whole.
        if (i == 0)
            lists_[i]->Base_Value(rs, false);
        else
            lists_[i]->BaseAll_Value(rs, false, false);
        return;
    }
}

void ResultPages::CmdGridSetup_Click() {
    GridSetup_Click(0);
}

// Shows the column dialog for one grid, applies the layout and leaves the grid with blank numbered
// rows. The rows shown before are gone afterwards, so a caller that wants them has to fill the
// grid again.
void ResultPages::GridSetup_Click(int index) {
    static const char* keys[] = {"GridData", "GridDepStock", "Grid_ask_status"};
    services::ListGrid& list = *lists_[size_t(index)];
    // A layout that cannot be read is reported as the lists' column dialog reports it.
    shell::Guarded(window_, QStringLiteral("显示错误！"), [&] {
        services::Frm_GridSetup::ShowFor(window_, layoutForm_, QString::fromLatin1(keys[index]),
                                         list.CnASysSetup());
        // With a controller attached the columns are shown through it. The list does it itself
        // only when there is none, as before SetUpGrids or after SaveGrids.
        if (controllers_[size_t(index)])
            controllers_[size_t(index)]->GridColShow();
        else
            list.GridColShow();
        grid::FlexGrid& g = *list.Grid();
        // Growing the grid may scroll it: no item row comes back by the scroll fill.
        const QSignalBlocker quiet(g);
        // Cutting the grid down to its heading rows first discards the old contents; going
        // straight to 25 would keep the rows that fit.
        g.SetRows(services::kFirstDataRow);
        g.SetRows(25);
        const int rid = g.ColIndex(QStringLiteral("rid"));
        // Leaves only the guarded lambda; the rows then simply stay without numbers.
        if (rid < 0) return;
        for (int r = services::kFirstDataRow; r < 25; ++r)
            g.SetTextMatrix(r, rid, QString::number(r - 2));
    });
}

// Splits one stored code into the ticks of check_YC, check_YC_h and check_YC_l: "2" gives 1, 1, 0
// (abnormal and high) and "3" gives 1, 0, 1 (abnormal and low). NULL and any other text give
// nullopt, which is not the same as "0", the code for no mark. The text is compared as it is, so "
// 1" counts as unknown.
std::optional<std::array<int, 3>> ResultPages::CheckYcStates(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const QString v = value.toString();
    if (v == u"0") return std::array{0, 0, 0};
    if (v == u"1") return std::array{1, 0, 0};
    if (v == u"2") return std::array{1, 1, 0};
    if (v == u"3") return std::array{1, 0, 1};
    return std::nullopt;
}

// Accepts whole numbers from 0 to 2, with spaces around them allowed: " 1 " gives 1, while "3",
// "1.0", "x" and NULL give nullopt. Callers then leave the cell as it is.
std::optional<int> ResultPages::CheckState(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 2) return std::nullopt;
    return n;
}

void ResultPages::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *GridData_;
    // Columns come from a layout the user can change, so a key may be missing; its index is then
    // negative and the field is skipped. The check helper below follows the same rule.
    auto put = [&](const char* key, const char* field) {
        const int c = g.ColIndex(QString::fromLatin1(key));
        if (c >= 0) g.SetTextMatrix(row, c, text(rs, field));
    };
    auto check = [&](const char* key, int state) {
        const int c = g.ColIndex(QString::fromLatin1(key));
        if (c >= 0) g.SetCell(grid::flexcpChecked, row, c, state);
    };
    g.SetTextMatrix(row, services::kMarkCol, QString());
    g.SetTextMatrix(row, services::kNumberCol, QString::number(row - 2));
    put("userid", "UserId");
    put("Item_Id", "item_id");
    put("Item_Name", "item_name");
    put("item_spec", "item_spec");
    put("Item_Type_id", "item_type_id");
    put("Item_Type", "item_type");
    put("retail_unit", "retail_unit");
    if (options_.editing) {
        // The value a doctor works on: the saved one once done, else what a device delivered.
        const int c = g.ColIndex(QStringLiteral("item_value"));
        if (c >= 0)
            g.SetTextMatrix(row, c,
                            CheckJLRules::ShownValue(rs.Value(QStringLiteral("check_flag")),
                                                     rs.Value(QStringLiteral("D_item_value")),
                                                     rs.Value(QStringLiteral("item_value")),
                                                     rs.Value(QStringLiteral("item_spec"))));
        put("value_memo", "value_memo");
        // An empty box (2), never none (0): a cell without a box takes no click.
        check("check_flag", text(rs, "check_flag") == u"1" ? 1 : 2);
    } else {
        // The stored result, never a device value.
        put("item_value", "item_value");
        put("value_memo", "value_memo");
    }
    if (const auto s = CheckState(rs.Value(QStringLiteral("check_flag"))); s && !options_.editing)
        check("check_flag", *s);
    const char* marks[] = {"check_YC", "check_YC_h", "check_YC_l"};
    if (const auto s = CheckYcStates(rs.Value(QStringLiteral("check_YC")))) {
        // The states are in the order of marks. While editing, a 0 is turned into an empty box:
        // code "2" writes 1, 1, 2 there and 1, 1, 0 in the viewer.
        for (int i = 0; i < 3; ++i)
            check(marks[i], options_.editing && (*s)[i] == 0 ? 2 : (*s)[i]);
    } else if (options_.editing) {
        // An unknown mark leaves the ticks alone; a row still without boxes gets empty ones.
        for (const char* key : marks) {
            const int c = g.ColIndex(QString::fromLatin1(key));
            if (c >= 0 && g.Cell(grid::flexcpChecked, row, c).toInt() == 0)
                g.SetCell(grid::flexcpChecked, row, c, 2);
        }
    }
    // The limits have to be in the cells before the CheckRow call below, because it reads the
    // value, limits and ticks back from the grid and not from the recordset.
    put("value_max", "value_max");
    put("value_min", "value_min");
    put("max_info", "max_info");
    put("min_info", "min_info");
    // A device value proposed for a row not yet done is marked as the same value typed would be, so that
    // ticking the row done never stores an abnormal reading as normal.
    if (options_.editing && text(rs, "check_flag") != u"1" && !text(rs, "D_item_value").isEmpty())
        CheckRow(row, CheckJLRules::Column::Proposed);
}

// A column missing from the layout reads as empty text, the same as an empty cell.
QString CellText(const grid::FlexGrid& g, int row, const char* key) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g.TextMatrix(row, c);
}

// A missing column reads as 0, the state of a cell without a box.
int CellState(const grid::FlexGrid& g, int row, const char* key) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c < 0 ? 0 : g.Cell(grid::flexcpChecked, row, c).toInt();
}

// Takes a copy of what the grid shows now, including anything typed since the load. Later writes
// to the grid do not change the copy.
CheckJLRules::RowCells ResultPages::RowCells(int row) const {
    const grid::FlexGrid& g = *GridData_;
    auto cell = [&](const char* key) { return CellText(g, row, key); };
    auto state = [&](const char* key) { return CellState(g, row, key); };
    CheckJLRules::RowCells cells;
    cells.value = cell("item_value");
    cells.valueMax = cell("value_max");
    cells.valueMin = cell("value_min");
    cells.maxInfo = cell("max_info");
    cells.minInfo = cell("min_info");
    cells.memo = cell("value_memo");
    cells.abnormal = state("check_YC");
    cells.high = state("check_YC_h");
    cells.low = state("check_YC_l");
    cells.done = state("check_flag");
    return cells;
}

// Runs the range check on one row and writes back only the cells it decides on. Without before,
// the row is judged as it stands; with before, the caller passes the cells as they were before the
// value changed, and the marks are worked out from those.
void ResultPages::CheckRow(int row, CheckJLRules::Column changed, const CheckJLRules::RowCells* before) {
    grid::FlexGrid& g = *GridData_;
    auto column = [&](const char* key) { return g.ColIndex(QString::fromLatin1(key)); };
    const CheckJLRules::RowCells now = RowCells(row);
    CheckJLRules::RowWrites w;
    if (before) {
        // Only the new value is put into the old cells, so ticks and a memo that came from a value
        // in between have no say in the result.
        CheckJLRules::RowCells cells = *before;
        cells.value = now.value;
        w = CheckJLRules::RangeCheck(cells, changed);
        // What the check leaves is taken back to the row as it stood before the value changed.
        const auto back = [](auto& write, const auto& was, const auto& is) {
            // Example: the high box was empty (2) before and is ticked (1) now. If the check says
            // nothing about it, the write becomes 2 and clears the tick; a state the check did
            // decide is kept.
            if (!write && is != was) write = was;
        };
        back(w.abnormal, before->abnormal, now.abnormal);
        back(w.high, before->high, now.high);
        back(w.low, before->low, now.low);
        back(w.done, before->done, now.done);
        back(w.memo, before->memo, now.memo);
    } else {
        w = CheckJLRules::RangeCheck(now, changed);
    }
    // An unset state leaves the cell untouched, which is different from a state of 0: that one is
    // written as an empty box.
    auto tick = [&](const char* key, const std::optional<int>& s) {
        const int c = column(key);
        // Cleared is an empty box (2), which a click can tick again.
        if (s && c >= 0) g.SetCell(grid::flexcpChecked, row, c, *s == 1 ? 1 : 2);
    };
    tick("check_YC_h", w.high);
    tick("check_YC_l", w.low);
    tick("check_YC", w.abnormal);
    tick("check_flag", w.done);
    // An unset memo leaves the cell alone, while one that is set but empty clears it.
    if (const int c = column("value_memo"); w.memo && c >= 0) g.SetTextMatrix(row, c, *w.memo);
}

namespace {

// An inquiry grid row begun: its mark emptied and its number written; the writer puts a field into the
// cell of a key the grid has.
std::function<void(const char*, const char*)> inquiryRow(grid::FlexGrid& g, int row, db::Recordset& rs) {
    g.SetTextMatrix(row, services::kMarkCol, QString());
    g.SetTextMatrix(row, services::kNumberCol, QString::number(row - 2));
    // The writer holds references to the grid and the recordset, so it must not be kept beyond the
    // call that fills the row. The row number is copied.
    return [&g, row, &rs](const char* key, const char* field) {
        const int c = g.ColIndex(QString::fromLatin1(key));
        if (c >= 0) g.SetTextMatrix(row, c, text(rs, field));
    };
}

} // namespace

void ResultPages::GridDepRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *GridDepStock_;
    const auto put = inquiryRow(g, row, rs);
    put("sysid", "sysid");
    put("Item_Id", "Item_Id");
    // Column keys and field names differ here: Check_Ask_Bz shows Item_Name, and Check_Date_bz
    // below shows Check_Date.
    put("Check_Ask_Bz", "Item_Name");
    put("Check_Unit", "Check_Unit");
    put("Check_Date_bz", "Check_Date");
    const int c = g.ColIndex(QStringLiteral("check_QY"));
    if (options_.editing) {
        // Ticked for 1, else an empty box a click can tick.
        if (c >= 0)
            g.SetCell(grid::flexcpChecked, row, c,
                      rs.Value(QStringLiteral("check_QY")).toDouble() == 1 ? 1 : 2);
    } else if (const auto s = CheckState(rs.Value(QStringLiteral("check_QY"))); s && c >= 0)
        g.SetCell(grid::flexcpChecked, row, c, *s);
}

// This grid has no tick column, so editing and viewing fill it alike.
void ResultPages::GridAskStatusRowShow(int row, db::Recordset& rs) {
    const auto put = inquiryRow(*Grid_Ask_Status_, row, rs);
    put("sysid", "sysid");
    put("Item_Id", "Item_Id");
    put("Check_Ask_Status", "Item_Name");
    put("Remarks", "Remarks");
    put("Ask_Status_Date", "Status_Date");
}

// --- loading -----------------------------------------------------------------------------------------

void ResultPages::ClearAll() {
    // The loaders read these ids, so they are emptied along with the pages; otherwise they would
    // still name the last examinee.
    outId_.clear();
    checkId_.clear();
    for (QTextEdit* e : {TxtCheck_ZJ_, TxtCheck_JY_, TxtCheck_JW_})
        e->clear();
    setBoxText(QStringLiteral("Cmb_Ask_oper"), Cmb_Ask_oper_, QVariant());
    setBoxText(QStringLiteral("Txt_Check_Value"), Txt_Check_Value_, QVariant());
    setBoxText(QStringLiteral("TxtCheck_Oper"), TxtCheck_Oper_, QVariant());
    // Goes through setHistoryBox because the kind entries of other_ are null while editing and
    // have to be found by name.
    for (int i = 0; i < other_.size(); ++i)
        setHistoryBox(i, QVariant());
    // These combos hold a chosen code besides their text, and the code has to be cleared
    // separately. In the viewer the lookup finds no combo and the loop does nothing.
    for (const char* kind : {"Txt_Other_Ys", "Txt_Other_Js"})
        if (auto* c = findChild<controls::KXComboBoxGridA*>(QString::fromLatin1(kind))) c->setValueIndex({});
    if (ContKsxj_) {
        ContKsxj_->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"))->clear();
        ListCheckBz_->Clear();
    }
    ListCheckZjBz_->Clear();
    List_ask_hazardous_->Clear();
    for (int i = 0; i < 3; ++i) {
        grid::FlexGrid& g = *lists_[i]->Grid();
        // Shrinking to the heading rows drops the contents, and growing to 10 afterwards leaves
        // blank rows.
        g.SetRows(services::kFirstDataRow);
        g.SetRows(10);
    }
    items_.reset();
}

void ResultPages::ShowRecord(db::Connection& cn, const db::Recordset& header) {
    // The ids come first: the loaders called below take their query parameters from them.
    checkId_ = text(header, "Check_id");
    outId_ = text(header, "out_id").trimmed();
    TxtCheck_ZJ_->setPlainText(text(header, "Check_ZJ"));
    TxtCheck_JY_->setPlainText(text(header, "Check_jy"));
    setBoxText(QStringLiteral("Cmb_Ask_oper"), Cmb_Ask_oper_, text(header, "Ask_oper"));
    setBoxText(QStringLiteral("Txt_Check_Value"), Txt_Check_Value_, text(header, "CheckValue_Caption"));
    setBoxText(QStringLiteral("TxtCheck_Oper"), TxtCheck_Oper_, text(header, "Check_oper"));
    // Check_JY1 belongs to the 即往史 box, while Check_jy above is the advice on the summary page.
    // The two names are easily confused.
    TxtCheck_JW_->setPlainText(text(header, "Check_JY1"));
    LoadCheckLedger(cn);
    LoadAskBz(cn, outId_, checkId_);
    LoadAskStatus(cn, outId_, checkId_);
    Show_Zj_Check_Bz(cn);
    Show_ask_hazardous(cn);
    Show_ask_other(cn);
}

// While editing it only opens the recordset; in the viewer it also fills the item grid. Both
// queries select by out_id without Check_id, unlike those of the inquiry page.
void ResultPages::LoadCheckLedger(db::Connection& cn) {
    ui::WaitCursor wait;
    // The columns are shared by both queries. The trailing space separates the view name from the
    // WHERE that is appended.
    const QString lines =
        QStringLiteral("SELECT UserId, out_id, Check_id, item_id, item_value, value_memo, item_valueA, "
                       "check_flag, check_YC, class_id, item_office, User_id, item_name, custom_id, py, "
                       "item_spec, item_type_id, item_type, retail_unit, value_max, value_min, max_info, "
                       "min_info, small_unit, D_item_value, D_item_valueA "
                       "FROM fz_ch_view_CheckTable_Ledger_Device ");
    if (options_.editing) {
        // The lines of items in use, in item order; the department choice filters and fills them.
        items_ = db::Recordset::Opened(
            cn,
            lines + QStringLiteral("WHERE LOG_OUT = ? AND out_id = ? "
                                   "ORDER BY out_id, class_id, item_type_id, item_id, UserId"),
            {QStringLiteral("1"), outId_});
        // Leaves the item grid untouched; the rows wait in items_.
        return;
    }
    // Every line of the order whatever the item's in-use flag; the row key gives one order on both engines.
    items_ = db::Recordset::Opened(cn, lines + QStringLiteral("WHERE out_id = ? ORDER BY UserId"), {outId_});
    Base_Value(GridData_, items_.get(), QStringLiteral("BrowseValue"));
}

// Selects by the ids passed in and not by outId_ and checkId_, so a caller can show the rows of a
// different record.
void ResultPages::LoadAskBz(db::Connection& cn, const QString& outId, const QString& checkId) {
    ui::WaitCursor wait;
    auto rs = db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT SysId, out_id, Check_id, item_id, item_name, Check_Date, Check_Unit, "
                       "check_QY FROM fz_ch_checktable_ask_bz_ledger "
                       "WHERE out_id = ? AND Check_id = ? AND log_out = 0 ORDER BY SysId"),
        {outId, checkId});
    // Comes before the fill and rewinds the recordset when done, so fillAskGrid starts at the
    // first row again.
    readAsk(*rs, true);
    fillAskGrid(1, rs.get(), QStringLiteral("BrowseValue_dep"));
}

// The counterpart of LoadAskBz for slot 2; its rows pass through the same readAsk and fillAskGrid.
void ResultPages::LoadAskStatus(db::Connection& cn, const QString& outId, const QString& checkId) {
    ui::WaitCursor wait;
    auto rs = db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT SysId, out_id, Check_id, item_id, item_name, Status_Date, Remarks, log_out "
                       "FROM fz_ch_checktable_ask_status_ledger "
                       "WHERE out_id = ? AND Check_id = ? AND log_out = 0 ORDER BY SysId"),
        {outId, checkId});
    readAsk(*rs, false);
    fillAskGrid(2, rs.get(), QStringLiteral("BrowseValue_ask_status"));
}

// Remembers the rows as stored, keyed by their trimmed SysId, in the map for diseases or the one
// for statuses. Both use the same record: the third and fourth entries are Check_Date and
// Check_Unit for a disease, Status_Date and Remarks for a status, whose flag stays false.
void ResultPages::readAsk(db::Recordset& rs, bool diseases) {
    QHash<QString, CheckSaveRules::AskRead>& read = AskReading(diseases);
    // Cleared before the test for rows, so an examinee without any does not keep the entries of
    // the one before.
    read.clear();
    if (rs.RecordCount() == 0) return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        read.insert(text(rs, "SysId").trimmed(),
                    {text(rs, "item_id"), text(rs, "item_name"),
                     text(rs, diseases ? "Check_Date" : "Status_Date"),
                     text(rs, diseases ? "Check_Unit" : "Remarks"),
                     diseases && rs.Value(QStringLiteral("check_QY")).toInt() != 0});
    // The loop has run to the end; without going back the fill would start there.
    rs.MoveFirst();
}

void ResultPages::fillAskGrid(int index, db::Recordset* rs, const QString& key) {
    // Null in the viewer, and also while editing if SetUpGrids has not run. There is then no row
    // handling to suspend, and a plain fill is enough.
    services::Cls_Grid* c = options_.editing ? controllers_[size_t(index)] : nullptr;
    if (!c) {
        Base_Value(lists_[size_t(index)]->Grid(), rs, key);
        return;
    }
    // Filling is no edit: no row gets a mark. The handling comes back however the fill ends.
    c->SetGrid_Allow_Add(false);
    c->SetGrid_Allow_Edit(false);
    // The destructor sets both switches to true whatever they were before. The guard lives to the
    // end of the function, so the GridRowAdd below still runs with both switched off.
    struct Allow {
        services::Cls_Grid* c;
        ~Allow() {
            c->SetGrid_Allow_Add(true);
            c->SetGrid_Allow_Edit(true);
        }
    } allow{c};
    Base_Value(lists_[size_t(index)]->Grid(), rs, key);
    // One empty row to type into, the current one.
    c->GridRowAdd();
}

// Replaces the list's entries with the rows of a query, which has to return item_Name and item_id,
// and UserId as well if keyed is set.
void ResultPages::fillList(db::Connection& cn, const QString& sql, const QVariantList& params,
                           CheckList* list, bool keyed) {
    auto rs = db::Recordset::Opened(cn, sql, params);
    // Happens after the query, so one that throws leaves the old entries in place, and before the
    // test for rows, so an empty result gives an empty list.
    list->Clear();
    if (rs->RecordCount() == 0) return;
    // Every loaded entry starts ticked.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        list->Append(text(*rs, "item_Name"), text(*rs, "item_id"), true,
                     keyed ? rs->Value(QStringLiteral("UserId")) : QVariant());
}

// Asks for keyed entries, so each one carries the UserId of its row along with name and code.
void ResultPages::Show_Zj_Check_Bz(db::Connection& cn) {
    fillList(
        cn,
        QStringLiteral("SELECT UserId, Check_id, Check_office_id, item_id, item_Name, out_id, reg_office, "
                       "reg_oper, reg_date, up_oper, up_date FROM fz_ch_view_CheckKsTableL "
                       "WHERE out_id = ? ORDER BY Check_office_id, UserId, item_id"),
        {outId_}, ListCheckZjBz_, true);
}

void ResultPages::Show_ask_hazardous(db::Connection& cn) {
    fillList(cn,
             QStringLiteral("SELECT sysid, Check_id, item_id, item_name AS item_Name "
                            "FROM fz_ch_checktable_ask_hazardous_ledger "
                            "WHERE out_id = ? AND log_out = 0 AND Check_id = ? ORDER BY sysid, item_id"),
             {outId_, checkId_}, List_ask_hazardous_);
    // Taken right after loading, so it holds the codes as stored, before an entry can be added or
    // unticked.
    hazardsRead_ = List_ask_hazardous_->Codes();
}

void ResultPages::Show_ask_other(db::Connection& cn) {
    const std::vector<CheckSaveRules::HistoryBox>& history = CheckSaveRules::HistoryBoxes();
    // Taking the columns from the history table ties them to the boxes: column i is read for box i
    // in the loop below.
    QStringList columns;
    for (const CheckSaveRules::HistoryBox& h : history)
        columns << QString::fromLatin1(h.column);
    // In the order of storing: the last row stands.
    auto rs = db::Recordset::Opened(
        cn,
        QStringLiteral("SELECT out_id, Check_id, reg_oper_id, reg_oper, reg_date, up_oper_id, up_oper, "
                       "up_date, log_out, item_value_ys, item_value_js, %1 "
                       "FROM fz_ch_view_checktable_ask_other_ledger WHERE out_id = ? AND Check_id = ? "
                       "ORDER BY UserId")
            .arg(columns.join(QStringLiteral(", "))),
        {outId_, checkId_});
    // While editing the kinds are combos: the stored code is their chosen code, the caption their text.
    auto kinds = [&](const QString& smoke, const QString& drink) {
        // In the viewer no combo of this name exists, so the code is not shown there and only the
        // caption written by setHistoryBox appears.
        if (auto* c = findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txt_Other_Ys")))
            c->setValueIndex(smoke);
        if (auto* c = findChild<controls::KXComboBoxGridA*>(QStringLiteral("Txt_Other_Js")))
            c->setValueIndex(drink);
    };
    // numbers gets its full length with empty texts at once, so it can be indexed even when the
    // examinee has no stored row.
    figuresRead_ = {QStringList(CheckSaveRules::HistoryNumbers().size(), QString()), {}, {}};
    if (rs->RecordCount() == 0) {
        // Without this the boxes would go on showing the figures of the record shown before.
        for (int i = 0; i < other_.size(); ++i)
            setHistoryBox(i, QString());
        kinds({}, {});
        return;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        figuresRead_.smokeType = text(*rs, "item_value_ys");
        figuresRead_.drinkType = text(*rs, "item_value_js");
        // The code is chosen first; setHistoryBox then writes the stored caption over whatever
        // text that choice left in the combo.
        kinds(figuresRead_.smokeType, figuresRead_.drinkType);
        // Counts number boxes only, while i counts all of them. The smoking kind at index 9 is
        // passed over, so the box at index 10 goes to numbers[9], and after the drinking kind
        // index 13 goes to numbers[11].
        int n = 0;
        for (int i = 0; i < other_.size(); ++i) {
            const QVariant v = rs->Value(QString::fromLatin1(history[i].column));
            bool number = false;
            const double d = v.toDouble(&number);
            // A number as its shortest text on both engines ("12", not "12.00"); the kinds as written.
            const QVariant shown =
                v.isNull() || history[i].kind || !number ? v : QVariant(QString::number(d, 'g', 15));
            setHistoryBox(i, shown);
            // Remembers the text as shown and not as stored: "12.00" is kept as "12", so it equals
            // what the box holds as long as nobody edits it. A NULL is kept as empty text.
            if (!history[i].kind && n < figuresRead_.numbers.size())
                figuresRead_.numbers[n++] = shown.toString();
        }
    }
}

} // namespace results
