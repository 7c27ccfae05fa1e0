#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace db {
class Recordset;
}

namespace services {

// Writes a record set into a text file in code page 936, one line per record from the current record to
// the end, each ended by CR LF, no header line; a CR, LF or tab inside a value is written as one blank. The
// record set is left at its end. Errors are thrown
// (db::Error: 3265 for a field the record set lacks or an empty field list, found before the file is
// touched; 75 for a file that cannot be written).
class ClaOutput {
public:
    // Fixed width: each value right-aligned in its field's width, no separator. The width is 8 for a
    // single-precision number (a declared one too), the declared size for a text, 10 for anything else (a
    // text whose size the engine does not declare too); a longer value is written whole. Null is blanks.
    bool ClaOutputTxt(db::Recordset& vRst, const QString& vFileName, const QString& vFieldName);
    // Tab-separated: each value followed by a tab.
    bool ClaOutputExcl(db::Recordset& vRst, const QString& vFileName, const QString& vFieldName);

private:
    bool write(const QString& fileName, const QString& fieldNames, bool fixedWidth);
    db::Recordset* Rst = nullptr;
};

// The field list of an export: the grid's row-0 keys of columns 3 up to the second-to-last column, joined
// by ";". gridKeys holds row 0 of every column, column 0 first.
QString ExportFieldList(const QStringList& gridKeys);

// The list windows' export command ("导出"): the save dialog starting in startDir, the question before
// replacing a file, then the tab-separated form for a name ending in ".xls", the fixed-width form otherwise,
// and "保存完成！". startDir becomes the chosen file's folder. With fileName the dialog also offers that
// name, and the chosen file's name is kept in it. Messages are titled with the window's caption.
void ExportRecordset(QWidget* window, db::Recordset& rs, const QStringList& gridKeys, QString& startDir,
                     QString* fileName = nullptr);

// The save dialog: the chosen file, or empty when cancelled. filters are Qt name filters, the first one
// chosen at the start; fileName, when given, is offered in startDir.
QString AskSaveFileName(QWidget* parent, const QString& title, const QStringList& filters,
                        const QString& startDir, const QString& fileName = {});
// While a hook is set it stands for the save dialog (tests); returns the previous hook.
struct SaveDialogRequest {
    QString title;
    QStringList filters;
    QString startDir;
    QString fileName;
};
using SaveDialogHook = std::function<QString(const SaveDialogRequest&)>;
SaveDialogHook SetSaveDialogHook(SaveDialogHook hook);

// The export dialog's starting folder kept between openings of a window: key InitCopyDir of Example.ini.
QString ReadInitCopyDir();
void WriteInitCopyDir(const QString& folder);

} // namespace services
