#include "shell/frm_Splash.h"

#include "platform/ui/Twips.h"
#include "shell/Mdl_Main.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace shell {

// Not kept on top: it stays up while start-up runs, and start-up's messages must show over it.
frm_Splash::frm_Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_Splash"));
    setFixedSize(ui::TwipsToPixels(7380), ui::TwipsToPixels(4185));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frm_Splash::paintEvent(QPaintEvent*) {
    // The start pictures are keyed by ImageDesk; every key draws the same picture here.
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0x1f, 0x6f, 0xb5));
    g.setColorAt(1, QColor(0x9c, 0xd3, 0xf0));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("宋体"), 26, QFont::Bold);
    p.setFont(f);
    const QString title = App().SysTitle.isEmpty() ? QStringLiteral("健康体检管理系统") : App().SysTitle;
    p.drawText(rect().adjusted(0, 0, 0, -height() / 4), Qt::AlignCenter, title);
    p.setFont(QFont(QStringLiteral("宋体"), 11));
    p.drawText(rect().adjusted(16, 0, -16, -16), Qt::AlignBottom | Qt::AlignRight,
               QStringLiteral("正在启动，请稍候……"));
}

void frm_Splash::keyPressEvent(QKeyEvent*) {
    close();
}

} // namespace shell
