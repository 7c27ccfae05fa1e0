#pragma once

#include "services/ListWindow.h"

namespace reports {

// "团检主要疾病患病统计报表-按人员": the examination records created in a period, one row each, narrowed by
// the client tree and the name or number typed, with the names of each examination's diseases in the column
// check_BZ; a row opens the result viewer of its examination, and 导出 writes the rows shown into a copy of
// the spreadsheet template. Read-only.
class Frm_BGJbhbtjMan : public services::ListWindow {
    Q_OBJECT
public:
    Frm_BGJbhbtjMan(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    static services::ListWindowConfig Config();

    // Writes the disease names of every grid row into its check_BZ cell, from one read of the period's
    // disease rows for the list's clients.
    void GridBzShow();

    // 导出: the rows shown into a copy of its template "疾病患病统计报表-按人员.xlsx" (title in A4 and the
    // headings beside it, the printed columns from row 5 on, "N" columns as numbers), which then opens;
    // nothing without rows, a message when the template is missing.
    void CmdSaveXls_Click() override;

protected:
    void OnLoad() override;
    void AfterFill() override;
    void ShowViewer(const QString& id) override;
};

} // namespace reports
