#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace report {
class Document;
}

namespace services {

// The report export dialog ("Export"): a format list with one option panel per format. Only the PDF
// format exports; the other panels are shown and filled in but export nothing. No window opens it.
class Frm_PritExport : public QDialog {
    Q_OBJECT
public:
    enum Format { FormatRtf, FormatPdf, FormatXls, FormatHtml, FormatTif, FormatText };
    // Option panels, by their own index.
    enum Panel { PanelRtf, PanelPdf, PanelHtml, PanelXls, PanelTif, PanelText };

    explicit Frm_PritExport(QWidget* parent = nullptr);

    // The pages OK exports; while none are set OK does nothing.
    void SetPages(const report::Document* pages) { Pages = pages; }

    QLabel* picBanner;
    QLabel* lblTitle;
    std::array<QLabel*, 2> lblTag;
    QComboBox* cboExportFormat;
    std::array<QWidget*, 6> picOptions;
    std::array<QLineEdit*, 6> txtFilename;
    std::array<QPushButton*, 6> btnBrowse{}; // none for the HTML panel
    QComboBox* cboAcrobatVersion;
    QComboBox* cboPDFJPGQuality;
    QListWidget* lstPDFFonts;
    QLineEdit* txtHTMLFolder;
    QPushButton* btnHTMLFolder;
    QLineEdit* txtAuxFolder;
    QPushButton* btnAuxFolder;
    QLineEdit* txtHTMLCharset;
    QLineEdit* txtHTMLTitle;
    QComboBox* cboHTMLVersion;
    QComboBox* cboTOCFormat;
    QComboBox* cboXLSVersion;
    QLineEdit* txtXLSBorderSpace;
    QLineEdit* txtXLSMinColWidth;
    QLineEdit* txtXLSMinRowHeight;
    QLineEdit* txtTXTTextDelimiter;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The panel a format's options are on.
    static int PanelOf(int format);

private:
    void cboExportFormat_Click();
    void btnBrowse_Click(int index);
    void btnOK_Click();

    const report::Document* Pages = nullptr;
};

} // namespace services
