#pragma once

#include "services/GridLayout.h"

#include <QString>
#include <memory>

namespace grid {
class FlexGrid;
}

namespace services {

// The rules of the column dialog: the layout rows of one window's grid shown one per dialog row (column 0
// the mark, column 1 the row number, then the columns keyed userId, GridCaption, FiledCaption, FiledLong,
// FiledVISIBLE and FiledPrint), and the save of the marked rows.
class GridSetupRules {
public:
    explicit GridSetupRules(db::Connection& cn) : cn_(cn) {}

    // Reads the layout rows of the window and grid (those that belong to the grid, FiledVISIBLE or not).
    void Open(const QString& frmName, const QString& gridName);
    bool IsOpen() const { return rs_ != nullptr; }
    db::Recordset* Rows() const { return rs_.get(); }
    int RecordCount() const { return rs_ ? rs_->RecordCount() : 0; }

    // Reads the rows again and fills the grid with all of them; seven empty rows when there are none.
    void Fill(grid::FlexGrid& grid);
    // Writes every row marked "-" that carries a userId: the caption cut to the caption column's length,
    // the width, the visible and the print flags; one transaction counted in TransLevelSetup. On failure
    // everything is rolled back, the record set forgets the changes and the error is thrown on.
    void Save(grid::FlexGrid& grid);

    // The dialog's own column widths and order into its own layout rows (window "Frm_GridSetup").
    static void SaveOwnLayout(grid::FlexGrid& grid, db::Connection& cn);

private:
    db::Connection& cn_;
    std::unique_ptr<db::Recordset> rs_;
};

} // namespace services
