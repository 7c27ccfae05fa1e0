// Reads the XML layout files of the report engine; the format is described in README.md beside this file.
#include "platform/report/Report.h"

#include "platform/db/Error.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>

namespace report {

namespace {

constexpr int kFileAccess = 75;   // the old "path/file access error"
constexpr int kBadLayout = 31037; // the old "error loading from file"

// Walks the parsed XML from the root down: report reads the root and its settings, section each
// section, control each label, field or line. Values are written straight into the Report as they
// are read, and the first mistake throws, so a failed run leaves the report partly filled;
// LoadLayout clears it.
class Reader {
public:
    explicit Reader(const QString& fileName) : file_(fileName) {}

    // Does not return, and other methods build on that: flag and choice end with this call instead
    // of a return value, and control leaves its type unset on that path. The line shown to the
    // user is the one the XML parser recorded for the node.
    [[noreturn]] void fault(const QDomNode& at, const QString& what) const {
        throw db::Error(kBadLayout,
                        QStringLiteral("报表格式文件 %1 第%2行有错，请换用完好的报表格式文件。\n%3")
                            .arg(file_)
                            .arg(at.lineNumber())
                            .arg(what),
                        QStringLiteral("report"));
    }

    // Fails on an attribute the element does not know: a misspelt name would otherwise be lost silently.
    void onlyKnown(const QDomElement& e, std::initializer_list<const char*> known) const {
        // Names are compared with regard to case, as XML does: "Left" on a label is refused where
        // "left" is known.
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QString name = attrs.item(i).nodeName();
            bool ok = false;
            for (const char* k : known)
                ok = ok || name == QLatin1String(k);
            if (!ok) fault(e, QStringLiteral("<%1> has no attribute %2").arg(e.tagName(), name));
        }
    }

    // The fallback serves only a missing attribute. One that is present but empty or malformed is
    // an error, so width="" does not quietly become the default.
    double number(const QDomElement& e, const char* name, double fallback) const {
        if (!e.hasAttribute(QLatin1String(name))) return fallback;
        bool ok = false;
        const double v = e.attribute(QLatin1String(name)).trimmed().toDouble(&ok);
        if (!ok) fault(e, QStringLiteral("%1 is not a number").arg(QLatin1String(name)));
        return v;
    }

    // Takes whole numbers only: "2" passes, "1.5" is a fault and is not rounded.
    int integer(const QDomElement& e, const char* name, int fallback) const {
        if (!e.hasAttribute(QLatin1String(name))) return fallback;
        bool ok = false;
        const int v = e.attribute(QLatin1String(name)).trimmed().toInt(&ok);
        if (!ok) fault(e, QStringLiteral("%1 is not a whole number").arg(QLatin1String(name)));
        return v;
    }

    // Accepts true, false, 1 and 0 in any case and with blanks around them; another word, such as
    // "yes", is a fault.
    bool flag(const QDomElement& e, const char* name, bool fallback) const {
        if (!e.hasAttribute(QLatin1String(name))) return fallback;
        const QString v = e.attribute(QLatin1String(name)).trimmed().toLower();
        if (v == u"true" || v == u"1") return true;
        if (v == u"false" || v == u"0") return false;
        fault(e, QStringLiteral("%1 is neither true nor false").arg(QLatin1String(name)));
    }

    // Unlike attribute names, the values match without regard to case, so "center" finds Center.
    // An unknown value is a fault and does not turn into the fallback.
    template <typename Enum>
    Enum choice(const QDomElement& e, const char* name, Enum fallback,
                std::initializer_list<std::pair<const char*, Enum>> names) const {
        if (!e.hasAttribute(QLatin1String(name))) return fallback;
        const QString v = e.attribute(QLatin1String(name)).trimmed();
        for (const auto& [text, value] : names)
            if (v.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return value;
        fault(e, QStringLiteral("%1 cannot be %2").arg(QLatin1String(name), v));
    }

    // Takes what QColor reads from a text, such as "#ff0000" or "red".
    QColor color(const QDomElement& e, const char* name, const QColor& fallback) const {
        if (!e.hasAttribute(QLatin1String(name))) return fallback;
        const QColor c(e.attribute(QLatin1String(name)).trimmed());
        if (!c.isValid()) fault(e, QStringLiteral("%1 is not a colour").arg(QLatin1String(name)));
        return c;
    }

    void control(Section& section, const QDomElement& e) const {
        // Has no initial value: each branch below sets it or ends in fault.
        ControlType type;
        if (e.tagName() == u"Label")
            type = ControlType::Label;
        else if (e.tagName() == u"Field")
            type = ControlType::Field;
        else if (e.tagName() == u"Line")
            type = ControlType::Line;
        else
            fault(e, QStringLiteral("a section holds no <%1>").arg(e.tagName()));
        // Names are unique within a section, but several controls may go without one. The check
        // must come before AddControl, or the new control would be found as its own double.
        const QString name = e.attribute(QStringLiteral("name"));
        if (!name.isEmpty() && section.Find(name))
            fault(e, QStringLiteral("a second control named %1").arg(name));
        // The control is in the section before its attributes are read. It arrives with its
        // defaults, and passing the current value as fallback below keeps a default wherever the
        // file is silent, so the defaults need no second copy here.
        Control& c = section.AddControl(type, name);
        c.Visible = flag(e, "visible", true);
        c.ForeColor = color(e, "foreColor", c.ForeColor);
        // A line is placed by its two end points and returns early; "left" or "fontName" on it is
        // a fault, not an ignored extra.
        if (type == ControlType::Line) {
            onlyKnown(e, {"name", "visible", "foreColor", "x1", "y1", "x2", "y2", "lineWeight"});
            c.SetLine(number(e, "x1", 0), number(e, "y1", 0), number(e, "x2", 0), number(e, "y2", 0));
            c.LineWeight = number(e, "lineWeight", c.LineWeight);
            return;
        }
        // The two lists differ in the data attributes: "dataField", "outputFormat" and the three
        // summary ones are known on a Field, and on a Label they are faults.
        if (type == ControlType::Label)
            onlyKnown(e, {"name", "visible", "foreColor", "left", "top", "width", "height", "text",
                          "alignment", "fontName", "fontSize", "fontBold", "fontItalic", "fontUnderline",
                          "multiLine", "canGrow"});
        else
            onlyKnown(e,
                      {"name",        "visible",       "foreColor",   "left",     "top",       "width",
                       "height",      "text",          "alignment",   "fontName", "fontSize",  "fontBold",
                       "fontItalic",  "fontUnderline", "multiLine",   "canGrow",  "dataField", "outputFormat",
                       "summaryType", "summaryFunc",   "summaryGroup"});
        c.Left = number(e, "left", c.Left);
        c.Top = number(e, "top", c.Top);
        c.Width = number(e, "width", c.Width);
        c.Height = number(e, "height", c.Height);
        // A missing attribute gives an empty text here, while the font name below is replaced only
        // when the file has one.
        c.Text = e.attribute(QStringLiteral("text"));
        c.Align =
            choice(e, "alignment", c.Align,
                   {{"Left", Alignment::Left}, {"Center", Alignment::Center}, {"Right", Alignment::Right}});
        if (e.hasAttribute(QStringLiteral("fontName"))) c.FontName = e.attribute(QStringLiteral("fontName"));
        c.FontSize = number(e, "fontSize", c.FontSize);
        c.FontBold = flag(e, "fontBold", c.FontBold);
        c.FontItalic = flag(e, "fontItalic", c.FontItalic);
        c.FontUnderline = flag(e, "fontUnderline", c.FontUnderline);
        c.MultiLine = flag(e, "multiLine", c.MultiLine);
        c.CanGrow = flag(e, "canGrow", c.CanGrow);
        // A label is complete at this point; what follows binds a field to its data and its
        // summary.
        if (type != ControlType::Field) return;
        c.DataField = e.attribute(QStringLiteral("dataField"));
        c.OutputFormat = e.attribute(QStringLiteral("outputFormat"));
        c.Summary = choice(e, "summaryType", c.Summary,
                           {{"None", SummaryType::None},
                            {"GrandTotal", SummaryType::GrandTotal},
                            {"SubTotal", SummaryType::SubTotal},
                            {"PageNumber", SummaryType::PageNumber},
                            {"PageCount", SummaryType::PageCount}});
        c.SummaryFunction = choice(e, "summaryFunc", c.SummaryFunction,
                                   {{"Sum", SummaryFunc::Sum},
                                    {"Avg", SummaryFunc::Avg},
                                    {"Count", SummaryFunc::Count},
                                    {"Min", SummaryFunc::Min},
                                    {"Max", SummaryFunc::Max}});
        // Stored as written: at this point the name is not compared with the report's groups, so a
        // misspelt one raises no fault here.
        c.SummaryGroup = e.attribute(QStringLiteral("summaryGroup"));
    }

    void section(Report& report, const QDomElement& e) const {
        onlyKnown(e, {"type", "name", "height", "visible", "canGrow", "newPage", "dataField"});
        // Without this test a section with no type would take the fallback of choice below and
        // pass for a Detail section.
        if (!e.hasAttribute(QStringLiteral("type"))) fault(e, QStringLiteral("a section needs a type"));
        const SectionType type = choice(e, "type", SectionType::Detail,
                                        {{"ReportHeader", SectionType::ReportHeader},
                                         {"PageHeader", SectionType::PageHeader},
                                         {"GroupHeader", SectionType::GroupHeader},
                                         {"Detail", SectionType::Detail},
                                         {"GroupFooter", SectionType::GroupFooter},
                                         {"PageFooter", SectionType::PageFooter},
                                         {"ReportFooter", SectionType::ReportFooter}});
        // Controls may be nameless, sections may not, and a section name is unique across the
        // whole report.
        const QString name = e.attribute(QStringLiteral("name"));
        if (name.isEmpty()) fault(e, QStringLiteral("a section needs a name"));
        if (report.FindSection(name)) fault(e, QStringLiteral("a second section named %1").arg(name));
        // Group headers and footers may occur several times; any other type stands once in a
        // report. This has to run before AddSection, since afterwards the new section would meet
        // its own type in the loop.
        if (type != SectionType::GroupHeader && type != SectionType::GroupFooter)
            for (const auto& s : report.Sections())
                if (s->Type() == type)
                    fault(e, QStringLiteral("a second section of type %1").arg(e.attribute("type")));
        Section& s = report.AddSection(type, name);
        // As with controls, the section's own defaults serve as fallbacks, so a section with only
        // type and name is valid.
        s.Height = number(e, "height", s.Height);
        s.Visible = flag(e, "visible", s.Visible);
        s.CanGrow = flag(e, "canGrow", s.CanGrow);
        s.PageBreak =
            choice(e, "newPage", s.PageBreak,
                   {{"None", NewPage::None}, {"Before", NewPage::Before}, {"After", NewPage::After}});
        s.DataField = e.attribute(QStringLiteral("dataField"));
        // Steps from element to element, so comments and blank text between controls are skipped.
        // The controls are added in the order of the file.
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            control(s, c);
    }

    // Checks the root's name first, so that a well-formed XML file of another kind is refused
    // before anything is taken from it.
    void report(Report& r, const QDomElement& root) const {
        if (root.tagName() != u"Report") fault(root, QStringLiteral("the file is no report layout"));
        onlyKnown(root, {"name", "caption", "documentName", "printWidth", "version"});
        r.Name = root.attribute(QStringLiteral("name"));
        r.Caption = root.attribute(QStringLiteral("caption"));
        r.DocumentName = root.attribute(QStringLiteral("documentName"));
        r.PrintWidth = number(root, "printWidth", r.PrintWidth);
        // Children may come in any order. An element name outside the three known ones is a fault,
        // as with attributes, so a misspelt <Section> cannot drop out of a report unnoticed.
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.tagName() == u"Printer") {
                onlyKnown(e, {"deviceName", "orientation", "paperSize", "paperWidth", "paperHeight"});
                // Empty when the attribute is missing; the numeric settings below keep the value
                // they had after Clear.
                r.Printer.DeviceName = e.attribute(QStringLiteral("deviceName"));
                r.Printer.Orientation = integer(e, "orientation", r.Printer.Orientation);
                r.Printer.PaperSize = integer(e, "paperSize", r.Printer.PaperSize);
                r.Printer.PaperWidth = number(e, "paperWidth", r.Printer.PaperWidth);
                r.Printer.PaperHeight = number(e, "paperHeight", r.Printer.PaperHeight);
            } else if (e.tagName() == u"PageSettings") {
                onlyKnown(e, {"orientation", "leftMargin", "topMargin", "rightMargin", "bottomMargin"});
                r.PageSettings.Orientation = integer(e, "orientation", r.PageSettings.Orientation);
                r.PageSettings.LeftMargin = number(e, "leftMargin", r.PageSettings.LeftMargin);
                r.PageSettings.TopMargin = number(e, "topMargin", r.PageSettings.TopMargin);
                r.PageSettings.RightMargin = number(e, "rightMargin", r.PageSettings.RightMargin);
                r.PageSettings.BottomMargin = number(e, "bottomMargin", r.PageSettings.BottomMargin);
            } else if (e.tagName() == u"Section") {
                // Sections enter the report in file order, and the checks for doubles in section
                // see just those read so far, so the fault is reported at the later of two.
                section(r, e);
            } else {
                fault(e, QStringLiteral("a report holds no <%1>").arg(e.tagName()));
            }
        }
    }

private:
    QString file_;
};

} // namespace

// Fails in three stages: a file that cannot be opened gives error 75, while broken XML and a wrong
// layout both give 31037 with a line number. In each case the report is left cleared, so a caller
// cannot go on with the layout loaded before.
void Report::LoadLayout(const QString& fileName) {
    Clear(); // whatever happens, no half-read report and nothing of the last one
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(
            kFileAccess,
            QStringLiteral("报表格式文件不能打开：%1。请检查文件是否存在、是否可读。").arg(fileName),
            QStringLiteral("report"));
    QDomDocument dom;
    QString message;
    int line = 0, column = 0;
    // Here the line comes from the XML parser, as there is no node yet for fault to point at; the
    // message has the same form, with the parser's own words at its end.
    if (!dom.setContent(&file, &message, &line, &column))
        throw db::Error(kBadLayout,
                        QStringLiteral("报表格式文件 %1 第%2行有错，请换用完好的报表格式文件。\n%3")
                            .arg(fileName)
                            .arg(line)
                            .arg(message),
                        QStringLiteral("report"));
    // Catches everything, not only db::Error, because any exception on the way leaves the report
    // partly filled. The bare throw passes the same exception on with its number and text intact.
    try {
        Reader(fileName).report(*this, dom.documentElement());
    } catch (...) {
        Clear(); // no half-read report
        throw;
    }
}

} // namespace report
