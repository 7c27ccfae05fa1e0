/*
 * Shows a document's pages as white sheets in a scrolling grid and paints just the sheets that
 * touch the area to be repainted. Paper sizes come in twips; the zoom turns them into pixels, from
 * which each sheet's place is worked out and then shifted by the scroll position. A change of
 * document, mode, zoom or window size runs relayout() first, which sets the scroll ranges, and
 * then setCurrentPage(), which scrolls within them. Scrolling by the user goes the other way:
 * scrollContentsBy() works out the current page from the scroll position.
 */
#include "platform/report/PageView.h"

#include "platform/report/Document.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr int kGap = 12;          // pixels around and between the pages
constexpr double kMinZoom = 0.01; // a fitted zoom never collapses the pages

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setDocument(const Document* document) {
    document_ = document;
    drawn_ = 0;
    current_ = pageCount() ? 1 : 0;
    relayout();
    setCurrentPage(current_);
}

int PageView::pageCount() const {
    return document_ ? document_->PageCount() : 0;
}

int PageView::columns() const {
    if (mode_ == SinglePage) return 1;
    // Gives a nearly square grid: 10 pages make ceil(3.16) = 4 columns, hence 3 rows. The minimum
    // of 1 matters without pages, since fittedZoom() and pageRect() divide by this number.
    return std::max(1, int(std::ceil(std::sqrt(double(pageCount())))));
}

void PageView::setViewMode(ViewMode mode) {
    mode_ = mode;
    fitted_ = true;
    relayout();
    setCurrentPage(current_);
}

double PageView::fittedZoom() const {
    if (!document_) return 1;
    const QSizeF paper = document_->paperSize() * (viewport()->logicalDpiX() / 1440.0);
    if (paper.isEmpty()) return 1;
    const int cols = columns();
    // The gaps keep their pixel width at every zoom, so they come off the view before the
    // division. With paper 816 pixels wide at zoom 1, one column and a view of 840, this gives
    // (840 - 24) / 816 = 1.
    const double across = (viewport()->width() - kGap * (cols + 1)) / (cols * paper.width());
    if (mode_ == SinglePage) return std::max(kMinZoom, across);
    const int rows = (pageCount() + cols - 1) / cols;
    const double down = (viewport()->height() - kGap * (rows + 1)) / (std::max(1, rows) * paper.height());
    return std::max(kMinZoom, std::min(across, down));
}

double PageView::zoomFactor() const {
    return fitted_ ? fittedZoom() : zoom_;
}

void PageView::setZoomFactor(double zoom) {
    fitted_ = false;
    zoom_ = std::max(kMinZoom, zoom);
    relayout();
    setCurrentPage(current_);
}

void PageView::zoomIn(double factor) {
    // Starts from the zoom in force, so a step taken from a fitted zoom is relative to what is on
    // the screen; from then on the zoom is a set one.
    setZoomFactor(zoomFactor() * factor);
}

void PageView::zoomOut(double factor) {
    setZoomFactor(zoomFactor() / factor);
}

double PageView::scale() const {
    return zoomFactor() * viewport()->logicalDpiX() / 1440.0;
}

QSize PageView::pageSize() const {
    if (!document_) return {};
    const QSizeF paper = document_->paperSize() * scale();
    return {std::max(1, int(std::lround(paper.width()))), std::max(1, int(std::lround(paper.height())))};
}

QRect PageView::pageRect(int index) const {
    const QSize size = pageSize();
    const int cols = columns();
    return {kGap + (index % cols) * (size.width() + kGap), kGap + (index / cols) * (size.height() + kGap),
            size.width(), size.height()};
}

QPoint PageView::offset() const {
    const QSize size = pageSize();
    const int width = columns() * (size.width() + kGap) + kGap;
    // A desk narrower than the view stands in its middle.
    const int x =
        width < viewport()->width() ? -(viewport()->width() - width) / 2 : horizontalScrollBar()->value();
    return {x, verticalScrollBar()->value()};
}

void PageView::relayout() {
    const QSize size = pageSize();
    const int cols = columns();
    const int rows = pageCount() ? (pageCount() + cols - 1) / cols : 0;
    const int width = cols * (size.width() + kGap) + kGap;
    const int height = rows * (size.height() + kGap) + kGap;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

int PageView::currentPage() const {
    return current_;
}

void PageView::setCurrentPage(int page) {
    const int n = pageCount();
    current_ = n ? std::clamp(page, 1, n) : 0;
    if (n) {
        // The scroll bar's change comes back through scrollContentsBy(), which would take the
        // first page of the top row as current. In a grid of 4 columns, choosing page 3 would turn
        // into page 1 without this flag.
        scrolling_ = true;
        verticalScrollBar()->setValue(pageRect(current_ - 1).top() - kGap);
        scrolling_ = false;
    }
    viewport()->update();
    emit previewChanged();
}

int PageView::pageAtTop() const {
    const int n = pageCount();
    if (!n) return 0;
    const int rowHeight = pageSize().height() + kGap;
    // With pages 100 high, rows are 112 apart. At y = 111 the quotient is -1 / 112, which floor
    // takes to -1, so row 0 still counts; at y = 112 it is 0 and row 1 is the first. Integer
    // division would round the -1 / 112 to 0 and leave row 0 too early.
    const int y = offset().y();
    // The first row whose page still shows below the view's top edge.
    const int row = std::max(0, int(std::floor(double(y - kGap - pageSize().height()) / rowHeight)) + 1);
    return std::min(n, row * columns() + 1);
}

void PageView::scrollContentsBy(int, int) {
    viewport()->update();
    if (scrolling_) return;
    const int top = pageAtTop();
    if (top == current_) return;
    current_ = top;
    emit previewChanged();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    if (current_) setCurrentPage(current_);
}

void PageView::paintEvent(QPaintEvent* event) {
    const int n = pageCount();
    if (!n) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPoint off = offset();
    const QRect area = event->rect();
    const int cols = columns();
    const int rowHeight = pageSize().height() + kGap;
    const double s = scale();
    const int firstRow = std::max(0, (area.top() + off.y() - kGap) / rowHeight);
    const int lastRow = (area.bottom() + off.y()) / rowHeight;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int index = row * cols + col;
            // The last row may be only partly filled, and lastRow may lie below the desk's end;
            // running out of pages ends both cases.
            if (index >= n) return;
            // For a centred desk off.x() is negative, so subtracting it moves the page right: a
            // desk of 500 in a view of 800 has x = -150.
            const QRect page = pageRect(index).translated(-off);
            if (!page.intersects(area)) continue;
            painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
            painter.fillRect(page, Qt::white);
            painter.save();
            painter.setClipRect(page);
            painter.translate(page.topLeft());
            // From here the painter works in twips from the page's top-left corner, so Render
            // draws the same at every zoom.
            painter.scale(s, s);
            document_->Render(painter, index);
            painter.restore();
            ++drawn_;
        }
    }
}

} // namespace report
