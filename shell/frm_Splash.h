#pragma once

#include <QWidget>

namespace shell {

// The start window: a frameless picture centred on the screen while start-up runs.
class frm_Splash : public QWidget {
    Q_OBJECT
public:
    explicit frm_Splash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace shell
