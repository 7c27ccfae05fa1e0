// The standard dialogs speak Chinese on every machine once the start-up has loaded Qt's catalogue.
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class ChineseDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        previousLocale_ = QLocale();
        // An English machine: the catalogue is the client's choice, not the locale's.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(previousLocale_);
    }
    static QString buttonText(QMessageBox::StandardButton b) {
        QMessageBox box;
        box.setStandardButtons(b);
        return box.button(b)->text();
    }
    QLocale previousLocale_;
};

TEST_F(ChineseDialogs, StandardButtonsAndDialogTextsAreChinese) {
    ASSERT_EQ(buttonText(QMessageBox::Ok), QStringLiteral("OK"));

    ASSERT_TRUE(ui::InstallChineseTranslations());
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {{QMessageBox::Ok, "确定"},
                                                                           {QMessageBox::Cancel, "取消"},
                                                                           {QMessageBox::Yes, "是(&Y)"},
                                                                           {QMessageBox::No, "否(&N)"}};
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(buttonText(button), QString::fromUtf8(text));
    QInputDialog input;
    EXPECT_EQ(input.okButtonText(), QStringLiteral("确定"));
    EXPECT_EQ(input.cancelButtonText(), QStringLiteral("取消"));
    // The file, print and page dialogs.
    const struct {
        const char* context;
        const char* source;
        const char* text;
    } texts[] = {{"QFileDialog", "&Open", "打开(&O)"},
                 {"QFileDialog", "Save As", "另存为"},
                 {"QFileDialog", "Look in:", "查找范围："},
                 {"QPrintDialog", "Print", "打印"},
                 {"QPrintPreviewDialog", "Print Preview", "打印预览"},
                 {"QPageSetupWidget", "Paper", "纸张"}};
    for (const auto& t : texts)
        EXPECT_EQ(QCoreApplication::translate(t.context, t.source), QString::fromUtf8(t.text)) << t.source;

    // A second start-up call loads nothing twice.
    EXPECT_TRUE(ui::InstallChineseTranslations());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
}

} // namespace
