#pragma once

#include "shell/LoginCorpRules.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace controls {
class KXText;
}

namespace shell {

// "使用单位注册": edits the organisation record printed on report headers.
class Frm_LoginCorp : public QWidget {
    Q_OBJECT
public:
    static Frm_LoginCorp* Instance(QMainWindow* main);
    void ComOK_Click();
    controls::KXText* Box(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Frm_LoginCorp(QMainWindow* main);
    QPointer<QMainWindow> main_; // the window may outlive the main window that opened it
    CorpRecord read_;            // the record as the boxes were filled: what a save is written against
};

} // namespace shell
