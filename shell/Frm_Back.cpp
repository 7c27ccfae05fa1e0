/*
 * Paints the backdrop of the widget it is given: a gradient, a label with the organisation's name,
 * and a red mark and a line placed around that label. The object filters its parent's events to
 * follow its size. The name is taken from the process-wide values at construction and compared
 * with them again at each paint.
 */
#include "shell/Frm_Back.h"

#include "platform/ui/Twips.h"
#include "shell/Mdl_Main.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace shell {

Frm_Back::Frm_Back(QWidget* area) : QWidget(area), name_(new QLabel(this)) {
    setObjectName(QStringLiteral("Frm_Back"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    name_->setObjectName(QStringLiteral("Lab_Corp_Name"));
    name_->setText(App().CorpName);
    name_->setFont(QFont(QStringLiteral("楷体_GB2312"), 22, QFont::Bold));
    name_->move(ui::TwipsToPixels(600), ui::TwipsToPixels(300));
    name_->adjustSize();
    // A widget gets no event of its own when its parent is resized, so the parent is watched; the
    // setGeometry below covers the size it has already.
    area->installEventFilter(this);
    setGeometry(area->rect());
}

bool Frm_Back::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    return QWidget::eventFilter(watched, event);
}

QRect Frm_Back::ImageRect() const {
    const int left = 0, top = ui::TwipsToPixels(1140);
    const int minW = ui::TwipsToPixels(9000), minH = ui::TwipsToPixels(6000);
    return QRect(left, top, width() >= minW ? width() - left : minW,
                 height() >= minH ? height() - top : minH);
}

void Frm_Back::paintEvent(QPaintEvent*) {
    // A CorpName changed after construction shows at the next paint. The label must be resized
    // before the drawing below, which measures from its geometry.
    if (name_->text() != App().CorpName) {
        name_->setText(App().CorpName);
        name_->adjustSize();
    }
    QPainter p(this);
    const QRect image = ImageRect();
    QLinearGradient g(image.topLeft(), image.bottomRight());
    g.setColorAt(0, QColor(0xe8, 0xf2, 0xfb));
    g.setColorAt(1, QColor(0xc4, 0xdf, 0xf4));
    p.fillRect(image, g);
    // The small red mark left of the name and the line under it.
    const QRect n = name_->geometry();
    p.fillRect(QRect(n.left() - 18, n.center().y() - 5, 10, 10), Qt::red);
    p.setPen(QPen(QColor(0x1f, 0x6f, 0xb5), 2));
    p.drawLine(n.left() - 18, n.bottom() + 6, width() - 40, n.bottom() + 6);
}

} // namespace shell
