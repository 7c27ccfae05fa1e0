/*
 * Reads the entries of an xlsx package into memory, parses the first sheet into sorted maps of
 * rows and cells, and writes a new package with that sheet rebuilt from the maps. Open must
 * succeed before SaveAs will run; in between, the setters change only the maps and the series
 * range, while the entry bytes stay as read. SaveAs then walks the entries in their first order,
 * puts in the output of SheetXml and ChartXml and copies the rest. The free functions at the end
 * pick a name for the copy and hand the file to the desktop.
 */
#include "platform/xlsx/SheetTemplate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <cmath>

namespace xlsx {

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Column number of the letters at the start of an "A1" name; 0 when there are none.
int columnOf(const QString& ref, int* row) {
    int col = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters count as base 26 digits from 1 to 26, without a zero: in "AB12", A gives 1 and B
        // then gives 1 * 26 + 2 = 28.
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    if (row) *row = ref.mid(i).toInt();
    return col;
}

// Text fit for XML: escaped, and without the control characters XML cannot hold.
QString xmlText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r') continue;
        clean.append(ch);
    }
    return clean.toHtmlEscaped();
}

// The target of a relationship, as a package entry name relative to base ("xl/").
QString resolveTarget(const QString& base, const QString& target) {
    // A leading slash counts from the package root, and entry names carry none. Without it,
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", the form used as a key in
    // entries_.
    if (target.startsWith(u'/')) return target.mid(1);
    return QDir::cleanPath(base + target);
}

// Looks for a relationship by its Id when id is given, else by the end of its Type; the first
// match wins and no match gives an empty text. With both empty the first relationship matches, so
// a caller must check its id itself.
QString relationshipTarget(const QByteArray& rels, const QString& id, const QString& typeSuffix) {
    QXmlStreamReader xml(rels);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
        const auto attrs = xml.attributes();
        if ((!id.isEmpty() && attrs.value(QStringLiteral("Id")) == id) ||
            (id.isEmpty() && attrs.value(QStringLiteral("Type")).endsWith(typeSuffix)))
            return attrs.value(QStringLiteral("Target")).toString();
    }
    return {};
}

Opener& opener() {
    static Opener open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

} // namespace

// The reverse of columnOf. Taking 1 off before each division makes up for the missing zero digit:
// for 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A, so "AB".
QString SheetTemplate::CellName(int row, int col) {
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Starts from an empty object, so no cells, edits or series range of an earlier workbook carry
// over, even when this call fails. A failure can leave path_ and some entries filled; open_ is set
// last and is what SaveAs goes by.
bool SheetTemplate::Open(const QString& path, QString* error) {
    *this = SheetTemplate();
    path_ = path;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        setError(error, QStringLiteral("cannot open %1 as a workbook").arg(path));
        return false;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        const QString name = zip.getCurrentFileName();
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("cannot read %1 in %2").arg(name, path));
            return false;
        }
        order_.append(name);
        entries_.insert(name, file.readAll());
    }
    zip.close();

    // The first sheet of the workbook, through the workbook's relationships.
    QString sheetId;
    {
        QXmlStreamReader xml(entries_.value(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd() && sheetId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                // Compares the local name, so the id is found whatever prefix the file uses, and
                // the sheetId attribute is not mistaken for it.
                for (const auto& a : xml.attributes())
                    if (a.name() == u"id") sheetId = a.value().toString();
            }
        }
    }
    const QByteArray rels = entries_.value(QStringLiteral("xl/_rels/workbook.xml.rels"));
    const QString sheetTarget = relationshipTarget(rels, sheetId, {});
    // sheetId is tested too, because relationshipTarget with an empty id and an empty suffix
    // returns the first relationship of any type.
    if (sheetId.isEmpty() || sheetTarget.isEmpty()) {
        setError(error, QStringLiteral("%1 has no sheet").arg(path));
        return false;
    }
    sheetEntry_ = resolveTarget(QStringLiteral("xl/"), sheetTarget);
    if (!entries_.contains(sheetEntry_)) {
        setError(error, QStringLiteral("%1 lacks its sheet %2").arg(path, sheetEntry_));
        return false;
    }
    const QString stringsTarget = relationshipTarget(rels, {}, QStringLiteral("/sharedStrings"));
    if (!stringsTarget.isEmpty()) {
        QXmlStreamReader xml(entries_.value(resolveTarget(QStringLiteral("xl/"), stringsTarget)));
        QString current;
        // A string (si) can be split into several formatted runs (t), which are joined. Text
        // inside rPh is a reading aid, not part of the string, so it is skipped.
        int phonetic = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"si")
                    current.clear();
                else if (xml.name() == u"rPh")
                    ++phonetic;
                else if (xml.name() == u"t" && phonetic == 0)
                    current += xml.readElementText();
            } else if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == u"si")
                    sharedStrings_.append(current);
                else if (xml.name() == u"rPh")
                    --phonetic;
            }
        }
    }
    if (!ParseSheet(error)) return false;
    open_ = true;
    return true;
}

// Fills rows_ in one pass, with row and cell pointing at the elements now open; std::map does not
// move its nodes, so they stay valid as more are added. The reader runs on the decoded text
// because its offsets are used to cut that same string.
bool SheetTemplate::ParseSheet(QString* error) {
    const QString text = QString::fromUtf8(entries_.value(sheetEntry_));
    QXmlStreamReader xml(text);
    Row* row = nullptr;
    Cell* cell = nullptr;
    int rowNumber = 0;
    int nextRow = 1;
    int nextCol = 1;
    qint64 innerStart = 0;
    qint64 before = 0; // where the current token starts
    while (!xml.atEnd()) {
        before = xml.characterOffset();
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == u"row") {
                // A row without an r attribute follows the one before: after row 5 comes 6.
                // nextCol does the same for cells.
                rowNumber = nextRow;
                Row fresh;
                for (const auto& a : xml.attributes()) {
                    // SheetXml writes r from the map key. The optional spans is dropped, since
                    // cells added later could lie outside it.
                    if (a.qualifiedName() == u"r")
                        rowNumber = a.value().toInt();
                    else if (a.qualifiedName() != u"spans")
                        fresh.attributes.append({a.qualifiedName().toString(), a.value().toString()});
                }
                row = &rows_[rowNumber];
                row->attributes = fresh.attributes;
                nextRow = rowNumber + 1;
                nextCol = 1;
            } else if (name == u"c" && row) {
                int col = nextCol;
                Cell fresh;
                for (const auto& a : xml.attributes()) {
                    const auto qn = a.qualifiedName();
                    if (qn == u"r")
                        col = columnOf(a.value().toString(), nullptr);
                    else if (qn == u"s")
                        fresh.style = a.value().toString();
                    else if (qn == u"t")
                        fresh.type = a.value().toString();
                    else
                        fresh.otherAttributes.append({qn.toString(), a.value().toString()});
                }
                nextCol = col + 1;
                cell = &row->cells[col];
                *cell = fresh;
                innerStart = xml.characterOffset();
            } else if (cell && name == u"v") {
                cell->value = xml.readElementText();
            } else if (cell && name == u"t" && cell->type == u"inlineStr") {
                cell->value += xml.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"c" && cell) {
                // before is where the cell's closing tag starts, so the slice runs from just
                // behind the opening tag up to it and holds a formula, value or extension exactly
                // as the template has it.
                if (xml.characterOffset() > innerStart && before >= innerStart)
                    cell->rawInner = text.mid(innerStart, before - innerStart).toUtf8();
                cell = nullptr;
            } else if (xml.name() == u"row") {
                row = nullptr;
            }
        }
    }
    if (xml.hasError()) {
        setError(error, QStringLiteral("the sheet of %1 does not read: %2").arg(path_, xml.errorString()));
        return false;
    }
    return true;
}

// Creates the row and cell when missing. With rawInner cleared and written set, SheetXml builds
// the content from type and value, so a formula in the cell is lost; its style and other
// attributes stay.
SheetTemplate::Cell& SheetTemplate::At(int row, int col) {
    Cell& cell = rows_[row].cells[col];
    cell.written = true;
    cell.rawInner.clear();
    return cell;
}

void SheetTemplate::SetText(int row, int col, const QString& text) {
    if (row < 1 || col < 1) return;
    Cell& cell = At(row, col);
    cell.type = QStringLiteral("inlineStr");
    cell.value = text;
}

void SheetTemplate::SetNumber(int row, int col, double value) {
    if (row < 1 || col < 1) return;
    Cell& cell = At(row, col);
    cell.type.clear();
    // 17 significant digits read back as the same double. NaN and infinity cannot be stored in a
    // sheet, so they leave the cell without a value but with its format.
    cell.value = std::isfinite(value) ? QString::number(value, 'g', 17) : QString();
}

const SheetTemplate::Cell* SheetTemplate::find(int row, int col) const {
    const auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    const auto c = r->second.cells.find(col);
    return c == r->second.cells.end() ? nullptr : &c->second;
}

// The type decides how the stored value is read: "s" is an index into sharedStrings_, and one
// outside the table gives nothing; a boolean comes back as its stored text, such as "1". A value
// of no known type that does not parse as a number is returned as text.
QVariant SheetTemplate::Value(int row, int col) const {
    const Cell* found = find(row, col);
    if (!found) return {};
    const Cell& cell = *found;
    if (cell.type == u"s") {
        const int index = cell.value.toInt();
        return index >= 0 && index < sharedStrings_.size() ? QVariant(sharedStrings_[index]) : QVariant();
    }
    if (cell.type == u"inlineStr" || cell.type == u"str" || cell.type == u"e") return cell.value;
    if (cell.value.isEmpty()) return {};
    if (cell.type == u"b") return cell.value;
    bool ok = false;
    const double number = cell.value.toDouble(&ok);
    return ok ? QVariant(number) : QVariant(cell.value);
}

QString SheetTemplate::Text(int row, int col) const {
    const QVariant v = Value(row, col);
    // 15 digits hide binary rounding noise: 0.30000000000000004 shows as "0.3".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int SheetTemplate::LastRow() const {
    // A row can exist for its attributes alone, such as a height, so rows without cells are passed
    // over.
    for (auto r = rows_.rbegin(); r != rows_.rend(); ++r)
        if (!r->second.cells.empty()) return r->first;
    return 0;
}

int SheetTemplate::LastColumn(int row) const {
    const auto r = rows_.find(row);
    return r == rows_.end() || r->second.cells.empty() ? 0 : r->second.cells.rbegin()->first;
}

void SheetTemplate::CopyStyle(int row, int col, int fromRow, int fromCol) {
    if (row < 1 || col < 1) return;
    const Cell* from = find(fromRow, fromCol);
    // The target cell is created when missing but not marked written, so an existing one keeps its
    // own inner XML and a new one goes out empty with the format. An empty style is left out of
    // the XML.
    const QString style = from ? from->style : QString();
    rows_[row].cells[col].style = style;
}

void SheetTemplate::SetSeriesRows(int first, int last) {
    // A range that is not valid is ignored, and one set earlier stays in force.
    if (first < 1 || last < first) return;
    seriesRows_ = QPair<int, int>(first, last);
}

// A first pass notes where sheetData and dimension start and end; new text for both is then put in
// those places. What surrounds them, such as column widths and merged cells, is copied as it
// stands.
QByteArray SheetTemplate::SheetXml() const {
    const QString text = QString::fromUtf8(entries_.value(sheetEntry_));
    QXmlStreamReader xml(text);
    qint64 dataStart = -1, dataEnd = -1, dimStart = -1, dimEnd = -1;
    QString prefix;
    qint64 before = 0;
    while (!xml.atEnd()) {
        before = xml.characterOffset();
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"sheetData") {
            dataStart = before;
            // The rebuilt elements need the file's own prefix, or they would fall outside the
            // spreadsheet namespace.
            prefix = xml.prefix().toString();
            xml.skipCurrentElement();
            dataEnd = xml.characterOffset();
        } else if (token == QXmlStreamReader::StartElement && xml.name() == u"dimension") {
            dimStart = before;
            xml.skipCurrentElement();
            dimEnd = xml.characterOffset();
        }
    }
    const QString p = prefix.isEmpty() ? QString() : prefix + u':';

    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    QString data = u'<' + p + QStringLiteral("sheetData>");
    for (const auto& [number, row] : rows_) {
        data += u'<' + p + QStringLiteral("row r=\"%1\"").arg(number);
        for (const auto& [name, value] : row.attributes)
            data += QStringLiteral(" %1=\"%2\"").arg(name, xmlText(value));
        data += u'>';
        for (const auto& [col, cell] : row.cells) {
            // 0 means none yet, as rows and columns count from 1. Rows without cells do not widen
            // the dimension.
            if (!minRow || number < minRow) minRow = number;
            maxRow = std::max(maxRow, number);
            if (!minCol || col < minCol) minCol = col;
            maxCol = std::max(maxCol, col);
            data += u'<' + p + QStringLiteral("c r=\"%1\"").arg(CellName(number, col));
            if (!cell.style.isEmpty()) data += QStringLiteral(" s=\"%1\"").arg(xmlText(cell.style));
            if (!cell.type.isEmpty()) data += QStringLiteral(" t=\"%1\"").arg(xmlText(cell.type));
            for (const auto& [name, value] : cell.otherAttributes)
                data += QStringLiteral(" %1=\"%2\"").arg(name, xmlText(value));
            data += u'>';
            if (!cell.written) {
                data += QString::fromUtf8(cell.rawInner);
            } else if (cell.type == u"inlineStr") {
                // One arg call fills both places, so a text that itself contains "%1" stays as it
                // is. xml:space keeps blanks at its ends.
                data += QStringLiteral("<%1is><%1t xml:space=\"preserve\">%2</%1t></%1is>")
                            .arg(p, xmlText(cell.value));
            } else if (!cell.value.isEmpty()) {
                data += QStringLiteral("<%1v>%2</%1v>").arg(p, xmlText(cell.value));
            }
            data += QStringLiteral("</%1c>").arg(p);
        }
        data += QStringLiteral("</%1row>").arg(p);
    }
    data += QStringLiteral("</%1sheetData>").arg(p);
    if (dataStart < 0) return entries_.value(sheetEntry_);

    const QString dimension =
        minRow ? CellName(minRow, minCol) + u':' + CellName(maxRow, maxCol) : QStringLiteral("A1");
    QString out;
    if (dimStart >= 0 && dimStart < dataStart) {
        out = text.left(dimStart) + QStringLiteral("<%1dimension ref=\"%2\"/>").arg(p, dimension) +
              text.mid(dimEnd, dataStart - dimEnd);
    } else {
        out = text.left(dataStart);
    }
    out += data + text.mid(dataEnd);
    return out.toUtf8();
}

// Rewrites the f elements whose range stays in one column: with rows 21 to 45 set,
// "Sheet1!$B$21:$B$30" becomes "Sheet1!$B$21:$B$45". A single cell, as a series name often has, or
// a range across columns is copied unchanged. Without rows set, the chart is returned untouched.
QByteArray SheetTemplate::ChartXml(const QByteArray& xml) const {
    if (!seriesRows_) return xml;
    QString text = QString::fromUtf8(xml);
    static const QRegularExpression formula(QStringLiteral("<((?:\\w+:)?)f>([^<]*)</\\1f>"));
    static const QRegularExpression range(
        QStringLiteral("^(.*!)?\\$?([A-Z]+)\\$?(\\d+):\\$?([A-Z]+)\\$?(\\d+)$"));
    QString out;
    qsizetype at = 0;
    for (auto it = formula.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto r = range.match(m.captured(2));
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        if (!r.hasMatch() || r.captured(2) != r.captured(4)) {
            out += m.captured(0);
            continue;
        }
        const QString col = r.captured(2);
        const QString ref =
            r.captured(1) +
            QStringLiteral("$%1$%2:$%1$%3").arg(col).arg(seriesRows_->first).arg(seriesRows_->second);
        out += QStringLiteral("<%1f>%2</%1f>").arg(m.captured(1), ref);
    }
    out += text.mid(at);
    // The cached points belong to the template's rows.
    static const QRegularExpression cache(
        QStringLiteral("<((?:\\w+:)?)(numCache|strCache)>.*?</\\1\\2>|<(?:\\w+:)?(?:numCache|strCache)/>"),
        QRegularExpression::DotMatchesEverythingOption);
    out.remove(cache);
    return out.toUtf8();
}

bool SheetTemplate::SaveAs(const QString& path, QString* error) const {
    if (!open_) {
        setError(error, QStringLiteral("no template is open"));
        return false;
    }
    // Both paths are made absolute, so a relative name of the same file is caught too. This must
    // come before mdCreate, which overwrites the target.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath()) {
        setError(error, QStringLiteral("the template itself is never written"));
        return false;
    }
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) {
        setError(error, QStringLiteral("cannot create %1").arg(path));
        return false;
    }
    // Matches "xl/charts/chart1.xml" but not the relationship files in the _rels folder beside it,
    // which must be copied as they are.
    static const QRegularExpression chartEntry(QStringLiteral("^xl/charts/chart[^/]*\\.xml$"));
    bool ok = true;
    for (const QString& name : order_) {
        QByteArray data = entries_.value(name);
        if (name == sheetEntry_)
            data = SheetXml();
        else if (chartEntry.match(name).hasMatch())
            data = ChartXml(data);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(data) != data.size()) {
            setError(error, QStringLiteral("cannot write %1 into %2").arg(name, path));
            ok = false;
            break;
        }
        file.close();
    }
    zip.close();
    // Closing writes the archive's directory, so an error can still appear after every entry was
    // written.
    if (ok && zip.getZipError() != 0) {
        setError(error, QStringLiteral("cannot finish %1").arg(path));
        ok = false;
    }
    // Removed only after the archive is closed, so that a failed save leaves no partial workbook
    // behind.
    if (!ok) QFile::remove(path);
    return ok;
}

QString& copyFolder() {
    static QString folder;
    return folder;
}

void SetCopyFolder(const QString& folder) {
    copyFolder() = folder;
}

// The folder argument comes first, then the one from SetCopyFolder; both are used without a check.
// Only the documents folder is tested before falling back to the temporary one. No file is created
// here.
QString CopyPath(const QString& templatePath, const QDateTime& when, const QString& folder) {
    QString dir = folder.isEmpty() ? copyFolder() : folder;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QFileInfo info(dir);
        if (dir.isEmpty() || !info.isDir() || !info.isWritable()) dir = QDir::tempPath();
    }
    const QString base =
        QFileInfo(templatePath).completeBaseName() + u' ' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(dir).filePath(base + QStringLiteral(".xlsx"));
    // The plain name counts as the first, so the numbers start at "-2" and rise until a name is
    // free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dir).filePath(base + QStringLiteral("-%1.xlsx").arg(n));
    return path;
}

void SetOpener(Opener open) {
    // An empty function brings the desktop default back, so OpenFile has something to call.
    opener() = open ? std::move(open) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool OpenFile(const QString& path) {
    return opener()(QUrl::fromLocalFile(path));
}

} // namespace xlsx
