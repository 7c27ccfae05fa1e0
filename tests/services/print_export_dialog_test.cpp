/*
 * Drives the export dialog through its real widgets and checks what reaches the disk, the message
 * box and the save dialog. The fixture puts hooks in place of the two modal boxes, so a click
 * returns at once; the hooks record what they were asked and answer from the fixture's members. A
 * test picks a format, fills the name box of that format's panel, clicks a button and then reads
 * the recorded messages and requests. The dialog starts without pages, and a test that wants a
 * file has to hand them over with SetPages first.
 */
#include "platform/report/Document.h"
#include "platform/report/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "services/Frm_PritExport.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using services::Frm_PritExport;

namespace {

class ExportDialog : public ::testing::Test {
protected:
    // Both setters return the hook that was there before; it is kept so that TearDown can put it
    // back and later tests don't call into a fixture that is gone.
    void SetUp() override {
        oldBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        oldDialog_ = services::SetSaveDialogHook([this](const services::SaveDialogRequest& r) {
            requests_.push_back(r);
            return chosen_;
        });
        pages_.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        // One A4 page with a single line of text is enough to give the exporter something to
        // write, with a Chinese font so that the text isn't plain ASCII.
        report::Document::Text t;
        t.rect = QRectF(1440, 1440, 5000, 400);
        t.text = QStringLiteral("导出的页");
        t.font = pages_.fontIndex(report::MakeFont(QStringLiteral("宋体"), 12));
        pages_.addPage().items.emplace_back(t);
        // Shown here because isVisible() on a child is false while its window is hidden; without
        // it shownPanel() would find nothing.
        dialog_.show();
    }
    void TearDown() override {
        ui::SetMsgBoxHook(oldBox_);
        services::SetSaveDialogHook(oldDialog_);
    }
    void choose(int format) { dialog_.cboExportFormat->setCurrentIndex(format); }
    // Returns the visible option panel, or null when there is none. A second visible panel is
    // reported as a failure, but the loop goes on and the last one found is returned.
    QWidget* shownPanel() const {
        QWidget* shown = nullptr;
        for (QWidget* p : dialog_.picOptions)
            if (p->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two panels shown";
                shown = p;
            }
        return shown;
    }

    Frm_PritExport dialog_;
    report::Document pages_;
    QTemporaryDir dir_;
    // The path the save dialog hook answers with; an empty string stands for a cancelled dialog.
    QString chosen_;
    std::vector<ui::Message> messages_;
    std::vector<services::SaveDialogRequest> requests_;
    ui::MsgBoxHook oldBox_;
    services::SaveDialogHook oldDialog_;
};

// No format is chosen at first, so the index is -1 and no panel shows. After that, each choice has
// to bring one panel into place and leave the others outside the dialog.
TEST_F(ExportDialog, TheChosenFormatShowsItsOwnPanelOnly) {
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(dialog_.cboExportFormat->currentIndex(), -1);
    EXPECT_EQ(dialog_.cboExportFormat->count(), 6);
    EXPECT_EQ(dialog_.cboExportFormat->itemText(1), QStringLiteral("Portable Document Format (PDF)"));
    EXPECT_EQ(shownPanel(), nullptr);
    // The format index and the panel index are separate numberings, so the table pairs them by
    // hand. Format 0 comes last, which makes it a real change of selection after the others;
    // format 4 has no row here.
    const struct {
        int format;
        int panel;
        const char* label; // a text only that panel has
    } cases[] = {{1, Frm_PritExport::PanelPdf, "Acrobat Version:"},
                 {2, Frm_PritExport::PanelXls, "Min. col. width:"},
                 {3, Frm_PritExport::PanelHtml, "HTML Folder:"},
                 {5, Frm_PritExport::PanelText, "Text Delimiter:"},
                 {0, Frm_PritExport::PanelRtf, "Filename"}};
    for (const auto& c : cases) {
        choose(c.format);
        QWidget* shown = shownPanel();
        // Fatal, because shown is dereferenced on the next line and would be null if no panel had
        // appeared.
        ASSERT_EQ(shown, dialog_.picOptions[size_t(c.panel)]) << c.format;
        EXPECT_EQ(shown->x(), 104); // 1560 twips
        bool found = false;
        for (QLabel* l : shown->findChildren<QLabel*>())
            found = found || l->text() == QLatin1String(c.label);
        EXPECT_TRUE(found) << c.label;
        // Panels that aren't chosen are moved away as well as hidden: a negative x puts them left
        // of the dialog's edge.
        for (QWidget* p : dialog_.picOptions) {
            if (p != shown) {
                EXPECT_EQ(p->x(), -667);
            }
        }
    }
    EXPECT_EQ(dialog_.txtXLSMinColWidth->text(), QStringLiteral("1011"));
    EXPECT_EQ(dialog_.txtTXTTextDelimiter->text(), QStringLiteral(","));
    // The HTML panel has no browse button, so its entry in the array is null; code that walks
    // btnBrowse must check for that.
    EXPECT_EQ(dialog_.btnBrowse[Frm_PritExport::PanelHtml], nullptr);
    EXPECT_EQ(dialog_.lstPDFFonts->count(), QFontDatabase::families().size());
}

// Clicks OK in four situations: PDF without pages, RTF with pages, PDF with pages, and PDF into a
// folder that doesn't exist. The first two write nothing and say nothing, the third writes
// silently, the last reports one error.
TEST_F(ExportDialog, OkExportsPdfOnlyAndOnlyWithPages) {
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    choose(Frm_PritExport::FormatPdf);
    dialog_.txtFilename[Frm_PritExport::PanelPdf]->setText(pdf);
    QTest::mouseClick(dialog_.btnOK, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pdf)); // no pages
    EXPECT_TRUE(messages_.empty());

    dialog_.SetPages(&pages_);
    choose(Frm_PritExport::FormatRtf);
    dialog_.txtFilename[Frm_PritExport::PanelRtf]->setText(dir_.filePath(QStringLiteral("out.rtf")));
    QTest::mouseClick(dialog_.btnOK, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("out.rtf"))));
    EXPECT_FALSE(QFile::exists(pdf));

    // The name typed into the PDF panel before is still there, since each panel has its own name
    // box; going to RTF and back must not lose it.
    choose(Frm_PritExport::FormatPdf);
    dialog_.cboAcrobatVersion->setCurrentIndex(2);
    dialog_.cboPDFJPGQuality->setCurrentIndex(3);
    QTest::mouseClick(dialog_.btnOK, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(dialog_.isVisible()); // the dialog stays open

    dialog_.txtFilename[Frm_PritExport::PanelPdf]->setText(QStringLiteral("/no/such/folder/out.pdf"));
    QTest::mouseClick(dialog_.btnOK, Qt::LeftButton);
    // A failed export is the one case here with a message: its text begins with the error number,
    // then " - " and the description.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("Error Exporting Document"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("75 - ")));
}

// Cancelling must leave a typed name alone, while a chosen path replaces it. The request is
// recorded in both cases, so the filter can be checked even after a cancel.
TEST_F(ExportDialog, BrowsingFillsTheNameUnlessCancelled) {
    choose(Frm_PritExport::FormatPdf);
    dialog_.txtFilename[Frm_PritExport::PanelPdf]->setText(QStringLiteral("keep.pdf"));
    chosen_.clear();
    QTest::mouseClick(dialog_.btnBrowse[Frm_PritExport::PanelPdf], Qt::LeftButton);
    EXPECT_EQ(dialog_.txtFilename[Frm_PritExport::PanelPdf]->text(), QStringLiteral("keep.pdf"));
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].filters, QStringList{QStringLiteral("Portable Document Format (*.pdf)")});
    chosen_ = dir_.filePath(QStringLiteral("chosen.pdf"));
    QTest::mouseClick(dialog_.btnBrowse[Frm_PritExport::PanelPdf], Qt::LeftButton);
    EXPECT_EQ(dialog_.txtFilename[Frm_PritExport::PanelPdf]->text(), chosen_);

    choose(Frm_PritExport::FormatXls);
    QTest::mouseClick(dialog_.btnBrowse[Frm_PritExport::PanelXls], Qt::LeftButton);
    // requests_ keeps growing over the clicks, so the newest request is the last one; the filter
    // must follow the panel whose button was pressed.
    EXPECT_EQ(requests_.back().filters, QStringList{QStringLiteral("Microsoft Excel Document (*.xls)")});
    EXPECT_EQ(dialog_.txtFilename[Frm_PritExport::PanelXls]->text(), chosen_);
}

TEST_F(ExportDialog, CancelCloses) {
    QTest::mouseClick(dialog_.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
}

} // namespace
