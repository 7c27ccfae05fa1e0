#pragma once

#include <QWidget>

class QLabel;

namespace shell {

// The background behind the business windows: the organisation's name over a picture, always at the back
// of the main window's document area and as large as it.
class Frm_Back : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Back(QWidget* area);
    // Does nothing; kept for the windows that call it.
    void CmdEnabled() {}
    // Where the picture lies: 1140 twips down, never smaller than 9000 × 6000 twips.
    QRect ImageRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* name_;
};

} // namespace shell
