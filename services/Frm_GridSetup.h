#pragma once

#include "services/GridSetupRules.h"

#include <QDialog>
#include <QString>
#include <memory>

class QPushButton;

namespace grid {
class FlexGrid;
}

namespace services {

class InGridEditor;

// "表格列显示及打印列设置": caption, width, visibility and print flag of each column of one grid of one
// window, edited in the dialog's own grid and saved into the layout rows.
class Frm_GridSetup : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog on the settings connection (shell::App().CnASysSetup unless one is given).
    explicit Frm_GridSetup(QWidget* parent = nullptr, db::Connection* cn = nullptr);
    ~Frm_GridSetup() override;

    // Reads the layout rows of the window and grid and fills the grid; called before the dialog is shown.
    void Rst_med_dep_stock(const QString& vFormName, const QString& vGridName);

    // The callers' way: load, read the window's rows, show modally; returns when the dialog has closed.
    static void ShowFor(QWidget* parent, const QString& formName,
                        const QString& gridName = QStringLiteral("GridData"), db::Connection* cn = nullptr);

    bool IsEditing() const;
    grid::FlexGrid* GridData = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* CmdExit = nullptr;

public slots:
    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void CmdExit_Click();
    void done(int result) override;

private:
    void fill();
    void browse();

    db::Connection* cn_ = nullptr;
    std::unique_ptr<GridSetupRules> rows_;
    // Edits the listed rows while its edit flag is set; the dialog never adds rows.
    InGridEditor* editor_ = nullptr;
    bool unloaded_ = false;
};

} // namespace services
