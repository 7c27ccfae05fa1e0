#pragma once

#include "shell/LoginService.h"

#include <QHash>
#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace shell {

// The main window: the menu bar whose items are the rights of the system, the document area that holds
// the business windows, and the status bar.
class Mdi_Main : public QMainWindow, public LoginHost {
    Q_OBJECT
public:
    explicit Mdi_Main(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

    // A menu item by control name, without regard to case; nullptr when there is none.
    QAction* MenuItem(const QString& controlName) const;
    QAction* RightItem(const QString& controlName) override { return MenuItem(controlName); }
    void SetStatusPanel(const QString& panel, const QString& text) override;
    QString StatusPanel(const QString& panel) const;

    // Logout: closes the business windows and runs the user switch.
    void Logout();

signals:
    // A menu item that opens a business window was chosen (its control name and window name).
    void OpenWindowRequested(const QString& item, const QString& window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void choose(const QString& item);
    void closeBusinessWindows();

    QMdiArea* mdi_;
    QHash<QString, QAction*> items_; // lower-case control name → item
    QHash<QString, QLabel*> panels_;
};

} // namespace shell
