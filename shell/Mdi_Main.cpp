#include "shell/Mdi_Main.h"

#include "platform/ui/MsgBox.h"
#include "shell/Frm_LoginCorp.h"
#include "shell/Frm_pwd.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"
#include "shell/frm_Login.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace shell {

Mdi_Main::Mdi_Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Mdi_Main"));
    setCentralWidget(mdi_);
    buildMenus();
    for (const char* name : {"Datetime", "SysManName", "PrformKS", "Corporation"}) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        statusBar()->addWidget(label, QLatin1String(name) == u"Corporation" ? 2 : 1);
        panels_.insert(QLatin1String(name), label);
    }
    SetStatusPanel(QStringLiteral("Datetime"),
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy年MM月dd日 HH:mm")));
    SetStatusPanel(QStringLiteral("Corporation"), App().ImageDesk == u"CZ" ? App().UserCorp : QString());
    resize(1024, 700);
}

void Mdi_Main::buildMenus() {
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : MainMenuTable()) {
        const QString name = QString::fromLatin1(e.name);
        QAction* action;
        if (!e.parent) {
            QMenu* menu = menuBar()->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (e.separator()) {
            action = menus.value(QString::fromLatin1(e.parent))->addSeparator();
        } else {
            action = menus.value(QString::fromLatin1(e.parent))->addAction(QString::fromUtf8(e.caption));
            if (e.window) action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, name] { choose(name); });
        }
        action->setObjectName(name);
        if (e.hidden) action->setVisible(false);
        items_.insert(name.toLower(), action);
    }
}

QAction* Mdi_Main::MenuItem(const QString& controlName) const { return items_.value(controlName.toLower()); }

void Mdi_Main::SetStatusPanel(const QString& panel, const QString& text) {
    if (QLabel* l = panels_.value(panel)) l->setText(text);
}

QString Mdi_Main::StatusPanel(const QString& panel) const {
    const QLabel* l = panels_.value(panel);
    return l ? l->text() : QString();
}

void Mdi_Main::choose(const QString& item) {
    for (const MenuEntry& e : MainMenuTable()) {
        if (item != QLatin1String(e.name)) continue;
        if (e.window) {
            if (QAction* a = MenuItem(item)) a->setChecked(false);
            emit OpenWindowRequested(item, QString::fromLatin1(e.window));
        }
        break;
    }
    if (item == u"med_set_pass") {
        Frm_pwd* dialog = Frm_pwd::Instance();
        dialog->SysManShow(App().SysManId, App().SysManName, 0);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    } else if (item == u"Med_Set_LoginCorp") {
        Frm_LoginCorp* w = Frm_LoginCorp::Instance(this);
        w->show();
        w->raise();
        if (QAction* a = MenuItem(item)) a->setChecked(true);
    } else if (item == u"med_quit_logout") {
        Logout();
    } else if (item == u"med_quit_close") {
        close();
    } else if (item == u"Menu_QBW") {
        closeBusinessWindows();
    }
}

void Mdi_Main::closeBusinessWindows() {
    for (QMdiSubWindow* w : mdi_->subWindowList()) w->close();
}

void Mdi_Main::Logout() {
    closeBusinessWindows();
    frm_Login dialog(*this, frm_Login::LogOut, this);
    if (dialog.Load()) dialog.exec();
}

void Mdi_Main::closeEvent(QCloseEvent* event) {
    if (!App().AppExiting &&
        ui::MsgBox(QStringLiteral("您真的要退出吗?"), ui::Icon::Question, QStringLiteral("警告"), ui::Buttons::YesNo,
                   ui::AnswerNo, this) != ui::AnswerYes) {
        event->ignore();
        return;
    }
    closeBusinessWindows();
    event->accept();
}

} // namespace shell
