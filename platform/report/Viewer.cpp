/*
 * Puts a tool bar over a page preview and keeps the two in step. Page moves from the arrows, the
 * page box, Back, Forward and SetCurrentPage all pass through goToPage, which clamps the number,
 * records history where asked and moves the preview. syncControls then reads page, count and zoom
 * back from the preview, so the preview holds that state and the controls only mirror it.
 * SetReport and SetDocument both end in refresh, which starts the new pages with an empty history.
 * Printing takes its own path, through a dialog or an installed hook.
 */
#include "platform/report/Viewer.h"

#include "platform/report/Document.h"
#include "platform/report/PageView.h"
#include "platform/report/Report.h"
#include "platform/ui/StandardIcon.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

// One hook shared by all viewers, created empty on first use; while it is empty PrintPages shows
// the real dialog.
Viewer::PrintDialogHook& printDialogHook() {
    static Viewer::PrintDialogHook hook;
    return hook;
}

// The desktop theme's icon wins; the style's standard pixmap steps in where the theme has none of
// that name.
QIcon themed(const char* name, const QWidget* widget, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(name), ui::StandardIcon(widget, fallback));
}

// Percentages that serve as both the caption and the data of the zoom box entries. Ascending order
// matters on a tie: syncControls keeps the first nearest entry, so the lower one.
const int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

} // namespace

Viewer::Viewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    preview_ = new PageView(this);
    layout->addWidget(toolBar_);
    layout->addWidget(preview_, 1);

    // The separators fill the unused positions, so that each tool added below lands on the index
    // its ToolPosition value names; adding or dropping one here shifts all that follow. Their -1
    // keeps them apart from real identifiers.
    toolBar_->addSeparator()->setData(-1); // 0: contents
    toolBar_->addSeparator()->setData(-1); // 1
    QAction* print = addTool(QIcon::fromTheme(QStringLiteral("document-print")), tr("Print"), ToolPrint);
    toolBar_->addSeparator()->setData(-1); // 3
    for (int i = 4; i <= 7; ++i)
        toolBar_->addSeparator()->setData(-1);
    QAction* single = addTool(ui::StandardIcon(this, QStyle::SP_FileIcon), {}, ToolSinglePage);
    QAction* multiple = addTool(ui::StandardIcon(this, QStyle::SP_FileDialogListView), {}, ToolMultiplePages);
    toolBar_->addSeparator()->setData(-1); // 10
    QAction* zoomOut =
        addTool(QIcon::fromTheme(QStringLiteral("zoom-out")), QStringLiteral("－"), ToolZoomOut);
    QAction* zoomIn = addTool(QIcon::fromTheme(QStringLiteral("zoom-in")), QStringLiteral("＋"), ToolZoomIn);
    zoomBox_ = new QComboBox(toolBar_);
    for (int z : kZoomSteps)
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    toolBar_->addWidget(zoomBox_)->setData(ToolZoom);
    toolBar_->addSeparator()->setData(-1); // 14
    QAction* previous = addTool(themed("go-up", this, QStyle::SP_ArrowUp), {}, ToolPreviousPage);
    QAction* next = addTool(themed("go-down", this, QStyle::SP_ArrowDown), {}, ToolNextPage);
    pageBox_ = new QSpinBox(toolBar_);
    pageBox_->setRange(0, 0);
    toolBar_->addWidget(pageBox_)->setData(ToolPageNumber);
    toolBar_->addSeparator()->setData(-1); // 18
    QAction* back = addTool(themed("go-previous", this, QStyle::SP_ArrowBack), tr("Back"), ToolBack);
    QAction* forward = addTool(themed("go-next", this, QStyle::SP_ArrowForward), tr("Forward"), ToolForward);

    connect(toolBar_, &QToolBar::actionTriggered, this, &Viewer::ToolClick);
    connect(print, &QAction::triggered, this, [this] {
        // Nothing thrown may unwind through the tool bar's event: the host tells it.
        try {
            PrintPages();
        } catch (const db::Error& e) {
            emit PrintFailed(e.Number, e.Description);
        }
    });
    connect(single, &QAction::triggered, this, [this] {
        preview_->setViewMode(PageView::SinglePage);
        syncControls();
    });
    connect(multiple, &QAction::triggered, this, [this] {
        preview_->setViewMode(PageView::AllPages);
        syncControls();
    });
    connect(zoomOut, &QAction::triggered, this, [this] {
        preview_->zoomOut(1.25);
        syncControls();
    });
    connect(zoomIn, &QAction::triggered, this, [this] {
        preview_->zoomIn(1.25);
        syncControls();
    });
    // activated reports only a choice by the user, so syncControls can set the index without
    // zooming. The entry's data is a percentage: 150 becomes the factor 1.5.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        preview_->setZoomFactor(zoomBox_->itemData(index).toInt() / 100.0);
        syncControls();
    });
    connect(previous, &QAction::triggered, this, [this] { goToPage(CurrentPage() - 1, true); });
    connect(next, &QAction::triggered, this, [this] { goToPage(CurrentPage() + 1, true); });
    // valueChanged also fires when code sets the value, which is why syncControls blocks the box's
    // signals.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page, true); });
    // Back and Forward move pages between the two stacks themselves and pass false, since a
    // remembered move would push the page again and empty forward_. With back_ holding 1, 3 and
    // page 5 shown, Back puts 5 on forward_, shows 3 and leaves 1.
    connect(back, &QAction::triggered, this, [this] {
        if (back_.empty()) return;
        forward_.push_back(CurrentPage());
        const int page = back_.back();
        back_.pop_back();
        goToPage(page, false);
    });
    connect(forward, &QAction::triggered, this, [this] {
        if (forward_.empty()) return;
        back_.push_back(CurrentPage());
        const int page = forward_.back();
        forward_.pop_back();
        goToPage(page, false);
    });
    // Changes that start in the preview itself reach the controls this way too.
    connect(preview_, &PageView::previewChanged, this, &Viewer::syncControls);
    syncControls();
}

Viewer::~Viewer() = default;

// A caption with an access key ("&P打印") keeps it on its button: the letter underlined, Alt and the letter
// click it, instead of the letter standing in the text as a plain character.
static void keepAccessKey(QAction* a) {
    // A tool button shows the action's icon text, which Qt derives from the text with the
    // ampersand removed. The inequality test also ends the recursion: setIconText emits changed,
    // which calls this again.
    const auto keep = [a] {
        if (a->text().contains(u'&') && a->iconText() != a->text()) a->setIconText(a->text());
    };
    keep();
    // Repeated on every change, so a caption the host sets later keeps its key as well.
    QObject::connect(a, &QAction::changed, a, keep);
}

QAction* Viewer::addTool(const QIcon& icon, const QString& text, int id) {
    QAction* a = toolBar_->addAction(icon, text);
    a->setData(id);
    keepAccessKey(a);
    return a;
}

// Keeps the address of the report's own pages, not a copy; null empties the viewer.
void Viewer::SetReport(Report* report) {
    report_ = report;
    document_ = report ? &report->Pages() : nullptr;
    refresh();
}

void Viewer::SetDocument(const Document* document) {
    report_ = nullptr;
    document_ = document;
    refresh();
}

// The history holds page numbers of the previous pages, so it goes before the new ones are shown,
// and the move to page 1 is not remembered.
void Viewer::refresh() {
    back_.clear();
    forward_.clear();
    preview_->setDocument(document_);
    goToPage(1, false);
}

QList<QAction*> Viewer::Tools() const {
    return toolBar_->actions();
}

QAction* Viewer::Tool(int position) const {
    const QList<QAction*> tools = Tools();
    return position >= 0 && position < tools.size() ? tools[position] : nullptr;
}

// Tool() gives null for a position out of range, negative ones included, and insertAction appends
// on null. The tool bar owns the new action.
QAction* Viewer::InsertTool(int position, const QString& caption) {
    auto* a = new QAction(caption, toolBar_);
    a->setData(-1);
    keepAccessKey(a);
    toolBar_->insertAction(Tool(position), a);
    return a;
}

int Viewer::PageCount() const {
    return document_ ? document_->PageCount() : 0;
}

// Clamped because the preview's own number may lie outside the pages; callers can rely on 1 to
// PageCount(), or 0 when there are none.
int Viewer::CurrentPage() const {
    return PageCount() == 0 ? 0 : qBound(1, preview_->currentPage(), PageCount());
}

void Viewer::SetCurrentPage(int page) {
    goToPage(page, true);
}

bool Viewer::MultiplePages() const {
    return preview_->viewMode() != PageView::SinglePage;
}

double Viewer::Zoom() const {
    return preview_->zoomFactor();
}

// Out-of-range requests go to the nearest end: page 15 of 12 shows 12. A move that stays on the
// same page leaves the history alone, while a remembered move to another page drops the forward
// pages.
void Viewer::goToPage(int page, bool remember) {
    if (PageCount() == 0) {
        syncControls();
        return;
    }
    page = qBound(1, page, PageCount());
    const int current = CurrentPage();
    if (page != current && remember) {
        back_.push_back(current);
        forward_.clear();
    }
    preview_->setCurrentPage(page);
    syncControls();
}

void Viewer::syncControls() {
    const int count = PageCount();
    const int page = CurrentPage();
    // Without this, setRange or setValue could emit valueChanged and run goToPage again from
    // inside the update.
    const QSignalBlocker blockPage(pageBox_);
    pageBox_->setRange(count ? 1 : 0, count);
    pageBox_->setValue(page);
    pageBox_->setSuffix(QStringLiteral(" / %1").arg(count));
    const QSignalBlocker blockZoom(zoomBox_);
    const int percent = int(std::lround(Zoom() * 100));
    int best = 0;
    // Picks the entry nearest to the real zoom, which need not be a listed step: at 156 percent,
    // 150 is 6 away and 200 is 44 away, so 150 shows. The preview's zoom is not changed.
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (std::abs(zoomBox_->itemData(i).toInt() - percent) <
            std::abs(zoomBox_->itemData(best).toInt() - percent))
            best = i;
    zoomBox_->setCurrentIndex(best);
    Tool(ToolPreviousPage)->setEnabled(page > 1);
    Tool(ToolNextPage)->setEnabled(page < count);
    Tool(ToolBack)->setEnabled(!back_.empty());
    Tool(ToolForward)->setEnabled(!forward_.empty());
    Tool(ToolPrint)->setEnabled(count > 0);
}

// The old hook is moved out before the new one takes its place, so a caller can put it back
// afterwards.
Viewer::PrintDialogHook Viewer::SetPrintDialogHook(PrintDialogHook hook) {
    PrintDialogHook old = std::move(printDialogHook());
    printDialogHook() = std::move(hook);
    return old;
}

bool Viewer::PrintPages() {
    if (!document_ || document_->PageCount() == 0) return false;
    // As every print: without any printer the job would go nowhere.
    CheckPrinters(Printer.DeviceName);
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, Printer.DeviceName, document_->DocumentName, document_->Layout);
    // Preset before the hook or dialog runs, so either starts from the full page range and may
    // narrow it.
    printer.setFromTo(1, document_->PageCount());
    if (printDialogHook()) {
        if (!printDialogHook()(printer)) return false;
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, document_->PageCount());
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    PrintDocument(*document_, printer, Printer.DeviceName);
    return true;
}

} // namespace report
