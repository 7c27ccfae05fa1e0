#pragma once

#include "platform/db/Recordset.h"
#include "services/ListGrid.h"
#include "shell/BusinessWindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace shell {
class WindowManager;
}

// A list window as the list windows are built: a business window whose tool strip holds its commands,
// its grid served by the shared list handlers (layout, lazy fill with the shared row filler, column
// dialog), the grid print and the export; the layout is saved when it unloads. It lists the users of a
// temporary table (tmp_print_demo) on the server connection, filtered by department.
class Frm_PrintDemo : public shell::BusinessWindow, public services::ListGridHost {
    Q_OBJECT
public:
    Frm_PrintDemo(shell::FrameHost* host, const shell::FrameTraits& traits);
    ~Frm_PrintDemo() override;
    // Registers the window with its frame traits, as a subsystem registers its windows.
    static void Register(shell::WindowManager& wm);

    // Opens the list anew and shows it.
    void DataOpen() override;

    QPushButton* cmdPrint;
    QPushButton* cmdOutput;
    QPushButton* cmdSetup;
    QPushButton* cmdClose;
    QComboBox* cboOffice;
    QLabel* labCount;
    grid::FlexGrid* GridData;

protected:
    void SaveGridLayouts() override;

private:
    void applyFilter();

    std::unique_ptr<services::ListGrid> list_;
    db::Recordset rs_;
    QString startDir_;
};
