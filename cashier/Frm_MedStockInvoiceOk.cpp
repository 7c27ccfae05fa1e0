/*
 * Asks the cashier to confirm a payment and works out the change. The caller fills the dialog with
 * ShowBuyer, runs ShowModal and then reads OkCancer. The answer travels through
 * State().dialogResult, which both opening calls set to false and only ComOK_Click sets to true.
 * Losing the focus and confirming both recompute the change, in whole cents.
 */
#include "cashier/Frm_MedStockInvoiceOk.h"

#include "cashier/CashierPosting.h"
#include "cashier/CashierState.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/WindowLook.h"

#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace cashier {

namespace {

using ui::px;

// One hook for the whole process, created on first use. It is returned by reference so that
// SetShowHook can replace it in place.
Frm_MedStockInvoiceOk::ShowHook& showHook() {
    static Frm_MedStockInvoiceOk::ShowHook hook;
    return hook;
}

QFont song(double points, bool bold = false) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

Frm_MedStockInvoiceOk::Frm_MedStockInvoiceOk(QWidget* parent) : QDialog(parent) {
    controls::TalmiroText::DllRegisterServer();
    setObjectName(QStringLiteral("Frm_MedStockInvoiceOk"));
    setWindowTitle(QStringLiteral("收款登记"));
    setWindowIcon(shell::BZIco());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(6270), px(4410));
    setModal(true);

    Txt_Buyer = new QLabel(this);
    Txt_Buyer->setObjectName(QStringLiteral("Txt_Buyer"));
    Txt_Buyer->setAlignment(Qt::AlignCenter);
    Txt_Buyer->setFont(song(15.75, true));
    Txt_Buyer->setGeometry(px(1620), px(300), px(3255), px(420));
    // Decoration under the payer: a small red square and two rules.
    auto* mark = new QFrame(this);
    mark->setStyleSheet(QStringLiteral("background: red"));
    mark->setGeometry(px(1080), px(780), px(120), px(120));
    for (int y : {780, 840}) {
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        rule->setGeometry(px(1260), px(y), px(3900), px(30));
    }

    const auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(song(15.75));
        l->setGeometry(px(1080), px(top), px(1900), px(400));
    };
    // The enabled flag decides two things: whether the box can be typed in and whether it gets the
    // limit of twenty characters. Only the received amount is enabled; the other two are filled by
    // code.
    const auto box = [this](const char* name, int top, bool enabled) {
        auto* b =
            controls::ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), this,
                                                               {{"borderstyle", 1},
                                                                {"appearance", 1},
                                                                {"backcolor", uint(ui::vbWindowBackground)},
                                                                {"fontsize", 18},
                                                                {"enabled", enabled},
                                                                {"maxlength", enabled ? 20 : 0}});
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(px(3000), px(top), px(2175), px(495));
        return b;
    };
    label("LabDrName", "应收金额:", 1140);
    Txt_Invoice_sum = box("Txt_Invoice_sum", 1080, false);
    label("Label1", "已收金额:", 1860);
    Txt_Invoice = box("Txt_Invoice", 1800, true);
    label("Label2", "找    零:", 2580);
    Txt_Invoice_zl = box("Txt_Invoice_zl", 2520, false);

    ComOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ComOK->setObjectName(QStringLiteral("ComOK"));
    ComOK->setFont(song(10.5));
    ComOK->setGeometry(px(2700), px(3420), px(1215), px(615));
    ComCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    ComCancel->setObjectName(QStringLiteral("ComCancel"));
    ComCancel->setFont(song(10.5));
    ComCancel->setGeometry(px(3960), px(3420), px(1215), px(615));
    // The received box takes twenty characters: each box shows a figure that long whole, and the dialog
    // grows with them, the buttons under their right edge.
    const QString widest(20, u'0');
    // The first pass widens each box as its font needs and finds the furthest right edge; the
    // second stretches all three to that edge so that they stay aligned.
    int right = 0;
    for (controls::KXText* b : {Txt_Invoice_sum, Txt_Invoice, Txt_Invoice_zl}) {
        ui::WidenForFigure(*b, *b->input(), widest);
        right = std::max(right, b->x() + b->width());
    }
    for (controls::KXText* b : {Txt_Invoice_sum, Txt_Invoice, Txt_Invoice_zl})
        b->resize(right - b->x(), b->height());
    // 5175 is the boxes' designed right edge, 3000 + 2175. If the widest box ends 40 pixels beyond
    // it, the dialog grows by 40 and both buttons move right by 40. Without growth the designed
    // size stays.
    const int grown = right - px(5175);
    if (grown > 0) {
        setFixedSize(px(6270) + grown, px(4410));
        for (QPushButton* button : {ComOK, ComCancel})
            button->move(button->x() + grown, button->y());
    }
    // Enter in the received box moves on to 确定; a second Enter presses it.
    setTabOrder(Txt_Invoice, ComOK);
    setTabOrder(ComOK, ComCancel);
    ComOK->setAutoDefault(true);
    ComCancel->setAutoDefault(true);
    connect(ComOK, &QPushButton::clicked, this, &Frm_MedStockInvoiceOk::ComOK_Click);
    connect(ComCancel, &QPushButton::clicked, this, &Frm_MedStockInvoiceOk::ComCancel_Click);
    // The keyboard focus sits in the line edit inside the KXText, so the filter has to watch that
    // inner widget to see the focus leave.
    for (QLineEdit* input : Txt_Invoice->findChildren<QLineEdit*>())
        input->installEventFilter(this);
    // Centring uses rect(), so it has to follow the last setFixedSize.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void Frm_MedStockInvoiceOk::ShowBuyer(const QString& vBuyer, qint64 vMoneyCents) {
    Txt_Buyer->setText(vBuyer);
    Txt_Invoice_sum->setText(CentsText(vMoneyCents));
    State().dialogResult = false;
}

void Frm_MedStockInvoiceOk::ShowModal() {
    // Reset here as well, so a show without a fresh ShowBuyer cannot return an earlier
    // confirmation.
    State().dialogResult = false;
    if (showHook()) {
        showHook()(*this);
        return;
    }
    Txt_Invoice->setFocus();
    exec();
}

// Hands back the previous hook so that a caller can restore it; setting an empty one brings back
// the real modal show.
Frm_MedStockInvoiceOk::ShowHook Frm_MedStockInvoiceOk::SetShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

// Static, so the answer can still be read after the dialog has been destroyed.
bool Frm_MedStockInvoiceOk::OkCancer() {
    return State().dialogResult;
}

void Frm_MedStockInvoiceOk::Txt_Invoice_LostFocus() {
    // An amount beyond what a receipt holds is reported, never thrown through the focus event.
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        // With 150.00 due and 200.00 received this is 20000 - 15000 = 5000 cents, shown as 50.00.
        // A smaller received amount gives a negative figure. Subtracting whole cents avoids
        // rounding errors.
        Txt_Invoice_zl->setText(CentsText(CentsOf(Txt_Invoice->Value()) - CentsOf(Txt_Invoice_sum->Value())));
    });
}

void Frm_MedStockInvoiceOk::ComOK_Click() {
    // The change is shown also when the click comes without the box losing the focus first.
    Txt_Invoice_LostFocus();
    // The result is set before done(), which ends exec() and lets the caller go on to read it.
    State().dialogResult = true;
    done(QDialog::Accepted);
}

void Frm_MedStockInvoiceOk::ComCancel_Click() {
    // done() does not pass through reject(), so this path sets the result itself.
    State().dialogResult = false;
    done(QDialog::Rejected);
}

// The event is only observed: the base class still gets it and the line edit handles its focus
// loss as usual.
bool Frm_MedStockInvoiceOk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) Txt_Invoice_LostFocus();
    return QDialog::eventFilter(watched, event);
}

// QDialog sends both Esc and the close box here, so neither can leave a true result behind.
void Frm_MedStockInvoiceOk::reject() {
    State().dialogResult = false;
    QDialog::reject();
}

} // namespace cashier
