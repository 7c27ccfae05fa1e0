#pragma once

#include <QAbstractScrollArea>

namespace report {

class Document;

// The pages of a document laid out on a grey desk, drawn as they scroll into view: a report of thousands
// of pages opens as fast as one of a few, since no page is drawn before it is seen.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ViewMode { SinglePage, AllPages };

    explicit PageView(QWidget* parent = nullptr);

    // Shows the pages from the first; the document stays the caller's.
    void setDocument(const Document* document);

    // One column of pages fitted to the width, or every page side by side fitted into the view.
    ViewMode viewMode() const { return mode_; }
    void setViewMode(ViewMode mode);
    // 1 = the paper's real size on the screen. A set zoom holds until the view mode changes.
    double zoomFactor() const;
    void setZoomFactor(double zoom);
    void zoomIn(double factor);
    void zoomOut(double factor);

    int currentPage() const; // 1-based; 0 without pages
    // Scrolls the page to the top of the view.
    void setCurrentPage(int page);

    // How many pages have been drawn since the document was set (a page drawn again counts again).
    int pagesDrawn() const { return drawn_; }

signals:
    // The zoom, the mode or the current page changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int pageCount() const;
    int columns() const;
    // Pixels per twip at the zoom in force.
    double scale() const;
    double fittedZoom() const;
    QSize pageSize() const;          // pixels
    QRect pageRect(int index) const; // content coordinates
    QPoint offset() const;           // content point at the viewport's top-left corner
    void relayout();
    int pageAtTop() const;

    const Document* document_ = nullptr;
    ViewMode mode_ = SinglePage;
    bool fitted_ = true;
    double zoom_ = 1;
    int current_ = 0;
    bool scrolling_ = false;
    int drawn_ = 0;
};

} // namespace report
