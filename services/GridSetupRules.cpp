/*
 * Carries the layout rows of one window's grid between the database and the rows of a dialog grid.
 * Open loads them, and Fill and Save both throw if that has not happened. Fill copies record
 * fields into the grid; Save goes the other way for marked rows, finding each record by its userId
 * rather than by its grid row. SaveOwnLayout works apart from this, on a record set of its own.
 */
#include "services/GridSetupRules.h"

#include "platform/db/Error.h"
#include "platform/db/RowIndex.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/TextCut.h"
#include "shell/Mdl_Main.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace services {

namespace {
// These names serve twice, as column keys in the grid and as field names in the record set, so
// both sides have to agree on them.
const char* const kFields[] = {"userId",    "GridCaption",  "FiledCaption",
                               "FiledLong", "FiledVISIBLE", "FiledPrint"};
}

void GridSetupRules::Open(const QString& frmName, const QString& gridName) {
    rs_ = OpenLayout(cn_, LayoutQuery(frmName, gridName));
}

void GridSetupRules::Fill(grid::FlexGrid& g) {
    if (!rs_)
        throw db::Error(db::ErrClosed, QStringLiteral("No layout rows are open."),
                        QStringLiteral("GridSetup"));
    // The callback reads the record rs_ stands on, so it relies on FillGridRows moving rs_ along
    // with r. A field without a column in the grid is skipped.
    FillGridRows(g, *rs_, [&](int r) {
        ShowRowHead(g, r, RowNumber::Plain);
        for (const char* field : kFields) {
            const int c = g.ColIndex(QLatin1String(field));
            if (c >= 0) g.SetTextMatrix(r, c, rs_->Text(QLatin1String(field)));
        }
    });
}

void GridSetupRules::Save(grid::FlexGrid& g) {
    if (!rs_)
        throw db::Error(db::ErrClosed, QStringLiteral("No layout rows are open."),
                        QStringLiteral("GridSetup"));
    try {
        const int idCol = g.ColIndex(QStringLiteral("userId"));
        // The marked grid rows, each with where it stands among the layout rows, found before the
        // transaction opens.
        std::vector<std::pair<int, int>> marked; // grid row, 1-based place
        std::optional<db::RowIndex> index;
        for (int r = kFirstDataRow; r < g.Rows() && idCol >= 0; ++r) {
            const QString id = g.TextMatrix(r, idCol);
            if (g.TextMatrix(r, kMarkCol) != u"-" || id.isEmpty()) continue;
            bool numeric = false;
            // An id such as 12 is looked up as a number, one such as A1 as text. The index is
            // built at the first marked row with an id, so a save without marks builds none, and
            // an id not found among the records is passed over.
            const qlonglong key = id.toLongLong(&numeric);
            if (!index) index.emplace(*rs_, QStringLiteral("userId"));
            if (const int at = index->Position(numeric ? QVariant(key) : QVariant(id)); at > 0)
                marked.emplace_back(r, at);
        }
        shell::InTransaction(cn_, shell::App().TransLevelSetup, [&] {
            const int captionCol = g.ColIndex(QStringLiteral("GridCaption"));
            const int widthCol = g.ColIndex(QStringLiteral("FiledLong"));
            const int visibleCol = g.ColIndex(QStringLiteral("FiledVISIBLE"));
            const int printCol = g.ColIndex(QStringLiteral("FiledPrint"));
            // A caption column without a length keeps the whole caption instead of saving it empty.
            const int captionLength = captionCol >= 0 ? ColumnMeta(g, captionCol).editLength : 0;
            for (const auto& [r, at] : marked) {
                rs_->SetAbsolutePosition(at);
                if (captionCol >= 0) {
                    const QString caption = g.TextMatrix(r, captionCol);
                    rs_->SetValue(QStringLiteral("GridCaption"),
                                  ui::LeftChars(caption, captionLength, ui::ZeroLength::Whole));
                }
                // Rounded to the nearest whole number, halves away from zero: 1200.5 is saved as
                // 1201.
                if (widthCol >= 0)
                    rs_->SetValue(QStringLiteral("FiledLong"),
                                  qlonglong(std::llround(shell::LeadingNumber(g.TextMatrix(r, widthCol)))));
                // Any number but 0 counts as visible, so -1 is saved as 1.
                if (visibleCol >= 0)
                    rs_->SetValue(QStringLiteral("FiledVISIBLE"),
                                  shell::LeadingNumber(g.TextMatrix(r, visibleCol)) == 0
                                      ? QStringLiteral("0")
                                      : QStringLiteral("1"));
                if (printCol >= 0)
                    rs_->SetValue(QStringLiteral("FiledPrint"),
                                  shell::LeadingNumber(g.TextMatrix(r, printCol)) == 0 ? QStringLiteral("0")
                                                                                       : QStringLiteral("1"));
            }
            rs_->UpdateBatch();
        });
    } catch (...) {
        // Without this the values already set would stay pending in rs_ and could go out with the
        // next UpdateBatch.
        rs_->CancelBatch();
        throw;
    }
}

void GridSetupRules::SaveOwnLayout(grid::FlexGrid& g, db::Connection& cn) {
    auto rs = OpenLayout(cn, LayoutQuery(QStringLiteral("Frm_GridSetup"), QStringLiteral("GridData")));
    shell::InTransaction(cn, shell::App().TransLevelSetup, [&] { WriteLayoutRows(g, *rs); });
}

} // namespace services
