#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class QPainter;
class QPrinter;

namespace report {

// Settings of a PDF file. Qt writes PDF 1.4 with every font embedded as a subset, so the old exporter's
// compatibility levels (Acrobat 2.1 to 4.x) all give 1.4 and no font is ever left out; the picture
// quality applies to pictures, which no report holds yet.
struct PdfOptions {
    int Version = -1;     // 0 Acrobat 2.1, 1 Acrobat 3.x, 2 Acrobat 4.x; -1 not set
    int JpegQuality = -1; // 25, 50, 75 or 100; -1 not set
    QString NeverEmbedFonts;
};

// A box or a line end in twips, held in single precision: a year's print keeps millions of them, and a
// twip on any paper is exact to far below a printer's dot.
struct CompactRect {
    float x = 0, y = 0, w = 0, h = 0;
    CompactRect() = default;
    CompactRect(const QRectF& r)
        : x(float(r.x())), y(float(r.y())), w(float(r.width())), h(float(r.height())) {}
    operator QRectF() const { return {x, y, w, h}; }
    QPointF topLeft() const { return {x, y}; }
    qreal left() const { return x; }
    qreal top() const { return y; }
    qreal right() const { return qreal(x) + w; }
    qreal bottom() const { return qreal(y) + h; }
    qreal width() const { return w; }
    qreal height() const { return h; }
};
struct CompactLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    CompactLine() = default;
    CompactLine(const QLineF& l)
        : x1(float(l.x1())), y1(float(l.y1())), x2(float(l.x2())), y2(float(l.y2())) {}
    operator QLineF() const { return {x1, y1, x2, y2}; }
};

// The pages of a run report: positioned texts and lines in twips from the paper's top-left corner.
class Document {
public:
    struct Text {
        CompactRect rect;
        QString text;
        int font = 0;      // index into fonts()
        int flags = 0;     // Qt::AlignmentFlag | Qt::TextFlag
        bool clip = false; // the text runs beyond its box and is cut at it
        QRgb color = 0xff000000;
    };
    struct Line {
        CompactLine line;
        float width = 15; // twips
        QRgb color = 0xff000000;
    };
    using Item = std::variant<Text, Line>;
    struct Page {
        std::vector<Item> items; // in painting order
    };

    Document() = default;

    QString DocumentName;
    QPageLayout Layout; // paper and orientation; no margins

    int PageCount() const { return int(pages_.size()); }
    const Page& page(int index) const { return pages_.at(size_t(index)); }
    Page& page(int index) { return pages_.at(size_t(index)); }
    Page& addPage();
    void clear();
    // The paper in twips, as oriented.
    QSizeF paperSize() const;

    int fontIndex(const QFont& font);
    const std::vector<QFont>& fonts() const { return fonts_; }

    // The texts of a page in painting order.
    QStringList PageTexts(int index) const;

    // Paints one page; the painter's unit is the twip, its origin the paper's top-left corner.
    void Render(QPainter& painter, int index) const;
    // Paints every page (or the printer's chosen range) on a prepared printer; false when the printer
    // cannot be started.
    bool Print(QPrinter& printer) const;
    // Writes the pages into a PDF file. Throws db::Error 75 when the file cannot be written.
    void ExportPdf(const QString& fileName, const PdfOptions& options = {}) const;

private:
    std::vector<Page> pages_;
    std::vector<QFont> fonts_;
};

} // namespace report
