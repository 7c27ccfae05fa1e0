#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// A workbook read as its package, apart from the xlsx layer under test.
namespace xlsxtest {

// Every entry of a package, by name.
inline QMap<QString, QByteArray> entries(const QString& path) {
    QMap<QString, QByteArray> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        out.insert(zip.getCurrentFileName(), f.readAll());
    }
    return out;
}

// The widths the first sheet gives its columns, by column number from 1; a column without one is absent.
inline QMap<int, double> columnWidths(const QString& path) {
    QMap<int, double> widths;
    QXmlStreamReader xml(entries(path).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"col") continue;
        const QXmlStreamAttributes a = xml.attributes();
        for (int c = a.value(QStringLiteral("min")).toInt(); c <= a.value(QStringLiteral("max")).toInt(); ++c)
            widths.insert(c, a.value(QStringLiteral("width")).toDouble());
    }
    return widths;
}

} // namespace xlsxtest
