#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace shell {

class StartupUi;

// "远程数据库服务器——数据库信息设置": shown when start-up gets no server connection. Saving writes the
// settings row and goes on with the start-up; closing without a save ends the program.
class Frm_Sever_Computer : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Sever_Computer(StartupUi& screens, QWidget* parent = nullptr);
    void CmdConnect_Click();
    void CmdOK_Click();
    bool Saved() const { return saved_; }
    QLabel* Hint() const { return hint_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    bool connectWithFields();
    QString fieldsNow() const;

    StartupUi& screens_;
    QLineEdit* server_;
    QLineEdit* data_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* hint_;
    bool saved_ = false;
    QString testedFields_; // the fields of the last successful test
};

// Writes the settings row in use and the settings file from the process-wide values (the password sealed).
// Throws db::Error.
void SaveServerSetup();

} // namespace shell
