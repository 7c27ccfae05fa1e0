#pragma once

#include "platform/db/Error.h"
#include "platform/report/Document.h"
#include "platform/report/Printer.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace db {
class Recordset;
}

// The banded report engine. A Report is a list of sections (report header, page header, group headers,
// detail, group footers, page footer, report footer), each holding Label, Field and Line controls placed
// in twips. Run() lays the report out into pages of a Document, one detail band per record of the bound
// record set; the document is then previewed (Viewer), printed or written to PDF. Layout files are the
// XML format described in platform/report/README.md.
namespace report {

// The error number of a print that no printer takes.
constexpr int kPrinterError = 482;

// The failures every print tells, numbered kPrinterError, in words the user reads and saying where to pick
// another printer: no printer is installed (`chosen`: the printer the settings name, or empty), and the
// printer `name` cannot be started.
db::Error NoPrinterError(const QString& chosen);
db::Error PrinterNotStartedError(const QString& name);
// The print service's refusals, numbered kPrinterError as well, each saying what to do: the service is not
// running; the service has no queue of the printer `name` any more; the queue takes no jobs; the queue is
// stopped and holds the job; the service did not take the job, `said` being its own words.
db::Error PrintServiceDownError();
db::Error QueueGoneError(const QString& name);
db::Error QueueNotAcceptingError(const QString& name);
db::Error JobHeldError(const QString& name);
db::Error JobRefusedError(const QString& name, const QString& said);

// What the print service's word means for a job on the printer `name`: before it is sent, from the queue's
// state; once the painter has ended, from the service's answer and the queue's state then. The failure the
// user is told, or none.
std::optional<db::Error> RefusalBefore(const QString& name, const QueueState& before);
std::optional<db::Error> RefusalAfter(const QString& name, const JobAnswer& job, const QueueState& after);

// Before a print dialog or a print: throws when no printer is there to take it, telling a print service
// that is not running apart from a computer without printers (`chosen`: the printer the settings name).
void CheckPrinters(const QString& chosen);
// Every print goes out here: the pages onto the printer, the print service asked before and after, so a
// job it refuses, holds or cannot take is told and never lost without a word (the painter's end answers
// true all the same). `chosen` names the printer when the printer has no name of its own.
void PrintDocument(const Document& pages, QPrinter& printer, const QString& chosen);

enum class SectionType {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};
enum class ControlType { Label, Field, Line };
enum class Alignment { Left, Center, Right };
// What a field shows instead of its bound value.
enum class SummaryType {
    None,       // the bound value (or Text)
    GrandTotal, // the summary over every record of the report
    SubTotal,   // the summary over the records of a group (SummaryGroup, or the innermost group around the
                // field)
    PageNumber, // the number of the page
    PageCount,  // the number of pages
};
enum class SummaryFunc { Sum, Avg, Count, Min, Max };
enum class NewPage { None, Before, After };

class Control {
public:
    Control(ControlType type, const QString& name) : Name(name), type_(type) {}
    ControlType Type() const { return type_; }

    QString Name;
    bool Visible = true;
    // Position and size in twips from the section's top-left corner (a line's box follows its ends).
    double Left = 0;
    double Top = 0;
    double Width = 1440;
    double Height = 300;

    // Label and Field.
    QString Text;         // a label's caption, a field's text; a bound field's text is its value, formatted
    QString DataField;    // Field: the record-set field shown
    QString OutputFormat; // Field: the pattern of report::FormatValue
    Alignment Align = Alignment::Left;
    QString FontName = QStringLiteral("宋体");
    double FontSize = 9;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool MultiLine = true; // false: one line, never wrapped
    bool CanGrow = false;  // the field grows downwards (and its section with it) to show all its text
    QColor ForeColor = Qt::black;
    SummaryType Summary = SummaryType::None;
    SummaryFunc SummaryFunction = SummaryFunc::Sum;
    QString SummaryGroup; // name of a group header section

    // Line: its two ends in twips within the section.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double LineWeight = 1; // in pixels of the screen, 15 twips each
    void SetLine(double x1, double y1, double x2, double y2);

private:
    ControlType type_;
};

class Section {
public:
    Section(SectionType type, const QString& name) : Name(name), type_(type) {}
    SectionType Type() const { return type_; }

    QString Name;
    double Height = 300; // twips
    bool Visible = true;
    bool CanGrow = true; // grows when a CanGrow field needs more room
    NewPage PageBreak = NewPage::None;
    QString DataField; // group header: a new group starts where this field's value changes

    // Adds a control; its name must be new in the section. Returns the new control, owned by the section.
    Control& AddControl(ControlType type, const QString& name);
    Control& AddLabel(const QString& name, const QString& caption = {});
    Control& AddField(const QString& name, const QString& dataField = {});
    Control& AddLine(const QString& name, double x1, double y1, double x2, double y2);
    // The control of that name (case-insensitive); nullptr when there is none.
    Control* Find(const QString& name) const;
    // The control of that name; throws db::Error 3265 when there is none.
    Control& Controls(const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

private:
    SectionType type_;
    std::vector<std::unique_ptr<Control>> controls_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString Name;
    QString Caption;          // title of the report's preview window
    QString DocumentName;     // the print job's name
    double PrintWidth = 9360; // twips: the width the sections are laid out in
    ::report::PrinterSettings Printer;
    ::report::PageSettings PageSettings;

    // Adds a section. The position follows the section kind (report header first, page header after it,
    // group headers after the last group header, detail, group footers before the first group footer, page
    // footer, report footer last); names are unique in the report.
    Section& AddSection(SectionType type, const QString& name);
    Section* FindSection(const QString& name) const;
    // The section of that name; throws db::Error 3265 when there is none.
    Section& Sections(const QString& name) const;
    const std::vector<std::unique_ptr<Section>>& Sections() const { return sections_; }
    // A control of any section, searched in section order; throws db::Error 3265 when there is none.
    Control& Controls(const QString& name) const;

    // Empties the report (sections, settings, handlers, data, pages).
    void Clear();
    // Replaces the report by the layout file; throws db::Error (75 unreadable, 31037 not a layout) with the
    // file name and, for a fault, its line, leaving the report empty. Format handlers are set afterwards.
    void LoadLayout(const QString& fileName);
    // The layout file `fileName` in appPath + "/AReport", else beside the program; empty when neither has it.
    static QString FindLayout(const QString& appPath, const QString& fileName);

    // The data: one detail band per record of the record set as filtered and sorted, first to last. The
    // record set is read, not moved; it must stay open while the report runs. Without a record set the
    // detail prints once (fields then show what the format handlers put in).
    void SetRecordset(db::Recordset* recordset) { recordset_ = recordset; }
    db::Recordset* Recordset() const { return recordset_; }

    // Runs handler each time the named section is laid out, after its bound fields took their values and
    // before it is measured and placed; the handler may change texts, visibility and sizes.
    void OnFormat(const QString& sectionName, std::function<void(Section&)> handler);
    // While the report runs: the row of the record set being laid out, and its values.
    int CurrentRow() const { return currentRow_; }
    QVariant Value(const QString& field) const;

    // Lays the report out into pages. Throws db::Error (3265 for a data field the record set lacks).
    void Run();
    const Document& Pages() const { return pages_; }
    Document& Pages() { return pages_; }

    // Prints the pages without a dialog on Printer.DeviceName (the default printer when no printer of that
    // name is installed). Throws db::Error kPrinterError when no printer is installed or the printer cannot
    // be started, saying so in words the user reads, the printer named, and where to pick another.
    void Print();
    // Prints the pages on a prepared printer (for example a PDF printer); the same error when it cannot.
    void Print(QPrinter& printer);
    // Writes the pages into a PDF file; throws db::Error 75 when it cannot.
    void ExportPdf(const QString& fileName, const PdfOptions& options = {}) const;

    // The printer dialog: the user picks printer, paper, orientation and margins for this report's settings.
    // False when cancelled.
    bool PrinterDialog(QWidget* parent = nullptr);
    // While a hook is set it stands for the printer dialog (tests); returns the previous hook.
    using PrinterDialogHook = std::function<bool(Report&)>;
    static PrinterDialogHook SetPrinterDialogHook(PrinterDialogHook hook);

private:
    friend class Runner;
    db::Recordset* recordset_ = nullptr;
    std::vector<std::unique_ptr<Section>> sections_;
    QHash<QString, std::function<void(Section&)>> handlers_; // by lower-case section name
    Document pages_;
    int currentRow_ = -1;
};

} // namespace report
