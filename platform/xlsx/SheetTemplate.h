#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>

namespace xlsx {

// A workbook template opened read-only: the cells of its first sheet can be written and read, and the
// workbook saved as a new file that keeps every other part as the template has it. Only the first sheet's
// XML (its cells and dimension) and, when asked, the ranges of the charts' series change in the copy.
// Texts are written as inline strings, so the shared string table stays untouched.
class SheetTemplate {
public:
    // Reads the whole package; an error (no file, not a workbook) leaves the template closed.
    bool Open(const QString& path, QString* error = nullptr);
    bool IsOpen() const { return open_; }
    const QString& Path() const { return path_; }

    // Cells of the first sheet, rows and columns from 1.
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    // A text (QString), a number (double) or nothing (invalid) for an empty or missing cell.
    QVariant Value(int row, int col) const;
    QString Text(int row, int col) const;
    int LastRow() const;
    // The last column of a row that holds a cell, written or the template's own; 0 for none.
    int LastColumn(int row) const;
    // The cell takes the format of another cell (none when that one has no cell); its content stays.
    void CopyStyle(int row, int col, int fromRow, int fromCol);

    // Every chart series whose category and value ranges lie in one column each (as "Sheet1!$A$21:$A$30")
    // is made to cover the rows first to last; the cached points of those series are dropped, so the
    // spreadsheet program draws the cells.
    void SetSeriesRows(int first, int last);

    // Writes the package with the edited parts to path (never the template's own file).
    bool SaveAs(const QString& path, QString* error = nullptr) const;

    // "A1" names of a cell.
    static QString CellName(int row, int col);

private:
    struct Cell {
        QString style;       // the s attribute, kept from the template
        QString type;        // t attribute: "" number, "s" shared, "inlineStr", "str", "b", "e"
        QString value;       // <v> text, or the inline string
        QByteArray rawInner; // the template's own XML inside <c>, kept when the cell is not written
        QList<QPair<QString, QString>> otherAttributes;
        bool written = false;
    };
    struct Row {
        QList<QPair<QString, QString>> attributes; // without r and spans
        std::map<int, Cell> cells;
    };

    bool ParseSheet(QString* error);
    QByteArray SheetXml() const;
    QByteArray ChartXml(const QByteArray& xml) const;
    Cell& At(int row, int col);
    // The cell at row and col, none when the sheet has none there.
    const Cell* find(int row, int col) const;

    bool open_ = false;
    QString path_;
    QList<QString> order_; // entry names in the template's order
    QMap<QString, QByteArray> entries_;
    QString sheetEntry_;
    QList<QString> sharedStrings_;
    std::map<int, Row> rows_;
    std::optional<QPair<int, int>> seriesRows_;
};

// Where a filled copy of templatePath goes: "<name> yyyyMMdd-HHmmss.xlsx" in the user's documents folder
// when it can be written, else the temporary folder; never beside the template. A name already taken gets
// a number. A folder given takes the place of those two.
QString CopyPath(const QString& templatePath, const QDateTime& when, const QString& folder = {});
// The folder copies go to when the caller names none, in place of the documents folder (tests); empty: the
// documents folder again.
void SetCopyFolder(const QString& folder);

// Opens a saved file in the desktop's spreadsheet program. Tests replace the opener; the default is
// QDesktopServices::openUrl. False when nothing opened it.
using Opener = std::function<bool(const QUrl&)>;
void SetOpener(Opener opener);
bool OpenFile(const QString& path);

} // namespace xlsx
