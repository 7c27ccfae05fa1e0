/*
 * Builds and lays out a status line of text panels and a progress box. Sizes are kept in twips and
 * turned into pixels when a widget is placed. layoutPanels runs on a resize and on a new clock
 * text, stores the box's size and lets layoutProgressBox centre the percentage. setProgressNum
 * works from those stored sizes, so its fill and text cut fit the latest layout. The percentage is
 * drawn twice, dark below and white above, so that it stays readable where the fill passes beneath
 * it.
 */
#include "controls/statusbar/KXStatusBar.h"

#include "controls/statusbar/TalmiroStatusBar.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace controls {

namespace {

// Panel widths in twips; only the clock's grows, to hold its whole text.
constexpr double kCorporationWidth = 1515;
constexpr double kRecordCountWidth = 2895;
constexpr double kPrformKSWidth = 1875;
constexpr double kSysManNameWidth = 1755;
constexpr double kDatetimeWidth = 1995;
// One pixel at 15 twips a pixel, as on a 96 DPI screen.
constexpr double kGap = 15;
// The progress box never gets narrower than this, even when the panels leave it less room.
constexpr double kMinProgressWidth = 50;
// The percentage labels in twips.
constexpr double kLabelWidth = 555;
constexpr double kLabelHeight = 225;

// The caller names the roles because widgets paint with different ones: line edits use Base and
// Text, plain widgets and labels Window and WindowText.
void setColors(QWidget* w, QPalette::ColorRole background, quint32 backOle, QPalette::ColorRole text,
               quint32 textOle) {
    QPalette p = w->palette();
    p.setColor(background, ui::OleColorToQColor(backOle));
    p.setColor(text, ui::OleColorToQColor(textOle));
    w->setPalette(p);
}

QLineEdit* makePanel(QWidget* parent, const char* name, double left, double width, const QString& text) {
    auto* panel = new QLineEdit(text, parent);
    panel->setObjectName(QString::fromLatin1(name));
    setColors(panel, QPalette::Base, ui::vbButtonFace, QPalette::Text, ui::vbWindowText);
    // A starting place only: layoutPanels sets it anew, with the control's full height, on a
    // resize.
    panel->setGeometry(ui::TwipsToPixels(left), 0, ui::TwipsToPixels(width), ui::TwipsToPixels(300));
    return panel;
}

// The width a panel needs to show its whole text unscrolled: the text in the panel's font, the margins the
// line edit keeps inside its contents (two pixels a side, one for the cursor) and the style's frame.
int wholeTextWidth(const QLineEdit* panel) {
    QStyleOptionFrame opt;
    opt.initFrom(panel);
    opt.rect = panel->contentsRect();
    // A frameless panel must count no frame, or the result would be too wide.
    opt.lineWidth =
        panel->hasFrame() ? panel->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, panel) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect inner = panel->style()->subElementRect(QStyle::SE_LineEditContents, &opt, panel);
    const QMargins text = panel->textMargins();
    // The last term is what the style takes from the panel's width, so the current width cancels
    // out. Text of 130 pixels, 5 for the margins and cursor, and a panel of 133 with 129 inside
    // give 130 + 5 + 4 = 139.
    return panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * 2 + 1 + text.left() + text.right() +
           (panel->width() - inner.width());
}

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

KXStatusBar::KXStatusBar(QWidget* parent) : Control(QString::fromLatin1(TalmiroStatusBar::kLibrary), parent) {
    setAutoFillBackground(true);
    setColors(this, QPalette::Window, ui::vbTitleBarText, QPalette::WindowText, ui::vbWindowText);

    TxtCorporation_NAME =
        makePanel(this, "TxtCorporation_NAME", 0, kCorporationWidth, QStringLiteral("朔川众合"));
    TxtRecordCount_NAME = makePanel(this, "TxtRecordCount_NAME", 1560, kRecordCountWidth, {});

    progressBar = new QWidget(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setAutoFillBackground(true);
    setColors(progressBar, QPalette::Window, ui::vbWindowBackground, QPalette::WindowText, ui::vbWindowText);
    progressBar->setGeometry(ui::TwipsToPixels(3600), 0, ui::TwipsToPixels(1635), ui::TwipsToPixels(315));
    progressBar->hide();

    // Stacked fill, dark text, white text; the white text is cut at the end of the fill.
    LabProgressA = makeLabel(progressBar, "LabProgressA");
    // Only the fill paints a background. The two texts above it leave this off, so the fill shows
    // through them.
    LabProgressA->setAutoFillBackground(true);
    setColors(LabProgressA, QPalette::Window, ui::OleRgb(0, 0, 255), QPalette::WindowText, ui::vbWindowText);
    const QFont percentFont(QStringLiteral("宋体"), 12);
    LabProgressB = makeLabel(progressBar, "LabProgressB");
    LabProgressB->setFont(percentFont);
    setColors(LabProgressB, QPalette::Window, ui::vbWindowBackground, QPalette::WindowText, ui::vbButtonText);
    LabProgressC = makeLabel(progressBar, "LabProgressC");
    LabProgressC->setFont(percentFont);
    setColors(LabProgressC, QPalette::Window, ui::vbWindowBackground, QPalette::WindowText,
              ui::OleRgb(255, 255, 255));
    // Both texts start at the same left edge, so the white digits cover the dark ones exactly and
    // narrowing the white label cuts it from the right. Centred text would shift with the label's
    // width.
    for (QLabel* l : {LabProgressB, LabProgressC}) {
        l->setText(QStringLiteral("0%"));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    placeLabel(LabProgressA, 0, 0, aWidth_, boxHeight_);
    placeLabel(LabProgressB, bLeft_, bTop_, kLabelWidth, kLabelHeight);
    placeLabel(LabProgressC, bLeft_, bTop_, kLabelWidth, kLabelHeight);

    TxtPrformKS_NAME = makePanel(this, "TxtPrformKS_NAME", 4560, kPrformKSWidth, {});
    TxtSysManName = makePanel(this, "TxtSysManName", 6450, kSysManNameWidth, {});
    TxtDatetime = makePanel(this, "TxtDatetime", 8220, kDatetimeWidth, {});

    // The focus order is chained by hand, since it differs from the order in which the panels were
    // created.
    setTabOrder(TxtRecordCount_NAME, TxtCorporation_NAME);
    setTabOrder(TxtCorporation_NAME, TxtSysManName);
    setTabOrder(TxtSysManName, TxtDatetime);
    setTabOrder(TxtDatetime, TxtPrformKS_NAME);

    // The container sets the width; the height stays the design's unless the container says otherwise.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes after the children are made, because the resize event it leads to places each of them.
    resize(ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight));
}

// With the fixed vertical policy, a layout takes this height as it is: 375 twips, or 25 pixels at
// 15 twips a pixel.
QSize KXStatusBar::sizeHint() const {
    return {ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight)};
}

QString KXStatusBar::Corporation() const {
    return TxtCorporation_NAME->text();
}
void KXStatusBar::setCorporation(const QString& value) {
    TxtCorporation_NAME->setText(value);
}
QString KXStatusBar::RecordCount() const {
    return TxtRecordCount_NAME->text();
}
void KXStatusBar::setRecordCount(const QString& value) {
    TxtRecordCount_NAME->setText(value);
}
QString KXStatusBar::PrformKS() const {
    return TxtPrformKS_NAME->text();
}
void KXStatusBar::setPrformKS(const QString& value) {
    TxtPrformKS_NAME->setText(value);
}
QString KXStatusBar::SysManName() const {
    return TxtSysManName->text();
}
void KXStatusBar::setSysManName(const QString& value) {
    TxtSysManName->setText(value);
}
QString KXStatusBar::Datetime() const {
    return TxtDatetime->text();
}
void KXStatusBar::setDatetime(const QString& value) {
    TxtDatetime->setText(value);
    // The clock's panel is sized by its text, and the panels to its left move with it. The other
    // setters need no layout, as their panels have fixed widths.
    layoutPanels();
}

bool KXStatusBar::progressVisible() const {
    // isVisible() would be false while the main window itself is not shown; isHidden() tells only
    // whether the box was hidden.
    return !progressBar->isHidden();
}
// Lasts until the next setProgressNum, which sets the visibility by its own value.
void KXStatusBar::setProgressVisible(bool value) {
    progressBar->setVisible(value);
}

void KXStatusBar::placeLabel(QLabel* label, double left, double top, double width, double height) {
    label->setGeometry(ui::TwipsToPixels(left), ui::TwipsToPixels(top), ui::TwipsToPixels(width),
                       ui::TwipsToPixels(height));
}

void KXStatusBar::setProgressNum(int value) {
    const int n = qBound(0, value, 100);
    // Computed in double, so no fraction is lost. In a box of 3000 twips, 50 gives a fill of 1500.
    aWidth_ = n * boxWidth_ / 100;
    placeLabel(LabProgressA, 0, 0, aWidth_, boxHeight_);
    // The white text is needed only once the fill passes the label's left edge. In a box of 3000
    // that edge is 1500 - 277.5 = 1222.5: at 40 the fill ends at 1200 and the white text is
    // hidden, at 50 it is 277.5 wide, half the label.
    if (aWidth_ > bLeft_) {
        LabProgressC->show();
        // May exceed the label's design width, as at 100; the extra part is transparent and shows
        // nothing.
        cWidth_ = aWidth_ - bLeft_;
        placeLabel(LabProgressC, bLeft_, bTop_, cWidth_, kLabelHeight);
    } else {
        LabProgressC->hide();
    }
    const QString text = QString::number(n) + QLatin1Char('%');
    LabProgressC->setText(text);
    LabProgressB->setText(text);
    // Any value but 0 shows the box again, even after setProgressVisible(false).
    progressBar->setVisible(n != 0);
    progress_ = uchar(n);
}

// repaint() draws at once, where update() would wait for the event loop. A caller busy in a long
// loop can thus show its progress. Hidden widgets are skipped by Qt.
QVariant KXStatusBar::Refresh() {
    for (QWidget* w : {static_cast<QWidget*>(TxtCorporation_NAME), static_cast<QWidget*>(TxtRecordCount_NAME),
                       static_cast<QWidget*>(TxtPrformKS_NAME), static_cast<QWidget*>(TxtSysManName),
                       static_cast<QWidget*>(TxtDatetime), progressBar, static_cast<QWidget*>(LabProgressA),
                       static_cast<QWidget*>(LabProgressB)})
        w->repaint();
    return {};
}

void KXStatusBar::resizeEvent(QResizeEvent*) {
    layoutPanels();
}

void KXStatusBar::layoutPanels() {
    const double width = ui::PixelsToTwips(this->width());
    const int height = this->height();
    // The clock's panel grows from its design width to hold its whole text in the font in use: cut, the
    // date would lose the year's first digit.
    const double datetimeWidth =
        std::max(kDatetimeWidth, std::ceil(ui::PixelsToTwips(wholeTextWidth(TxtDatetime)) / 15) * 15);
    // The three right panels are placed from the right edge inwards, the two left ones from the
    // left, and the progress box gets what remains. At the design width of 10485 and a clock of
    // 1995, the right panels start at 8475, 6705 and 4815. The box starts at 4440, so d is 375.
    const double datetime = width - datetimeWidth - kGap;
    const double sysMan = datetime - kSysManNameWidth - kGap;
    const double prformKS = sysMan - kPrformKSWidth - kGap;
    const double corporation = 0;
    const double recordCount = kCorporationWidth + kGap;
    const double progress = recordCount + kRecordCountWidth + kGap;
    const double d = prformKS - progress;

    // The height is already in pixels and goes in unconverted; only the horizontal values are
    // twips.
    const auto place = [height](QWidget* w, double left, double w_) {
        w->setGeometry(ui::TwipsToPixels(left), 0, ui::TwipsToPixels(w_), height);
    };
    place(TxtDatetime, datetime, datetimeWidth);
    place(TxtSysManName, sysMan, kSysManNameWidth);
    place(TxtPrformKS_NAME, prformKS, kPrformKSWidth);
    place(TxtCorporation_NAME, corporation, kCorporationWidth);
    place(TxtRecordCount_NAME, recordCount, kRecordCountWidth);
    // In a narrow control d can be small or negative. The box then keeps its minimum and reaches
    // under TxtPrformKS_NAME, which was created later and so lies above it.
    boxWidth_ = d < kMinProgressWidth ? kMinProgressWidth : d;
    boxHeight_ = ui::PixelsToTwips(height);
    place(progressBar, progress, boxWidth_);
    // Must follow the two assignments to boxWidth_ and boxHeight_, from which it centres the
    // labels.
    layoutProgressBox();
}

void KXStatusBar::layoutProgressBox() {
    // For a height of 375 twips this is 187.5 - 112.5 = 75.
    bTop_ = boxHeight_ / 2 - kLabelHeight / 2;
    // Negative when the box is narrower than the label: at 50 it is 25 - 277.5 = -252.5, and Qt
    // clips the text to the box.
    bLeft_ = boxWidth_ / 2 - kLabelWidth / 2;
    // The fill keeps the width the last setProgressNum gave it; only its height follows the box
    // here.
    placeLabel(LabProgressA, 0, 0, aWidth_, boxHeight_);
    placeLabel(LabProgressB, bLeft_, bTop_, kLabelWidth, kLabelHeight);
    // The white text keeps its width: only the next progress value cuts it anew.
    placeLabel(LabProgressC, bLeft_, bTop_, cWidth_, kLabelHeight);
}

} // namespace controls
