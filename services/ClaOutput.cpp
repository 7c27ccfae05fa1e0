/*
 * Exports the records of a record set to a text file in code page 936 at a place the user picks.
 * ExportRecordset drives it: the dialog gives a name, an existing file is confirmed, the grid's
 * column keys become a field list, and ClaOutput writes the form the name's suffix calls for. Both
 * forms share one write, which starts at the current record, so the caller moves to the first one
 * beforehand. Failures travel as exceptions up to ExportRecordset, which shows them. A hook kept
 * for the whole process can stand in for the dialog.
 */
#include "services/ClaOutput.h"

#include "platform/codepage/Codepage.h"
#include "platform/db/Recordset.h"
#include "platform/report/Format.h"
#include "platform/ui/MsgBox.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <vector>

namespace services {

namespace {

// One hook for the process, created at the first call; while it is empty the real dialog is shown.
SaveDialogHook& saveDialogHook() {
    static SaveDialogHook hook;
    return hook;
}

[[noreturn]] void fileError(int number, const QString& what, const QString& fileName) {
    throw db::Error(number, QStringLiteral("%1：%2").arg(what, fileName), QStringLiteral("ClaOutput"));
}

// The width a field takes in the fixed-width form: 8 for a single-precision number, a text's declared size,
// 10 for anything else (a text whose size is not declared too). Never the first record's value: an empty or
// short first value would put every later line out of place.
int fixedWidth(const db::Recordset& rs, int field) {
    // Eof is tested before the value is read, because an empty record set has no current record to
    // ask; the declared type alone then decides.
    if (rs.FieldType(field).id() == QMetaType::Float ||
        (!rs.Eof() && rs.Value(field).typeId() == QMetaType::Float))
        return 8;
    const int size = rs.FieldSize(field);
    return size > 0 ? size : 10;
}

} // namespace

bool ClaOutput::ClaOutputTxt(db::Recordset& vRst, const QString& vFileName, const QString& vFieldName) {
    Rst = &vRst;
    return write(vFileName, vFieldName, true);
}

bool ClaOutput::ClaOutputExcl(db::Recordset& vRst, const QString& vFileName, const QString& vFieldName) {
    Rst = &vRst;
    return write(vFileName, vFieldName, false);
}

// Rst must have been set by one of the two public methods. widths runs parallel to fields, so
// widths[i] belongs to fields[i].
bool ClaOutput::write(const QString& fileName, const QString& fieldNames, bool fixed) {
    // Every field is found before the file is touched: a file the user agreed to replace stays as it
    // was when there is nothing to write into it.
    std::vector<int> fields;
    std::vector<int> widths;
    // Splitting an empty list still gives one name, the empty one, whose lookup fails; that is how
    // an empty list ends in ErrItemNotFound.
    for (const QString& name : fieldNames.split(u';')) {
        const int f = Rst->FieldIndex(name.trimmed());
        if (f < 0)
            throw db::Error(
                db::ErrItemNotFound,
                QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                               "name or ordinal: %1")
                    .arg(name),
                QStringLiteral("ClaOutput"));
        fields.push_back(f);
        widths.push_back(fixedWidth(*Rst, f));
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fileError(75, QStringLiteral("文件不能写入，请检查目录是否存在、是否有写入权限"), fileName);
    QByteArray out;
    QString line;
    for (; !Rst->Eof(); Rst->MoveNext()) {
        line.clear();
        for (size_t i = 0; i < fields.size(); ++i) {
            // A line break or tab inside a value would split the record or shift its fields.
            QString text = report::DefaultText(Rst->Value(fields[i]));
            // Replaced one for one, so the length stays: a CR LF pair inside a value becomes two
            // blanks.
            for (QChar& ch : text)
                if (ch == u'\r' || ch == u'\n' || ch == u'\t') ch = u' ';
            // The padding goes in front: "12.5" in a width of 8 gets four blanks before it.
            if (fixed)
                line += text.rightJustified(widths[i], u' ');
            else
                line += text + u'\t';
        }
        out += codepage::toCp936Lossless(line);
        out += "\r\n";
        // Written out in pieces of a little over 65536 bytes, so a long record set is not gathered
        // whole in memory. The test comes after a finished line.
        if (out.size() > (1 << 16)) {
            if (file.write(out) != out.size())
                fileError(57, QStringLiteral("文件没有写完，请检查磁盘空间后重试"), fileName);
            out.clear();
        }
    }
    // The rest may be empty, which writes 0 bytes and passes. The flush is checked because QFile
    // buffers: a full disk would otherwise show only in close(), which returns nothing.
    if (file.write(out) != out.size() || !file.flush())
        fileError(57, QStringLiteral("文件没有写完，请检查磁盘空间后重试"), fileName);
    file.close();
    return true;
}

// With six keys (columns 0 to 5) the list holds columns 3 and 4. Fewer than five keys give an
// empty list, which ClaOutput refuses.
QString ExportFieldList(const QStringList& gridKeys) {
    QStringList keys;
    for (int c = 3; c <= gridKeys.size() - 2; ++c)
        keys << gridKeys[c];
    return keys.join(u';');
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QStringList& filters,
                        const QString& startDir, const QString& fileName) {
    if (saveDialogHook()) return saveDialogHook()({title, filters, startDir, fileName});
    QFileDialog dialog(parent, title, startDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the caller asks in its own words
    dialog.setNameFilters(filters);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

// Passing the returned hook back in restores the earlier state.
SaveDialogHook SetSaveDialogHook(SaveDialogHook hook) {
    SaveDialogHook old = std::move(saveDialogHook());
    saveDialogHook() = std::move(hook);
    return old;
}

QString ReadInitCopyDir() {
    return shell::ReadIni(QStringLiteral("InitCopyDir"));
}

void WriteInitCopyDir(const QString& folder) {
    shell::WriteIni(QStringLiteral("InitCopyDir"), folder);
}

void ExportRecordset(QWidget* window, db::Recordset& rs, const QStringList& gridKeys, QString& startDir,
                     QString* lastName) {
    const QString caption = window ? window->windowTitle() : QString();
    const QString fileName =
        AskSaveFileName(window, QStringLiteral("另存为"),
                        {QStringLiteral("Microsoft Excel 工作簿 (*.xls)"), QStringLiteral("文本文件 (*.txt)"),
                         QStringLiteral("全部文件 (*.*)")},
                        startDir, lastName ? *lastName : QString());
    if (fileName.isEmpty()) return;
    const QFileInfo info(fileName);
    // Kept before the question about replacing, so the name is remembered even when the user
    // declines; startDir changes only once the export goes ahead.
    if (lastName) *lastName = info.fileName();
    if (info.exists() &&
        ui::MsgBox(fileName + QStringLiteral("已存在！\r要替换它吗?"), ui::Icon::Warning,
                   QStringLiteral("数据另存为"), ui::Buttons::OkCancel, ui::AnswerOk, window) != ui::AnswerOk)
        return;
    startDir = info.absolutePath();
    try {
        const QString fields = ExportFieldList(gridKeys);
        // An empty record set has no first record to move to; its export is an empty file.
        if (rs.RecordCount() > 0) rs.MoveFirst();
        ClaOutput out;
        if (info.suffix() == u"xls")
            out.ClaOutputExcl(rs, fileName, fields);
        else
            out.ClaOutputTxt(rs, fileName, fields);
    } catch (...) {
        // The return keeps the message of success below from following an error.
        shell::ShowError(window, QStringLiteral("错误！"), shell::CurrentError(), caption);
        return;
    }
    if (QFileInfo::exists(fileName))
        ui::MsgBox(QStringLiteral("保存完成！"), ui::Icon::Warning, caption, ui::Buttons::Ok, ui::AnswerOk,
                   window);
}

} // namespace services
