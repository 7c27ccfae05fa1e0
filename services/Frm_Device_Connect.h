#pragma once

#include "services/DeviceSource.h"

#include <QDialog>
#include <exception>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace services {

// "检查设备连接": the connection settings of one data source, shown after a connection failed. The user tests
// changed settings and saves them into the source's row. The password box is never filled: left empty, the
// test and the save use and keep the stored password; "清除密码" ticked, they use and keep none.
class Frm_Device_Connect : public QDialog {
    Q_OBJECT
public:
    // server: where the source rows live; appPath: the folder of a file source without a folder of its own.
    Frm_Device_Connect(db::Connection& server, const QString& appPath, QWidget* parent = nullptr);

    // Sets the caption, keeps the nine values and fills the boxes (the password box stays empty).
    void ShowText(const QString& vTiteCatpion, const QString& vConnectionSource,
                  const QString& vDataSourceStr, const QString& vPortOn, const QString& vServerUserID,
                  const QString& vServerPassword, const QString& vSDataName, const QString& vServerType,
                  const QString& vServerId);

    // Shows the dialog modally; while a show hook is set, the hook gets the dialog instead.
    void ShowModal();
    using ShowHook = std::function<void(Frm_Device_Connect&)>;
    static ShowHook SetShowHook(ShowHook hook);

    // The commands: test; test and save (closes on success); close without saving.
    void CmdConnect_Click();
    void CmdOK_Click();
    void CmdCancel_Click();

    QLineEdit* TxtServerName() const { return TxtServerName_; }
    QLineEdit* TxtServerData() const { return TxtServerData_; }
    QLineEdit* TxtUserName() const { return TxtUserName_; }
    QLineEdit* TxtPassword() const { return TxtPassword_; }
    QCheckBox* ChkClearPassword() const { return ChkClearPassword_; }
    QLabel* Lab_Saye() const { return Lab_Saye_; }
    const DeviceRow& shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A failure of 确定 other than a lost commit, told in the dialog.
    void told(std::exception_ptr failure);
    DeviceRow typed() const;
    // After a refusal: the dialog's reading becomes the row as stored now, the user's typing kept in the
    // boxes nobody else changed.
    void readAgain(const DeviceRow& typed, const DeviceRow& stored);
    void showOutcome(const DeviceRow& row, bool& connected);

    db::Connection& server_;
    QString appPath_;
    DeviceRow shown_;
    QLineEdit* TxtServerName_;
    QLineEdit* TxtServerData_;
    QLineEdit* TxtUserName_;
    QLineEdit* TxtPassword_;
    QCheckBox* ChkClearPassword_;
    QPushButton* CmdConnect_;
    QPushButton* CmdOK_;
    QPushButton* CmdCancel_;
    QLabel* Lab_Saye_;
};

} // namespace services
