/*
 * A label that shows a domain and opens it as a web address by mouse or keyboard. Both ways end in
 * open(), which hands the address to one replaceable opener shared by all links, by default the
 * desktop's browser.
 */
#include "shell/WebLink.h"

#include "platform/ui/Twips.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace shell {

namespace {
void openInBrowser(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

WebLink::Opener& opener() {
    static WebLink::Opener open = openInBrowser;
    return open;
}
} // namespace

WebLink::Opener WebLink::SetOpener(Opener open) {
    // The old opener goes back to the caller, who can restore it by passing it in again; an empty
    // one brings back the browser.
    Opener old = std::move(opener());
    opener() = open ? std::move(open) : openInBrowser;
    return old;
}

WebLink::WebLink(const QString& domain, QWidget* parent) : QLabel(domain, parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // An empty domain still leaves a place to click.
    setMinimumSize(ui::TwipsToPixels(1500), ui::TwipsToPixels(255));
    setColour(Qt::blue);
    // Reached by Tab and opened by Space or Enter, so the link needs no mouse; underlined while it has the
    // focus.
    setFocusPolicy(Qt::TabFocus);
}

void WebLink::open() {
    opener()(QUrl(QStringLiteral("http://") + text()));
}

void WebLink::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void WebLink::focusInEvent(QFocusEvent* event) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QLabel::focusInEvent(event);
}

void WebLink::focusOutEvent(QFocusEvent* event) {
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    QLabel::focusOutEvent(event);
}

void WebLink::setColour(Qt::GlobalColor colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void WebLink::mousePressEvent(QMouseEvent* event) {
    setColour(Qt::white);
    // Another button pressed while the left one is down leaves the flag set, so the left click
    // still counts.
    pressed_ = pressed_ || event->button() == Qt::LeftButton;
    event->accept();
}

void WebLink::mouseReleaseEvent(QMouseEvent* event) {
    setColour(Qt::blue);
    event->accept();
    // Worked out before pressed_ is cleared. Releasing the left button outside the label opens
    // nothing and still ends the press.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    // Last, when colour and pressed_ are already back at rest, whatever the opener does.
    if (click) open();
}

} // namespace shell
