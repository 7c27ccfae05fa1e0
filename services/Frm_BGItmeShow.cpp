#include "services/Frm_BGItmeShow.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace services {

namespace {

int px(int twips) {
    return ui::TwipsToPixels(twips);
}

QPointer<Frm_BGItmeShow> instance;

// Grid key, field, and whether the field may be Null.
struct Shown {
    const char* key;
    const char* field;
    bool nullable;
};
const Shown kShown[] = {
    {"record_id", "UserId", false},          {"dep_record_id", "dep_record_id", true},
    {"Item_Id", "Item_Id", false},           {"Item_Name", "Item_Name", false},
    {"item_spec", "item_spec", true},        {"Item_Type", "Item_Type", true},
    {"in_unit", "in_unit", false},           {"in_number", "in_num", false},
    {"retail_price", "retail_price", false}, {"gathering_price", "gathering_price", false},
};

} // namespace

Frm_BGItmeShow* Frm_BGItmeShow::Instance() {
    if (!instance) instance = new Frm_BGItmeShow();
    return instance;
}

QString Frm_BGItmeShow::LinesStatement() {
    return QStringLiteral(
        " SELECT UserId,out_id,recipe_id, depot_id, item_id, item_name, item_spec, item_type_id, item_type,"
        "buy_price, trade_price, retail_price,gathering_price, in_unit, in_num, receipt_id, recipe_type, "
        "kef_op,"
        "acct_receivable, acct_fact, pt_id, pt_name, pt_type, reg_type, dr_precribe_id,"
        "dr_precribe, office_prescribe_id, office_prescribe, charge_oper_id, charge_oper,"
        "charge_time, recipe_source, payout_office_id, payout_office, payout_oper_id,"
        "payout_oper, payout_time, custom_id, py, class_id, class_name,  record_id,"
        "dep_record_id, retail_unit, retail_base, Client_id, Client_Name, Buyer,Deliveryman , remark,"
        "buy_price * in_num AS buy_st_je,gathering_price  * in_num AS gathering_price_je,"
        " trade_price * in_num AS trade_st_je, retail_price * in_num AS retail_st_je"
        "  "
        "From fz_med_view_out_ledger_query where out_id = ?");
}

Frm_BGItmeShow::Frm_BGItmeShow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Frm_BGItmeShow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(shell::App().ManageName + QStringLiteral("检查项目显示"));
    resize(px(11790), px(6795));
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    captionBar_ = new QWidget(this);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    captionBar_->setAutoFillBackground(true);
    QPalette p = captionBar_->palette();
    p.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
    captionBar_->setPalette(p);
    auto* capIma0 = new QLabel(captionBar_);
    capIma0->setObjectName(QStringLiteral("ContCapIma0"));
    capIma0->setGeometry(0, 0, px(240), px(615));
    capIma1_ = new QLabel(captionBar_);
    capIma1_->setObjectName(QStringLiteral("ContCapIma1"));
    capIma1_->resize(px(240), px(615));
    frame1_ = new QWidget(captionBar_);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->resize(px(2400), px(495));
    Command10_ = new QPushButton(QStringLiteral("确定(&Y)"), frame1_);
    Command10_->setObjectName(QStringLiteral("Command10"));
    Command10_->setAutoDefault(false);
    Command10_->setGeometry(0, px(60), px(1095), px(375));
    Command9_ = new QPushButton(QStringLiteral("取消"), frame1_);
    Command9_->setObjectName(QStringLiteral("Command9"));
    Command9_->setAutoDefault(false);
    Command9_->setGeometry(px(1200), px(60), px(1095), px(375));
    connect(Command9_, &QPushButton::clicked, this, [this] { hide(); });

    GridData_ = new grid::FlexGrid(this);
    GridData_->setObjectName(QStringLiteral("GridData"));
    list_ = std::make_unique<ListGrid>(GridData_, this, this, QStringLiteral("Frm_BGItmeShow"));
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
    // Down on any control but the grid moves the focus to the grid.
    for (QWidget* w :
         {static_cast<QWidget*>(Command9_), static_cast<QWidget*>(Command10_),
          static_cast<QWidget*>(list_->ChkFrozen()), static_cast<QWidget*>(list_->CmdGridSetup())})
        w->installEventFilter(this);
    GridColShow();
}

void Frm_BGItmeShow::GridColShow() {
    list_->GridColShow();
}

bool Frm_BGItmeShow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        // Taken here: a button would otherwise pass the focus on to its neighbour.
        GridData_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_BGItmeShow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int inner = std::max(px(1200), width() - px(30));
    captionBar_->setGeometry(0, 0, inner, px(615));
    frame1_->move(inner - px(500) - frame1_->width(), px(60));
    capIma1_->move(inner - capIma1_->width(), 0);
    const int top = px(615);
    GridData_->setGeometry(0, top, inner, std::max(0, height() - top));
}

int Frm_BGItmeShow::Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    orderId_ = vTgh_Item_ID;
    caller_ = vFrm_Windows;
    db::Connection* cn = shell::App().CnServer.get();
    if (!cn || !cn->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                        QStringLiteral("Frm_BGItmeShow"));
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(*cn, LinesStatement(), {orderId_});
    lines_ = std::move(rs);
    list_->Base_Value(lines_.get(), false);
    return lines_->RecordCount();
}

void Frm_BGItmeShow::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *GridData_;
    g.SetTextMatrix(row, kMarkCol, QString());
    g.SetTextMatrix(row, kNumberCol, QStringLiteral(" %1").arg(row - 2));
    for (const Shown& s : kShown) {
        const int c = g.ColIndex(QLatin1String(s.key));
        const QVariant v = rs.Value(QLatin1String(s.field));
        if (v.isNull() && !s.nullable)
            throw db::Error(db::ErrBadArgument,
                            QStringLiteral("无效使用 Null (%1)").arg(QLatin1String(s.field)),
                            QStringLiteral("Frm_BGItmeShow"));
        if (c >= 0) g.SetTextMatrix(row, c, v.isNull() ? QString() : v.toString());
    }
}

} // namespace services
