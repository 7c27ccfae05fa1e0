/*
 * Builds a report from sections and controls, lays it out over a record set into a Document of
 * pages, and prints those pages. Report holds the design and the finished pages; a Runner made for
 * one run holds the working state. For each row the Runner closes the groups that ended, opens the
 * new ones and places the detail. Each band passes through place(), which fills its fields, calls
 * the format handler, measures it, starts a new page if needed and draws it. Printing asks the
 * print service before and after the job and throws an error with advice for the user when the job
 * was refused or is held.
 */
#include "platform/report/Report.h"

#include "platform/db/Recordset.h"
#include "platform/report/Fonts.h"
#include "platform/report/Format.h"
#include "platform/ui/DecimalSum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

namespace report {

namespace {

// Being noreturn, this lets functions that return a reference end with it when nothing was found.
[[noreturn]] void fail(int number, const QString& description) {
    throw db::Error(number, description, QStringLiteral("report"));
}

constexpr int kDuplicateKey = 457; // the old "key already associated with an element of this collection"

// The order in which sections stand in the report, whatever order they are added in. AddSection()
// compares these numbers.
int rank(SectionType t) {
    switch (t) {
    case SectionType::ReportHeader:
        return 0;
    case SectionType::PageHeader:
        return 1;
    case SectionType::GroupHeader:
        return 2;
    case SectionType::Detail:
        return 3;
    case SectionType::GroupFooter:
        return 4;
    case SectionType::PageFooter:
        return 5;
    case SectionType::ReportFooter:
        return 6;
    }
    return 3;
}

Report::PrinterDialogHook& printerDialogHook() {
    static Report::PrinterDialogHook hook;
    return hook;
}

} // namespace

// ---- controls and sections

void Control::SetLine(double x1, double y1, double x2, double y2) {
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    // The ends stay as given, since drawing uses them; the box is put upright. A line from (0,
    // 500) to (300, 100) gets Top 100 and Height 400.
    Left = std::min(x1, x2);
    Top = std::min(y1, y2);
    Width = std::fabs(x2 - x1);
    Height = std::fabs(y2 - y1);
}

Control& Section::AddControl(ControlType type, const QString& name) {
    // Names are unique within a section, ignoring case, but any number of controls may go without
    // a name.
    if (!name.isEmpty() && Find(name))
        fail(kDuplicateKey, QStringLiteral("The section %1 already has a control named %2.").arg(Name, name));
    controls_.push_back(std::make_unique<Control>(type, name));
    return *controls_.back();
}

Control& Section::AddLabel(const QString& name, const QString& caption) {
    Control& c = AddControl(ControlType::Label, name);
    c.Text = caption;
    return c;
}

Control& Section::AddField(const QString& name, const QString& dataField) {
    Control& c = AddControl(ControlType::Field, name);
    c.DataField = dataField;
    return c;
}

Control& Section::AddLine(const QString& name, double x1, double y1, double x2, double y2) {
    Control& c = AddControl(ControlType::Line, name);
    c.SetLine(x1, y1, x2, y2);
    return c;
}

Control* Section::Find(const QString& name) const {
    for (const auto& c : controls_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

Control& Section::Controls(const QString& name) const {
    if (Control* c = Find(name)) return *c;
    fail(db::ErrItemNotFound, QStringLiteral("The section %1 has no control named %2.").arg(Name, name));
}

// ---- the report

Report::Report() {
    InstallFontSubstitutions();
}

Report::~Report() = default;

Section& Report::AddSection(SectionType type, const QString& name) {
    if (FindSection(name))
        fail(kDuplicateKey, QStringLiteral("The report already has a section named %1.").arg(name));
    const int r = rank(type);
    auto at = sections_.end();
    // Stops at the first section that must come after the new one; with none, it goes last.
    // Headers of equal rank keep the order they were added in, outermost first, while footers
    // reverse it. Adding headers A, B and then footers FA, FB gives A, B, FB, FA around the
    // detail, the nesting that Runner::run() relies on to pair them.
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        const int other = rank((*it)->Type());
        // Group footers go in front of the footers already there: the innermost group is added last.
        if (other > r || (type == SectionType::GroupFooter && other == r)) {
            at = it;
            break;
        }
    }
    return **sections_.insert(at, std::make_unique<Section>(type, name));
}

Section* Report::FindSection(const QString& name) const {
    for (const auto& s : sections_)
        if (s->Name.compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Section& Report::Sections(const QString& name) const {
    if (Section* s = FindSection(name)) return *s;
    fail(db::ErrItemNotFound, QStringLiteral("The report has no section named %1.").arg(name));
}

Control& Report::Controls(const QString& name) const {
    // Names are unique only within a section, so the first section in report order that has the
    // name wins.
    for (const auto& s : sections_)
        if (Control* c = s->Find(name)) return *c;
    fail(db::ErrItemNotFound, QStringLiteral("The report has no control named %1.").arg(name));
}

// Destroys the sections with their controls, so references got from AddSection() or AddControl()
// end here. The record set is only let go of, not closed.
void Report::Clear() {
    Name.clear();
    Caption.clear();
    DocumentName.clear();
    PrintWidth = 9360;
    Printer = {};
    PageSettings = {};
    sections_.clear();
    handlers_.clear();
    recordset_ = nullptr;
    pages_.clear();
    currentRow_ = -1;
}

QString Report::FindLayout(const QString& appPath, const QString& fileName) {
    // The folder passed in comes before the program's own, so a layout there takes precedence. An
    // empty result means neither has the file.
    const QStringList folders = {appPath, QCoreApplication::applicationDirPath()};
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString path = QDir(folder).filePath(QStringLiteral("AReport/") + fileName);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

void Report::OnFormat(const QString& sectionName, std::function<void(Section&)> handler) {
    // The lower-case key matches the lookup in Runner::place(). A second handler for the same
    // section replaces the first.
    handlers_.insert(sectionName.toLower(), std::move(handler));
}

QVariant Report::Value(const QString& field) const {
    // There is a current row only while a run places bands over at least one row; at other times
    // the value is null rather than an error.
    if (!recordset_ || currentRow_ < 0) return {};
    const int i = recordset_->FieldIndex(field);
    if (i < 0) fail(db::ErrItemNotFound, QStringLiteral("The record set has no field %1.").arg(field));
    return recordset_->cell(currentRow_, i);
}

Report::PrinterDialogHook Report::SetPrinterDialogHook(PrinterDialogHook hook) {
    // The old hook is handed back so that the caller can put it in again later.
    PrinterDialogHook old = std::move(printerDialogHook());
    printerDialogHook() = std::move(hook);
    return old;
}

bool Report::PrinterDialog(QWidget* parent) {
    // A hook stands in for the whole dialog, and its result is returned as the user's answer.
    if (printerDialogHook()) return printerDialogHook()(*this);
    QPrinter printer(QPrinter::HighResolution);
    if (!Printer.DeviceName.isEmpty() && Printers().printerNames().contains(Printer.DeviceName))
        printer.setPrinterName(Printer.DeviceName);
    QPageLayout layout = PageLayoutOf(Printer, PageSettings);
    // PageLayoutOf() leaves the margins at 0, so the dialog gets them here, in points: 1440 twips
    // / 20 = 72.
    layout.setMargins(QMarginsF(PageSettings.LeftMargin / 20, PageSettings.TopMargin / 20,
                                PageSettings.RightMargin / 20, PageSettings.BottomMargin / 20));
    printer.setPageLayout(layout);
    QPrintDialog dialog(&printer, parent);
    // Cancelling returns before anything is read back, so the settings stay unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    TakePrinterSettings(printer, Printer, PageSettings);
    return true;
}

namespace {

// The printer set-up window, where the user picks the printer every report prints on.
const QString kWhereToPick = QStringLiteral("“系统设置 → 打印机设置”");

// A printer error: what went wrong with the printer named (none when no name is known) and what to do.
db::Error printerError(const QString& wrong, const QString& name, const QString& advice) {
    // The quotation marks come with the name, so a message without a known printer shows no empty
    // pair of them.
    const QString which = name.isEmpty() ? QString() : QStringLiteral("“%1”").arg(name);
    return db::Error(kPrinterError, wrong.arg(which) + QStringLiteral("\n\r") + advice.arg(kWhereToPick),
                     QStringLiteral("report"));
}

} // namespace

db::Error NoPrinterError(const QString& chosen) {
    return printerError(QStringLiteral("找不到打印机%1，没有打印！"), chosen,
                        QStringLiteral("这台电脑上没有可用的打印机。请先安装打印机，再在%1中选定它。"));
}

db::Error PrinterNotStartedError(const QString& name) {
    return printerError(QStringLiteral("打印机%1无法启动，没有打印！"), name,
                        QStringLiteral("请检查打印机是否开着、连接是否正常，或在%1中另选一台打印机。"));
}

db::Error PrintServiceDownError() {
    return db::Error(
        kPrinterError,
        QStringLiteral("打印服务没有运行，没有打印！\n\r请启动这台电脑的打印服务（CUPS），或请系统管理员"
                       "检查打印服务器，然后再打印。"),
        QStringLiteral("report"));
}

db::Error QueueNotAcceptingError(const QString& name) {
    return printerError(
        QStringLiteral("打印机%1现在不接受打印任务，没有打印！"), name,
        QStringLiteral(
            "请在打印服务中让它重新接受任务（系统管理员可用 cupsaccept 命令），然后再打印；或在%1中"
            "另选一台打印机。"));
}

db::Error QueueGoneError(const QString& name) {
    return printerError(
        QStringLiteral("打印服务中已没有打印机%1（它已被删除或改名），没有打印！"), name,
        QStringLiteral("请另选一台打印机再打印，常用的打印机可在%1中选定；仍要用这台打印机，请系统管理员"
                       "在打印服务中重新添加它。"));
}

db::Error JobHeldError(const QString& name) {
    return printerError(
        QStringLiteral("打印机%1已停止，打印任务在队列中等待，还没有打出来！"), name,
        QStringLiteral(
            "请检查打印机是否卡纸、缺纸、开着并连接正常，排除后在打印服务中恢复它（系统管理员可用 "
            "cupsenable 命令），任务会接着打出来，不必再打印一次。要改用别的打印机，请先在打印服务中"
            "取消这个任务，再在%1中另选一台打印机。"));
}

db::Error JobRefusedError(const QString& name, const QString& said) {
    // The service's own words go in brackets after the message, and blank ones leave the brackets
    // out too.
    const QString why = said.trimmed().isEmpty() ? QString() : QStringLiteral("（%1）").arg(said.trimmed());
    return printerError(
        QStringLiteral("打印服务没有接受打印机%1的打印任务，没有打印！") + why, name,
        QStringLiteral("请检查这台打印机在打印服务中的状态后再打印，或在%1中另选一台打印机。"));
}

// The tests go from the service to the queue to its readiness, because QueueStateOf() leaves the
// later answers at their defaults when an earlier one fails.
std::optional<db::Error> RefusalBefore(const QString& name, const QueueState& before) {
    if (!before.serviceRunning) return PrintServiceDownError();
    if (!before.listed) return QueueGoneError(name);
    if (!before.accepting) return QueueNotAcceptingError(name);
    // A stopped queue still takes the job and keeps it: it comes out once the fault is cleared.
    return std::nullopt;
}

std::optional<db::Error> RefusalAfter(const QString& name, const JobAnswer& job, const QueueState& after) {
    // A service that stops after it took the job is no refusal: the other answers then stand at
    // their defaults and the function ends without an error.
    if (!job.taken && !after.serviceRunning) return PrintServiceDownError();
    // A queue deleted as the job went in takes its jobs with it, taken or not.
    if (!after.listed) return QueueGoneError(name);
    if (!job.taken) {
        if (!after.accepting) return QueueNotAcceptingError(name);
        return JobRefusedError(name, job.said);
    }
    if (after.stopped) return JobHeldError(name);
    return std::nullopt;
}

void CheckPrinters(const QString& chosen) {
    // Only a complete lack of printers is an error here. A chosen printer that is missing while
    // others exist passes, and ConfigurePrinter() then leaves its name unset.
    if (!Printers().printerNames().isEmpty()) return;
    // Without its service no printer is listed: that is no missing printer.
    if (!Printers().queueState(chosen).serviceRunning) throw PrintServiceDownError();
    throw NoPrinterError(chosen);
}

void PrintDocument(const Document& pages, QPrinter& printer, const QString& chosen) {
    // The name is for the messages. The queue is asked for by the printer's own name, which may be
    // empty and then means the default queue.
    const QString name = printer.printerName().isEmpty() ? chosen : printer.printerName();
    // A file written by Qt itself (PDF) never reaches the print service.
    const bool service = printer.outputFormat() == QPrinter::NativeFormat;
    if (service) {
        // Asked before painting, so a job that cannot be taken is never started.
        if (auto refused = RefusalBefore(name, Printers().queueState(printer.printerName()))) throw *refused;
    }
    if (!printer.isValid() || !pages.Print(printer)) throw PrinterNotStartedError(name);
    if (service) {
        // The job's answer must be fetched before queueState(): with CUPS both use this thread's
        // last status, and the queue question would overwrite it.
        const JobAnswer job = Printers().lastJob();
        if (auto refused = RefusalAfter(name, job, Printers().queueState(printer.printerName())))
            throw *refused;
    }
}

void Report::Print() {
    // Pages from an earlier run are printed as they are, so changes to the design or data show
    // only after another Run(). This comes before ConfigurePrinter(), which needs the layout that
    // the run stores with the pages.
    if (pages_.PageCount() == 0) Run();
    // Without any printer the job would go nowhere: say so, naming the printer the settings ask for.
    CheckPrinters(Printer.DeviceName);
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, Printer.DeviceName, DocumentName, pages_.Layout);
    PrintDocument(pages_, printer, Printer.DeviceName);
}

void Report::Print(QPrinter& printer) {
    // The caller's printer is used as it was set up; neither its name nor its page layout is
    // touched here.
    if (pages_.PageCount() == 0) Run();
    PrintDocument(pages_, printer, {});
}

void Report::ExportPdf(const QString& fileName, const PdfOptions& options) const {
    // Writes the pages that Run() left and lays out none itself, so the run has to come first.
    pages_.ExportPdf(fileName, options);
}

// ---- running

class Runner {
public:
    explicit Runner(Report& report) : r_(report), doc_(report.pages_) {}
    void run();

private:
    // A control as measured, with its rectangle relative to the section. measure() makes one for
    // each visible control that is not a line, in section order, and draw() walks the same
    // controls in step. No control's visibility may change between the two.
    struct Placed {
        const Control* control;
        QRectF rect;
        QString text;
        int font;
        int flags;
        bool clip;
    };
    // Where a total page count has to be written once it is known. The item is kept as an index,
    // since the page's list grows after it is noted.
    struct LateText {
        int page;
        size_t item;
        QString format;
    };

    int fieldIndex(const QString& name);
    QVariant summary(const Control& c, int begin, int end);
    std::pair<int, int> summaryRange(const Section& s, const Control& c) const;
    int groupLevelOf(const Section& s) const;
    void bind(Section& s, int row);
    int fontOf(const Control& c);
    double measure(Section& s, std::vector<Placed>& placed);
    // Body bands can start a new page. The others are placed while a page is being started or
    // finished, where another break would call those steps again from within.
    enum class Band { Body, PageBand, ReportHeader };
    void place(Section* s, int row, Band band = Band::Body);
    void draw(const Section& s, const std::vector<Placed>& placed, double top);
    void addVertical(const Document::Line& l);
    void startPage(int row);
    void finishPage(int row);
    bool groupBreaks(int row, int level) const;

    Report& r_;
    Document& doc_;
    db::Recordset* rs_ = nullptr;
    int rows_ = 0;

    Section* reportHeader_ = nullptr;
    Section* pageHeader_ = nullptr;
    Section* detail_ = nullptr;
    Section* pageFooter_ = nullptr;
    Section* reportFooter_ = nullptr;
    std::vector<Section*> groupHeaders_; // outermost first
    std::vector<Section*> groupFooters_; // groupFooters_[i] closes groupHeaders_[i]; may be null
    std::vector<int> groupFields_;       // record-set field of each group, -1 for none
    // The rows of each group now open, as first row and one past the last.
    std::vector<std::pair<int, int>> groupRanges_;

    // The left margin, the body's top and its lower limit, in twips. The page footer starts at
    // bottom_.
    double left_ = 0, top_ = 0, bottom_ = 0;
    Document::Page* page_ = nullptr;
    // The page's last vertical rule at each x, by index: a band's rule that goes on where the one above
    // ended lengthens it, so a column's rule down a page is one line and not one a row.
    std::vector<size_t> verticals_;
    // Where the next band goes, in twips from the top of the paper.
    double y_ = 0;
    double bodyTop_ = 0;  // where the body starts under the page header
    int bandsOnPage_ = 0; // body bands on the page
    // Set by a band that asks for a break after itself and acted on by the next body band, so a
    // break after the last band leaves no empty page behind it.
    bool breakPending_ = false;
    QHash<QString, int> fieldCache_;
    struct FontUse {
        QString name;
        double size;
        int style;
        int index;
    };
    QHash<const Control*, FontUse> fontUse_; // the font each control used last
    QHash<QString, int> fontCache_;
    // Uses the document's font index, so a font's measurements and its drawing share one number.
    std::vector<QFontMetricsF> metrics_;
    std::vector<LateText> pageCounts_;
};

void Report::Run() {
    // A new Runner each time starts with empty caches; they depend on this run's record set,
    // controls and document.
    Runner runner(*this);
    runner.run();
}

int Runner::fieldIndex(const QString& name) {
    const QString key = name.toLower();
    auto it = fieldCache_.constFind(key);
    if (it != fieldCache_.constEnd()) return *it;
    // Needs a record set, so callers test rs_ first. An unknown name throws and ends the run.
    const int i = rs_->FieldIndex(name.trimmed());
    if (i < 0) fail(db::ErrItemNotFound, QStringLiteral("The record set has no field %1.").arg(name));
    fieldCache_.insert(key, i);
    return i;
}

bool Runner::groupBreaks(int row, int level) const {
    // The first row opens every group. After that a group also breaks when one outside it does:
    // with groups by month and customer, customer 7 in January followed by customer 7 in February
    // starts a new customer group. A group without a field (-1) breaks only along with an outer
    // one.
    if (row == 0) return true;
    for (int l = 0; l <= level; ++l) {
        const int f = groupFields_[size_t(l)];
        if (f >= 0 && rs_->cell(row, f) != rs_->cell(row - 1, f)) return true;
    }
    return false;
}

int Runner::groupLevelOf(const Section& s) const {
    // Relies on both lists having the same length, which run() sees to by filling in null footers.
    // The detail counts as part of the innermost group; page and report bands belong to none and
    // give -1.
    for (size_t i = 0; i < groupHeaders_.size(); ++i)
        if (groupHeaders_[i] == &s || groupFooters_[i] == &s) return int(i);
    if (&s == detail_) return int(groupHeaders_.size()) - 1;
    return -1;
}

std::pair<int, int> Runner::summaryRange(const Section& s, const Control& c) const {
    // A subtotal covers the group it names, or else the group its section belongs to. With no such
    // group it covers all rows, as a grand total does.
    if (c.Summary == SummaryType::SubTotal) {
        int level = -1;
        if (!c.SummaryGroup.isEmpty()) {
            for (size_t i = 0; i < groupHeaders_.size(); ++i)
                if (groupHeaders_[i]->Name.compare(c.SummaryGroup, Qt::CaseInsensitive) == 0) level = int(i);
            if (level < 0)
                fail(db::ErrItemNotFound,
                     QStringLiteral("The field %1 sums over a group %2 the report lacks.")
                         .arg(c.Name, c.SummaryGroup));
        } else {
            level = groupLevelOf(s);
        }
        if (level >= 0) return groupRanges_[size_t(level)];
    }
    return {0, rows_};
}

QVariant Runner::summary(const Control& c, int begin, int end) {
    // A field without a data field counts records; one whose data field cannot be read (no record set)
    // has no values.
    const bool counted = c.DataField.isEmpty();
    const int f = rs_ && !counted ? fieldIndex(c.DataField) : -1;
    int count = 0;
    double lo = 0, hi = 0;
    // Added as decimals: a charge and its refund total 0, not a tiny remainder.
    ui::DecimalSum exact;
    for (int row = begin; row < end; ++row) {
        double v = 1;
        QVariant value = 1;
        if (!counted) {
            if (f < 0) break;
            value = rs_->cell(row, f);
            // Nulls are left out of the count as well as the sum, so the average of 10, null and
            // 20 is 15.
            if (value.isNull()) continue;
            v = value.toDouble();
        }
        if (count == 0 || v < lo) lo = v;
        if (count == 0 || v > hi) hi = v;
        // Text (a NUMERIC read at full precision) is added as written, other values as their double.
        if (value.typeId() != QMetaType::QString || !exact.Add(value.toString())) exact.Add(v);
        ++count;
    }
    const double sum = exact.Value();
    switch (c.SummaryFunction) {
    case SummaryFunc::Sum:
        return sum;
    case SummaryFunc::Count:
        return count;
    case SummaryFunc::Avg:
        // Without values there is no average, smallest or largest, so these are null, while the
        // count is 0.
        return count ? QVariant(sum / count) : QVariant();
    case SummaryFunc::Min:
        return count ? QVariant(lo) : QVariant();
    case SummaryFunc::Max:
        return count ? QVariant(hi) : QVariant();
    }
    return {};
}

void Runner::bind(Section& s, int row) {
    for (const auto& c : s.Controls()) {
        if (c->Type() != ControlType::Field) continue;
        switch (c->Summary) {
        case SummaryType::None:
            // A field without a data field, or a report without a record set, keeps the text it
            // already has. Row -1 means there are no rows and formats a null.
            if (rs_ && !c->DataField.isEmpty())
                c->Text = FormatValue(row >= 0 ? rs_->cell(row, fieldIndex(c->DataField)) : QVariant(),
                                      c->OutputFormat);
            break;
        case SummaryType::GrandTotal:
        case SummaryType::SubTotal: {
            // This works in a group header too, because run() finds the group's last row before
            // placing the header.
            const auto [begin, end] = summaryRange(s, *c);
            c->Text = FormatValue(summary(*c, begin, end), c->OutputFormat);
            break;
        }
        case SummaryType::PageNumber:
        case SummaryType::PageCount:
            break; // filled when placed, and once the pages are counted
        }
    }
}

int Runner::fontOf(const Control& c) {
    // One bit for each style: bold 1, italic 2, underline 4, so bold and underlined is 5.
    const int style = int(c.FontBold) | int(c.FontItalic) << 1 | int(c.FontUnderline) << 2;
    auto used = fontUse_.find(&c);
    // A format handler may change a control's font from row to row, so the remembered index holds
    // only while name, size and style still match. The check saves building the text key for every
    // control of every row.
    if (used != fontUse_.end() && used->size == c.FontSize && used->style == style &&
        used->name == c.FontName)
        return used->index;
    const QString key = QStringLiteral("%1|%2|%3").arg(c.FontName).arg(c.FontSize).arg(style);
    int font = fontCache_.value(key, -1);
    if (font < 0) {
        const QFont f = MakeFont(c.FontName, c.FontSize, c.FontBold, c.FontItalic, c.FontUnderline);
        font = doc_.fontIndex(f);
        fontCache_.insert(key, font);
        while (metrics_.size() <= size_t(font))
            metrics_.emplace_back(f);
    }
    fontUse_.insert(&c, {c.FontName, c.FontSize, style, font});
    return font;
}

double Runner::measure(Section& s, std::vector<Placed>& placed) {
    placed.clear();
    double height = s.Height;
    for (const auto& c : s.Controls()) {
        if (!c->Visible || c->Type() == ControlType::Line) continue;
        const int font = fontOf(*c);
        const QFontMetricsF& fm = metrics_[size_t(font)];
        int flags = Qt::AlignTop | (c->Align == Alignment::Right    ? Qt::AlignRight
                                    : c->Align == Alignment::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft);
        flags |= c->MultiLine ? Qt::TextWordWrap : Qt::TextSingleLine;
        QRectF rect(c->Left, c->Top, c->Width, c->Height);
        // Stored texts keep their lines apart with CR alone: a line break like LF.
        QString text = c->Text;
        if (text.contains(u'\r')) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
        }
        bool clip = false;
        if (!text.isEmpty()) {
            // The common case, text without a line break that fits its width, skips the costlier
            // bounding box.
            const bool oneLine = !text.contains(u'\n') && fm.horizontalAdvance(text) <= rect.width();
            double needed = fm.height();
            double wide = 0;
            if (!oneLine) {
                const QRectF b = fm.boundingRect(QRectF(0, 0, rect.width(), 1e7), flags, text);
                needed = b.height();
                wide = b.width();
            }
            // Both the control and its section must allow growth. The section ends up taller by
            // the largest growth among its controls: with a section of 300, a control of 240 and
            // text needing 720, it becomes 300 + 720 - 240 = 780. Other controls keep their
            // places, so one that lies below is not pushed down.
            if (c->CanGrow && s.CanGrow && needed > rect.height()) {
                height = std::max(height, s.Height + needed - c->Height);
                rect.setHeight(needed);
            }
            // Compared after any growth, so text that grew is clipped only when it is too wide.
            // The half twip keeps rounding from counting as overflow.
            clip = needed > rect.height() + 0.5 || wide > rect.width() + 0.5;
        }
        placed.push_back({c.get(), rect, text, font, flags, clip});
    }
    return height;
}

void Runner::draw(const Section& s, const std::vector<Placed>& placed, double top) {
    auto item = placed.begin();
    const int pageNumber = doc_.PageCount();
    for (const auto& c : s.Controls()) {
        if (!c->Visible) continue;
        if (c->Type() == ControlType::Line) {
            Document::Line l;
            l.line = QLineF(left_ + c->X1, top + c->Y1, left_ + c->X2, top + c->Y2);
            l.width = float(std::max(1.0, c->LineWeight * 15));
            l.color = c->ForeColor.rgba();
            // Only rules drawn downwards are joined; one drawn upwards, or slanting, is stored as
            // it is.
            if (l.line.x1 == l.line.x2 && l.line.y1 < l.line.y2)
                addVertical(l);
            else
                page_->items.emplace_back(l);
            continue;
        }
        const Placed& p = *item++;
        Document::Text t;
        t.rect = p.rect.translated(left_, top);
        t.text = p.text;
        // The page is already in the document, so its count is this page's number, starting from
        // 1.
        if (c->Summary == SummaryType::PageNumber) t.text = FormatValue(pageNumber, c->OutputFormat);
        t.font = p.font;
        t.flags = p.flags;
        t.clip = p.clip;
        t.color = c->ForeColor.rgba();
        // Noted before the text is added, while the size of the list is still the index the text
        // will get.
        if (c->Summary == SummaryType::PageCount)
            pageCounts_.push_back({doc_.PageCount() - 1, page_->items.size(), c->OutputFormat});
        page_->items.emplace_back(std::move(t));
    }
}

void Runner::addVertical(const Document::Line& l) {
    for (size_t& at : verticals_) {
        auto& above = std::get<Document::Line>(page_->items[at]);
        if (above.line.x1 != l.line.x1) continue;
        // Joins only rules that meet exactly and look alike. In bands 300 high, rules from 1440 to
        // 1740 and from 1740 to 2040 become one line; if each stopped 20 short of its band, they
        // would stay apart.
        if (above.line.y2 == l.line.y1 && above.width == l.width && above.color == l.color) {
            above.line.y2 = l.line.y2;
            return;
        }
        // The entry for this x now points at the new line, so the next band is compared with the
        // nearest rule above it.
        at = page_->items.size();
        page_->items.emplace_back(l);
        return;
    }
    verticals_.push_back(page_->items.size());
    page_->items.emplace_back(l);
}

void Runner::place(Section* s, int row, Band band) {
    if (!s || !s->Visible) return;
    r_.currentRow_ = row;
    // Fields are filled before the handler runs, so the handler sees the row's texts and can
    // replace them. Such a change lasts until the field is next filled, but visibility, colour or
    // font stay as the handler left them.
    bind(*s, row);
    const auto handler = r_.handlers_.constFind(s->Name.toLower());
    if (handler != r_.handlers_.constEnd() && *handler) (*handler)(*s);
    // The handler may have hidden the section, which then takes no room and causes no page break.
    if (!s->Visible) return;
    // Local on purpose: finishing and starting a page call place() again for other sections while
    // this band waits to be drawn.
    std::vector<Placed> placed;
    const double height = measure(*s, placed);
    if (band == Band::Body) {
        // A band that does not fit starts a new page, unless it is the first under the page header; a page
        // break asked for is taken once something of the body stands on the page.
        const bool overflow = y_ > bodyTop_ && y_ + height > bottom_;
        const bool asked = bandsOnPage_ > 0 && (breakPending_ || s->PageBreak == NewPage::Before);
        if (overflow || asked) {
            finishPage(row);
            startPage(row);
        }
        // Cleared whether or not a page was started, so a break asked for applies to this band at
        // the latest.
        breakPending_ = false;
        ++bandsOnPage_;
    }
    draw(*s, placed, y_);
    y_ += height;
    if (band != Band::PageBand && s->PageBreak == NewPage::After) breakPending_ = true;
}

void Runner::startPage(int row) {
    page_ = &doc_.addPage();
    // The indexes point into the previous page's items and mean nothing on this one.
    verticals_.clear();
    y_ = top_;
    bandsOnPage_ = 0;
    if (doc_.PageCount() == 1 && reportHeader_) {
        place(reportHeader_, row, Band::ReportHeader);
        // The page header follows the report header on the first page, unless that stands alone.
        if (breakPending_) {
            finishPage(row);
            page_ = &doc_.addPage();
            verticals_.clear();
            y_ = top_;
            breakPending_ = false;
        }
    }
    place(pageHeader_, row, Band::PageBand);
    // Taken after the page header is placed, so it allows for a header that grew or was hidden by
    // its handler.
    bodyTop_ = y_;
}

void Runner::finishPage(int row) {
    if (!pageFooter_ || !pageFooter_->Visible) return;
    const double keep = y_;
    // The footer goes at a fixed place at the foot of the page, however far the body reached.
    y_ = bottom_;
    place(pageFooter_, row, Band::PageBand);
    y_ = keep;
}

void Runner::run() {
    doc_.clear();
    doc_.DocumentName = r_.DocumentName;
    // The layout has to be set before paperSize() is asked for, as the lower limit is worked out
    // from it.
    doc_.Layout = PageLayoutOf(r_.Printer, r_.PageSettings);
    const QSizeF paper = doc_.paperSize();
    left_ = r_.PageSettings.LeftMargin;
    top_ = r_.PageSettings.TopMargin;
    rs_ = r_.recordset_;
    if (rs_ && !rs_->IsOpen()) fail(db::ErrClosed, QStringLiteral("The report's record set is closed."));
    // Without a record set the report still runs once, so its detail is printed a single time. An
    // open but empty record set gives no detail at all.
    rows_ = rs_ ? rs_->RecordCount() : 1;

    // Only the first section of each page, report or detail type is used; group headers and
    // footers are all collected, in report order.
    for (const auto& s : r_.sections_) {
        switch (s->Type()) {
        case SectionType::ReportHeader:
            if (!reportHeader_) reportHeader_ = s.get();
            break;
        case SectionType::PageHeader:
            if (!pageHeader_) pageHeader_ = s.get();
            break;
        case SectionType::GroupHeader:
            groupHeaders_.push_back(s.get());
            break;
        case SectionType::Detail:
            if (!detail_) detail_ = s.get();
            break;
        case SectionType::GroupFooter:
            groupFooters_.push_back(s.get());
            break;
        case SectionType::PageFooter:
            if (!pageFooter_) pageFooter_ = s.get();
            break;
        case SectionType::ReportFooter:
            if (!reportFooter_) reportFooter_ = s.get();
            break;
        }
    }
    // Footers nest around the detail: the last footer closes the first header.
    std::vector<Section*> footers(groupHeaders_.size(), nullptr);
    // Pairs from the innermost group outwards. With headers A, B and footers FB, FA, FB goes to
    // index 1 and FA to index 0. A single footer for two headers closes B, and A is left with
    // null, which place() skips.
    for (size_t i = 0; i < groupFooters_.size() && i < groupHeaders_.size(); ++i)
        footers[groupHeaders_.size() - 1 - i] = groupFooters_[i];
    groupFooters_ = footers;
    for (Section* g : groupHeaders_)
        groupFields_.push_back(rs_ && !g->DataField.trimmed().isEmpty() ? fieldIndex(g->DataField) : -1);
    // Bands placed before the first group opens, such as the report header, see each group as
    // covering all rows.
    groupRanges_.assign(groupHeaders_.size(), {0, rows_});

    const double footer = pageFooter_ && pageFooter_->Visible ? pageFooter_->Height : 0;
    // Room for the footer is set aside once, from its designed height: paper 16838 high with a
    // margin of 1440 and a footer of 500 gives 14898. A footer that grows or is hidden during the
    // run does not move this limit.
    bottom_ = paper.height() - r_.PageSettings.BottomMargin - footer;

    const int levels = int(groupHeaders_.size());
    r_.currentRow_ = rows_ > 0 ? 0 : -1;
    startPage(r_.currentRow_);
    for (int row = 0; row < rows_; ++row) {
        // Becomes the outermost group that breaks at this row, or stays at levels when none does.
        // The groups inside it break too, so one number is enough: for year and month, a new month
        // gives 1 and a new year 0.
        int level = levels;
        for (int l = 0; l < levels; ++l)
            if (groupBreaks(row, l)) {
                level = l;
                break;
            }
        // Footers close from the inside out and get the previous row, the last of their group.
        // They must come before the headers below, which overwrite the group ranges that the
        // footers' subtotals read.
        if (row > 0)
            for (int l = levels - 1; l >= level; --l)
                place(groupFooters_[size_t(l)], row - 1);
        for (int l = level; l < levels; ++l) {
            // Looks ahead for the group's end, so that its header can already show totals. A group
            // holding rows 3, 4 and 5 gets the range {3, 6}.
            int end = row + 1;
            while (end < rows_ && !groupBreaks(end, l))
                ++end;
            groupRanges_[size_t(l)] = {row, end};
            place(groupHeaders_[size_t(l)], row);
        }
        place(detail_, row);
    }
    // Is -1 when there are no rows. The report footer is still placed then, its plain data fields
    // showing a null value and its counts 0.
    const int last = rows_ - 1;
    if (rows_ > 0)
        for (int l = levels - 1; l >= 0; --l)
            place(groupFooters_[size_t(l)], last);
    place(reportFooter_, last);
    finishPage(last);
    r_.currentRow_ = -1;

    // Only now is the number of pages final, so the texts noted while drawing are filled in here.
    for (const LateText& late : pageCounts_)
        std::get<Document::Text>(doc_.page(late.page).items[late.item]).text =
            FormatValue(doc_.PageCount(), late.format);
}

} // namespace report
