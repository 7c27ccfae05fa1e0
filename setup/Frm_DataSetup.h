#pragma once

#include "platform/db/Connection.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

// The setup window: creates this system's database on a PostgreSQL server or as a database file, and
// clears the business data or the settings and dictionaries of an existing one.
class Frm_DataSetup : public QWidget {
    Q_OBJECT
public:
    explicit Frm_DataSetup(QWidget* parent = nullptr);
    ~Frm_DataSetup() override;

    // Engines of the connection-type list.
    enum Engine { EngineFile = 0, EngineServer = 1 };

    // Opens a new connection in place of the window's one, from the given texts (the file engine takes
    // <folder>/<name>.db, which must exist). False after a failure, which it has shown.
    bool SeverConn(int connectionTimeout, const QString& dataSource, const QString& dataName,
                   const QString& userId, const QString& password);

    void CmdConnect_Click();
    void CmdDir_Click();
    void CmdOK_Click();
    void CmdDataQ_Click();
    void CmdDataSysQ_Click();

    bool gSeverConn = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Clearing { Business, Settings };
    Engine engine() const;
    void applyEngine();
    void showConnectTypeHelp();
    // The folder box's text trimmed and made absolute, without a trailing "/"; the box shows it.
    QString normalisedFolder();
    bool folderMissing(const QString& folder);
    bool testedConnectionMatchesFields() const;
    void createDatabase();
    void runClearing(Clearing which);
    void clear(Clearing which);

    std::unique_ptr<db::Connection> GSeverDataConnection;
    QString caption_;
    // Read from the settings file as older installations have them; nothing uses them.
    QString gRDatabase_;
    QString gRDataName_;

    QLabel* Lab_Saye = nullptr;
    QLineEdit* TxtServerName = nullptr;
    QLineEdit* TxtUserName = nullptr;
    QLineEdit* TxtPassword = nullptr;
    QComboBox* ContConnectType = nullptr;
    QPushButton* CmdConnect = nullptr;
    QLineEdit* TxtServerData = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLineEdit* Txt_DataDir = nullptr;
    QPushButton* CmdDir = nullptr;
    QPushButton* CmdDataQ = nullptr;
    QPushButton* CmdDataSysQ = nullptr;
};

} // namespace setup
