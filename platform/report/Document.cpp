/*
 * Holds a report's pages in memory and replays them onto a printer or into a PDF. A caller adds a
 * page, fills its items in painting order and stores in a text the number fontIndex gave for its
 * font. Render turns one page into painter calls, and both Print and ExportPdf go through it, so
 * the two outputs share one drawing path. Render counts in twips, so its caller must first bring
 * the painter to 1440 units an inch.
 */
#include "platform/report/Document.h"

#include "platform/db/Error.h"
#include "platform/report/Printer.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

// The reference points into a vector, so a further addPage may move the pages and leave it
// dangling: finish with one page before adding the next.
Document::Page& Document::addPage() {
    // Pages of one report hold about as many items each: room for the last page's count spares a long
    // report the copies and the spare memory of growing every page from nothing.
    const size_t expected = pages_.empty() ? 0 : pages_.back().items.size();
    pages_.emplace_back();
    pages_.back().items.reserve(expected);
    return pages_.back();
}

// The fonts go with the pages because texts refer to them by index; a number from fontIndex is
// void after this. DocumentName and Layout stay.
void Document::clear() {
    pages_.clear();
    fonts_.clear();
}

QSizeF Document::paperSize() const {
    const QSizeF upright = PaperTwips(Layout.pageSize());
    return Layout.orientation() == QPageLayout::Landscape ? upright.transposed() : upright;
}

// Equal fonts share one entry and new ones are appended, so an index stays good until clear.
int Document::fontIndex(const QFont& font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return int(i);
    fonts_.push_back(font);
    return int(fonts_.size()) - 1;
}

QStringList Document::PageTexts(int index) const {
    QStringList out;
    for (const Item& item : page(index).items)
        if (const Text* t = std::get_if<Text>(&item)) out << t->text;
    return out;
}

void Document::Render(QPainter& painter, int index) const {
    // Font and pen are set again only on a change. No font has index -1, so the first text sets
    // its font.
    int currentFont = -1;
    QRgb currentColor = 0;
    bool penForText = false;
    for (const Item& item : page(index).items) {
        if (const Text* t = std::get_if<Text>(&item)) {
            if (t->font != currentFont) {
                painter.setFont(fonts_[size_t(t->font)]);
                currentFont = t->font;
            }
            // A line leaves its own pen in the painter, so the next text sets the pen again even
            // when its colour is the same as before.
            if (!penForText || t->color != currentColor) {
                painter.setPen(QColor::fromRgba(t->color));
                currentColor = t->color;
                penForText = true;
            }
            if (t->clip) {
                painter.save();
                painter.setClipRect(QRectF(t->rect), Qt::IntersectClip);
                painter.drawText(QRectF(t->rect), t->flags, t->text);
                painter.restore();
                currentFont = -1;
                penForText = false;
            } else {
                painter.drawText(QRectF(t->rect), t->flags, t->text);
            }
        } else {
            const Line& l = std::get<Line>(item);
            QPen pen(QColor::fromRgba(l.color));
            pen.setWidthF(l.width);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(l.line));
            penForText = false;
        }
    }
}

bool Document::Print(QPrinter& printer) const {
    // The printer counts pages from 1 and gives 0 for no choice: a range of 2 to 3 becomes indexes
    // 1 and 2.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : PageCount() - 1;
    to = qMin(to, PageCount() - 1);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // An inch is 1440 twips, so at 600 dpi one twip is 600 / 1440, about 0.417 dots.
    const double scale = printer.resolution() / 1440.0;
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        Render(painter, i);
        painter.restore();
    }
    painter.end();
    return true;
}

void Document::ExportPdf(const QString& fileName, const PdfOptions& options) const {
    Q_UNUSED(options);
    {
        // QPdfWriter reports no failure of its own: try the file first.
        QFile probe(fileName);
        // Truncate empties an existing file; the enclosing block closes it before the writer opens
        // the same name.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw db::Error(
                75, QStringLiteral("文件不能写入：%1。请检查目录是否存在、是否有写入权限。").arg(fileName),
                QStringLiteral("report"));
    }
    QPdfWriter writer(fileName);
    // At this resolution one device unit is one twip, so Render runs without the scaling that
    // Print needs.
    writer.setResolution(1440);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setTitle(DocumentName);
    writer.setCreator(QStringLiteral("check"));
    writer.setPageLayout(Layout);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw db::Error(
            75, QStringLiteral("文件不能写入：%1。请检查目录是否存在、是否有写入权限。").arg(fileName),
            QStringLiteral("report"));
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0) writer.newPage();
        Render(painter, i);
    }
    if (!painter.end())
        throw db::Error(57, QStringLiteral("文件没有写完：%1。请检查磁盘空间后重试。").arg(fileName),
                        QStringLiteral("report"));
}

} // namespace report
