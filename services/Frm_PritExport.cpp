/*
 * Builds an export dialog, shows one option panel for the format picked, and writes a set of pages
 * to a PDF file. The choice in the format list is the state the handlers share: PanelOf turns it
 * into a panel index, which selects both the panel to show and the file name field to read. The
 * option widgets hold the user's input until OK, which copies the PDF ones into a
 * report::PdfOptions and hands them to Pages. SetPages has to come before OK, since the dialog
 * creates no pages itself.
 */
#include "services/Frm_PritExport.h"

#include "platform/db/Error.h"
#include "platform/report/Document.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ClaOutput.h"
#include "shell/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace services {

namespace {

using ui::px;

// This dialog's handlers show a trapped error as number, " - ", description, under the handler's own title.
void trapped(QWidget* parent, const QString& title, const std::function<void()>& handler) {
    // The catch-all keeps exceptions from leaving a slot, which Qt does not support. The handler
    // has finished when this returns, so callers may capture locals by reference.
    try {
        handler();
    } catch (...) {
        // Taken inside the catch block, while the exception is still the current one; after the
        // block it could no longer be looked up.
        const shell::TrappedError e = shell::CurrentError();
        ui::MsgBox(QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description), ui::Icon::None, title,
                   ui::Buttons::Ok, ui::AnswerOk, parent);
    }
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w = 1650) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(x), px(y), px(w), px(255));
    return l;
}

QLineEdit* edit(QWidget* parent, int x, int y, int w, const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(px(x), px(y), px(w), px(300));
    return e;
}

QComboBox* list(QWidget* parent, int x, int y, int w, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    // Adding items to an empty QComboBox selects the first one. Resetting to -1 lets the handlers
    // see that nothing was chosen, and lets a first pick of entry 0 count as a change.
    c->setCurrentIndex(-1);
    c->setGeometry(px(x), px(y), px(w), px(315));
    return c;
}

QCheckBox* check(QWidget* parent, const QString& text, int x, int y) {
    auto* c = new QCheckBox(text, parent);
    c->setGeometry(px(x), px(y), px(2700), px(255));
    return c;
}

QPushButton* browse(QWidget* parent, int x, int y) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setGeometry(px(x), px(y), px(375), px(300));
    return b;
}

constexpr int kPanelLeft = 1560;
constexpr int kPanelTop = 1320;
constexpr int kPanelWidth = 5900;
constexpr int kPanelHeight = 3375;

} // namespace

// Example: FormatXls is 2 and its panel 3, FormatHtml is 3 and its panel 2; the other formats
// share their number with their panel. A -1 for no choice comes back as -1, so callers test for it
// before indexing an array.
int Frm_PritExport::PanelOf(int format) {
    // The list names Excel before HTML; the panels stand the other way round.
    switch (format) {
    case FormatXls:
        return PanelXls;
    case FormatHtml:
        return PanelHtml;
    default:
        return format;
    }
}

Frm_PritExport::Frm_PritExport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_PritExport"));
    setWindowTitle(QStringLiteral("Export"));
    setFixedSize(px(7620), px(5400));

    picBanner = new QLabel(this);
    picBanner->setGeometry(0, 0, px(7620), px(600));
    picBanner->setAutoFillBackground(true);
    picBanner->setBackgroundRole(QPalette::Base);
    lblTitle = new QLabel(QStringLiteral("Select the export file format options"), picBanner);
    lblTitle->setGeometry(px(240), px(180), px(6000), px(255));
    lblTag[0] = label(this, QStringLiteral("Export Format"), 120, 720);
    cboExportFormat =
        list(this, 1560, 700, 5055,
             {QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("Portable Document Format (PDF)"),
              QStringLiteral("Microsoft Excel Worksheet (XLS)"), QStringLiteral("HTML"),
              QStringLiteral("Tagged Image Format (TIF)"), QStringLiteral("Text")});
    lblTag[1] = label(this, QStringLiteral("Export Options"), 120, kPanelTop);

    // Panels start hidden and far left of the window; cboExportFormat_Click brings one in. The
    // index i is a Panel value, not a Format value, in each of the arrays filled here.
    for (int i = 0; i < 6; ++i) {
        picOptions[size_t(i)] = new QWidget(this);
        picOptions[size_t(i)]->setObjectName(QStringLiteral("picOptions%1").arg(i));
        picOptions[size_t(i)]->setGeometry(px(-10000), px(kPanelTop), px(kPanelWidth), px(kPanelHeight));
        picOptions[size_t(i)]->hide();
        const bool html = i == PanelHtml;
        label(picOptions[size_t(i)], html ? QStringLiteral("File Prefix:") : QStringLiteral("Filename:"), 0,
              20);
        // Without a browse button the HTML field is wider: 1700 + 4055 = 5755, the same right edge
        // as the button on the other panels, 5380 + 375.
        txtFilename[size_t(i)] = edit(picOptions[size_t(i)], 1700, 0, html ? 4055 : 3600);
        if (!html) {
            btnBrowse[size_t(i)] = browse(picOptions[size_t(i)], 5380, 0);
            connect(btnBrowse[size_t(i)], &QPushButton::clicked, this, [this, i] {
                trapped(this, QStringLiteral("Error browsing for filename"), [&] { btnBrowse_Click(i); });
            });
        }
    }
    // Each panel holds a single QLabel at this point, so findChild can only hit the file name
    // caption. Keep this ahead of the code that adds further labels.
    picOptions[PanelRtf]->findChild<QLabel*>()->setText(QStringLiteral("Filename"));
    picOptions[PanelTif]->findChild<QLabel*>()->setText(QStringLiteral("Filename"));
    picOptions[PanelText]->findChild<QLabel*>()->setText(QStringLiteral("Filename"));

    QWidget* pdf = picOptions[PanelPdf];
    label(pdf, QStringLiteral("Acrobat Version:"), 0, 440);
    cboAcrobatVersion = list(pdf, 1700, 420, 2400,
                             {QStringLiteral("0 - Acrobat 2.1"), QStringLiteral("1 - Acrobar 3.x"),
                              QStringLiteral("2 - Acrobat 4.x")});
    label(pdf, QStringLiteral("JPG Quality:"), 0, 860);
    // The entries must stay in step with the qualities array in btnOK_Click, which is indexed by
    // the position chosen here.
    cboPDFJPGQuality =
        list(pdf, 1700, 840, 1200,
             {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")});
    QLabel* noEmbedding = label(pdf, QStringLiteral("No Embedding Fonts:"), 0, 1280);
    noEmbedding->setWordWrap(true);
    noEmbedding->resize(noEmbedding->width(), px(510));
    lstPDFFonts = new QListWidget(pdf);
    lstPDFFonts->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPDFFonts->setGeometry(px(1700), px(1260), px(4055), px(2000));

    QWidget* html = picOptions[PanelHtml];
    label(html, QStringLiteral("HTML Folder:"), 0, 440);
    txtHTMLFolder = edit(html, 1700, 420, 3600);
    btnHTMLFolder = browse(html, 5380, 420);
    label(html, QStringLiteral("Images Folder:"), 0, 860);
    txtAuxFolder = edit(html, 1700, 840, 3600);
    btnAuxFolder = browse(html, 5380, 840);
    label(html, QStringLiteral("Charset:"), 0, 1280);
    txtHTMLCharset = edit(html, 1700, 1260, 1500);
    label(html, QStringLiteral("Title:"), 0, 1700);
    txtHTMLTitle = edit(html, 1700, 1680, 4055);
    label(html, QStringLiteral("HTML Format:"), 0, 2120);
    cboHTMLVersion =
        list(html, 1700, 2100, 1800, {QStringLiteral("0 - HTML 3.2"), QStringLiteral("1 - Dynamic HTML")});
    label(html, QStringLiteral("TOC Format:"), 0, 2540);
    cboTOCFormat = list(html, 1700, 2520, 1800,
                        {QStringLiteral("0 - None"), QStringLiteral("1 - Simple HTML"),
                         QStringLiteral("2 - Dynamic HTML"), QStringLiteral("3 - XML")});
    check(html, QStringLiteral("Create CSS"), 3600, 2100);
    check(html, QStringLiteral("Create Frames"), 3600, 2400);
    check(html, QStringLiteral("Create MIME Archive"), 3600, 2700);
    check(html, QStringLiteral("Single Page Output"), 3600, 3000);

    QWidget* xls = picOptions[PanelXls];
    label(xls, QStringLiteral("Version:"), 0, 440);
    cboXLSVersion = list(xls, 1700, 420, 1200,
                         {QStringLiteral("2.x"), QStringLiteral("3.x"), QStringLiteral("4.x"),
                          QStringLiteral("5.x"), QStringLiteral("7.x"), QStringLiteral("8.x")});
    label(xls, QStringLiteral("Border Space:"), 0, 860);
    txtXLSBorderSpace = edit(xls, 1700, 840, 800, QStringLiteral("59"));
    label(xls, QStringLiteral("Twips"), 2550, 860, 600);
    label(xls, QStringLiteral("Min. col. width:"), 0, 1280);
    txtXLSMinColWidth = edit(xls, 1700, 1260, 800, QStringLiteral("1011"));
    label(xls, QStringLiteral("Twips"), 2550, 1280, 600);
    label(xls, QStringLiteral("Min. row height:"), 0, 1700);
    txtXLSMinRowHeight = edit(xls, 1700, 1680, 800, QStringLiteral("128"));
    label(xls, QStringLiteral("Twips"), 2550, 1700, 600);
    // The check boxes stand 300 twips apart, at 2100, 2400 and 2700. y goes back to 2100 for the
    // second column, whose left edge at 2950 clears the 2700 wide boxes of the first.
    int y = 2100;
    for (const char* text : {"Auto Row Height", "Double Boundaries", "Generate Page Breaks"}) {
        check(xls, QString::fromLatin1(text), 0, y);
        y += 300;
    }
    y = 2100;
    for (const char* text : {"Generate Multiple Sheets", "Show Margin Space", "Trim Empty Space"}) {
        check(xls, QString::fromLatin1(text), 2950, y);
        y += 300;
    }

    QWidget* text = picOptions[PanelText];
    label(text, QStringLiteral("Text Delimiter:"), 0, 440);
    txtTXTTextDelimiter = edit(text, 1700, 420, 800, QStringLiteral(","));
    check(text, QStringLiteral("Supress Empty Lines"), 0, 860);
    check(text, QStringLiteral("Unicode"), 0, 1160);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setGeometry(px(4860), px(4860), px(1215), px(375));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setGeometry(px(6240), px(4860), px(1215), px(375));

    lstPDFFonts->addItems(QFontDatabase::families());

    // Connected after the list was filled and reset to -1, so building the dialog does not run the
    // handler.
    connect(cboExportFormat, &QComboBox::currentIndexChanged, this, [this] {
        trapped(this, QStringLiteral("Error ExportFormat_Click"), [this] { cboExportFormat_Click(); });
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_PritExport::cboExportFormat_Click() {
    const int format = cboExportFormat->currentIndex();
    if (format < 0) return;
    // All panels are put away first, so at most one is in view whichever was shown before. Only x
    // changes; y keeps the value set in the constructor.
    for (QWidget* panel : picOptions) {
        panel->move(px(-10000), panel->y());
        panel->hide();
    }
    QWidget* chosen = picOptions[size_t(PanelOf(format))];
    chosen->move(px(kPanelLeft), chosen->y());
    chosen->show();
}

void Frm_PritExport::btnBrowse_Click(int index) {
    // Indexed by panel. The HTML slot has no filter since that panel has no browse button; it
    // keeps the later entries at their panel numbers.
    static const QString filters[] = {QStringLiteral("Rich Text Format (*.RTF) (*.rtf)"),
                                      QStringLiteral("Portable Document Format (*.pdf)"),
                                      QString(),
                                      QStringLiteral("Microsoft Excel Document (*.xls)"),
                                      QStringLiteral("Tagged Image Format (*.tif)"),
                                      QStringLiteral("Text Document (*.txt)")};
    static QString lastFilter;
    if (!filters[index].isEmpty()) lastFilter = filters[index];
    const QString name = AskSaveFileName(this, QString(), {lastFilter}, QString());
    if (!name.isEmpty()) txtFilename[size_t(index)]->setText(name);
}

void Frm_PritExport::btnOK_Click() {
    // Pages is not owned here, so the document has to live as long as OK can use it.
    if (!Pages) return;
    const int format = cboExportFormat->currentIndex();
    // Must precede the next test: with -1, PanelOf returns -1 and txtFilename would be read out of
    // range.
    if (format < 0) return;
    if (txtFilename[size_t(PanelOf(format))]->text().isEmpty() || format != FormatPdf) return;
    report::PdfOptions options;
    options.Version = cboAcrobatVersion->currentIndex();
    static const int qualities[] = {25, 50, 75, 100};
    // Position 2 gives 75, for example. With nothing picked, the quality PdfOptions starts with
    // stays in force.
    if (cboPDFJPGQuality->currentIndex() >= 0)
        options.JpegQuality = qualities[cboPDFJPGQuality->currentIndex()];
    // Each selected family is followed by a semicolon, the last one too: Arial and Courier give
    // "Arial;Courier;".
    for (int i = 0; i < lstPDFFonts->count(); ++i)
        if (lstPDFFonts->item(i)->isSelected())
            options.NeverEmbedFonts += lstPDFFonts->item(i)->text() + u';';
    trapped(this, QStringLiteral("Error Exporting Document"),
            [&] { Pages->ExportPdf(txtFilename[PanelPdf]->text(), options); });
}

} // namespace services
