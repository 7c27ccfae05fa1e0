#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

namespace shell {

// The web address label of the about and organisation windows: it shows a domain without "http://"; a click
// opens "http://" followed by the text shown (with an empty domain, "http://" alone); a pressed mouse button
// turns the text white and its release blue.
class WebLink : public QLabel {
    Q_OBJECT
public:
    explicit WebLink(const QString& domain, QWidget* parent = nullptr);

    // What opens the address; tests set their own. Returns the previous one.
    using Opener = std::function<void(const QUrl&)>;
    static Opener SetOpener(Opener opener);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setColour(Qt::GlobalColor colour);
    void open();
    bool pressed_ = false;
};

} // namespace shell
