/*
 * Builds a band with a title and a frame of push buttons from places given in twips, and sets the
 * frame's x again when the band changes width. The constructor turns the places into pixels and
 * creates the children once; InStrip adds a layout so that the band follows the size of its strip.
 * Each resize then runs PlaceCommands, which moves the frame sideways and leaves its y alone.
 */
#include "services/CommandBand.h"

#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

namespace {

using ui::px;

QRect pixels(const QRect& twips) {
    return {px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())};
}

} // namespace

// home_ keeps the frame's design x in pixels, because PlaceCommands moves the frame and its own x
// then no longer tells it.
CommandBand::CommandBand(QWidget* parent, const QString& title, const Look& look,
                         const QList<Command>& commands)
    : QWidget(parent), home_(px(look.framePlace.x())), homeWhenNarrow_(look.homeWhenNarrow) {
    setObjectName(QStringLiteral("Picture2"));
    if (look.back) {
        // A plain child widget does not paint its palette's Window colour unless auto-fill is on;
        // without this the colour set below would not show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, *look.back);
        setPalette(p);
    }
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("Label2"));
    title_->setFont(look.titleFont);
    if (look.titleColour) {
        QPalette p = title_->palette();
        p.setColor(QPalette::WindowText, *look.titleColour);
        title_->setPalette(p);
    }
    title_->setGeometry(pixels(look.titlePlace));
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Fram_cmd"));
    frame_->setGeometry(pixels(look.framePlace));
    for (const Command& c : commands) {
        // The frame is the parent, so c.place counts from the frame's corner and Button() finds
        // the button among the direct children.
        auto* b = new QPushButton(QString::fromUtf8(c.caption), frame_);
        b->setObjectName(QLatin1String(c.name));
        if (c.tip) b->setToolTip(QString::fromUtf8(c.tip));
        if (look.buttonFont) b->setFont(*look.buttonFont);
        b->setGeometry(pixels(c.place));
    }
}

CommandBand* CommandBand::InStrip(QWidget* strip, const QString& title, const Look& look,
                                  const QList<Command>& commands) {
    strip->setFixedHeight(px(615));
    auto* band = new CommandBand(strip, title, look, commands);
    auto* fill = new QVBoxLayout(strip);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(band);
    return band;
}

QPushButton* CommandBand::Button(const QString& name) const {
    // Null when no button bears the name.
    return frame_->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

QList<QPushButton*> CommandBand::Buttons() const {
    return frame_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
}

void CommandBand::PlaceCommands() {
    if (width() > px(9000))
        frame_->move(width() - frame_->width(), frame_->y());
    else if (homeWhenNarrow_)
        frame_->move(home_, frame_->y());
}

void CommandBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceCommands();
}

} // namespace services
