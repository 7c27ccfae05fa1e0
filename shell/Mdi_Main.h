#pragma once

#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace shell {

// The main window: business windows live in its document area; the status bar shows who works
// where and the server's time.
class Mdi_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Mdi_Main(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }
    // Rewrites the status bar from the process-wide values.
    void ShowStatus();

private:
    QMdiArea* mdi_;
    QLabel* user_;
    QLabel* server_;
    QLabel* clock_;
};

} // namespace shell
