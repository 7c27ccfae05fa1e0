#include "shell/BusinessWindow.h"

#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace shell {

namespace {
QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> s;
    for (const char* n : list) s.insert(QLatin1String(n));
    return s;
}
} // namespace

FrameTraits FrameTraitsOf(const QString& windowName) {
    static const QSet<QString> band = names(
        {"Frm_ZdClient_B", "Frm_ZdItemSp", "Frm_ZdCheckBzType", "Frm_ZdBalanceType", "Frm_ManageOffice", "Frm_CheckJL",
         "Frm_ZdCheckBz", "Frm_Inernet_Upload_CheckInfo", "Frm_ZdClient", "Frm_Inernet_Load_UerInfo", "Frm_ZdInvoiceType",
         "Frm_ZdCheckType", "Frm_MedStockSell", "Frm_ZdItemInfo", "Frm_ZdCheck_Marital", "Frm_ManageUser",
         "Frm_ManageWorkman", "Frm_itemZD", "Frm_ZdCheck_Hazardous", "Frm_ZdItemSpec", "Frm_BGCheckBb", "Frm_ZdItemType",
         "Frm_ZdItemSpec_ledger", "Frm_CheckItemValue", "Frm_BGJbgcpk", "Frm_BGJbhbtj", "Frm_GlInfo",
         "Frm_ManageUserRight", "Frm_ZdUnitProperty", "Frm_BGJbhbtjMan", "Frm_MedStockSellQ", "Frm_BGJbhbtjBb",
         "Frm_CWInvoiceDwQ", "Frm_ConnDevice", "Frm_CheckJLQ", "Frm_CheckItemZD", "Frm_ZdPagkUnit", "Frm_ZdCheckValue",
         "Frm_ZdCheckStatus", "Frm_ZdCheckSex", "Frm_CheckGroup"});
    static const QSet<QString> keepBand =
        names({"Frm_CheckJL", "Frm_Inernet_Upload_CheckInfo", "Frm_MedStockSell", "Frm_ZdItemSpec_ledger", "Frm_GlInfo",
               "Frm_ManageUserRight", "Frm_BGJbhbtjMan", "Frm_MedStockSellQ", "Frm_CWInvoiceDwQ", "Frm_CheckJLQ",
               "Frm_CheckGroup"});
    static const QSet<QString> prefix =
        names({"Frm_MedStockSell", "Frm_CheckGroup", "Frm_CheckJL", "Frm_ZdCheckBz", "Frm_itemZD", "Frm_BGCheckBb",
               "Frm_CheckItemValue", "Frm_BGJbgcpk", "Frm_BGJbhbtj", "Frm_BGJbhbtjBb", "Frm_CheckItemZD",
               "Frm_MedStockInvoice", "Frm_MedStockInvoiceQuit", "Frm_MedStockInvoiceQ", "Frm_CWInvoiceCzyQ",
               "Frm_CWInvoiceYwyQ"});
    static const QSet<QString> sized =
        names({"Frm_CheckJL", "Frm_Inernet_Upload_CheckInfo", "Frm_Inernet_Load_UerInfo", "Frm_MedStockSell",
               "Frm_ZdItemSpec_ledger", "Frm_GlInfo", "Frm_BGJbhbtjMan", "Frm_MedStockSellQ", "Frm_CWInvoiceDwQ",
               "Frm_CheckJLQ", "Frm_CheckGroup", "Frm_MedStockInvoice", "Frm_MedStockInvoiceQuit",
               "Frm_MedStockInvoiceQ", "Frm_CWInvoiceCzyQ", "Frm_CWInvoiceYwyQ"});
    FrameTraits t;
    t.bandGroup = band.contains(windowName);
    t.keepBandAtUnload = keepBand.contains(windowName);
    t.captionPrefix = prefix.contains(windowName);
    t.restoredSize = sized.contains(windowName);
    if (windowName != u"Frm_ManageGroup") {
        for (const MenuEntry& e : MainMenuTable())
            if (e.window && windowName == QLatin1String(e.window)) t.menuItem = QLatin1String(e.name);
    }
    return t;
}

BusinessWindow::BusinessWindow(const QString& windowName, const QString& caption, FrameHost* host, QWidget* parent)
    : QWidget(parent), traits_(FrameTraitsOf(windowName)), host_(host), toolsBar_(new QWidget),
      scroll_(new QScrollArea(this)), presizer_(new QWidget) {
    setObjectName(windowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traits_.captionPrefix ? App().ManageName + caption : caption);
    setWindowIcon(QIcon(QStringLiteral(":/shell/BZIco.png")));
    toolsBar_->setObjectName(QStringLiteral("Cont_ToolsBar"));
    presizer_->setObjectName(QStringLiteral("cont_Presizer"));
    // The content keeps at least 12000 × 9000 twips; a smaller window scrolls over it.
    presizer_->setMinimumSize(ui::TwipsToPixels(12000), ui::TwipsToPixels(9000));
    scroll_->setWidget(presizer_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (traits_.bandGroup && host_) {
        host_->AdoptToolStrip(toolsBar_);
        host_->SetToolBandVisible(true);
    } else {
        layout->addWidget(toolsBar_);
    }
    layout->addWidget(scroll_, 1);
    // The listed windows open at 12000 × 7560 twips; the others at a size that shows their content.
    if (traits_.restoredSize) resize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560));
    else resize(ui::TwipsToPixels(10500), ui::TwipsToPixels(6600));
}

BusinessWindow::~BusinessWindow() {
    // The strip may live in the main window's band: it goes with its window.
    if (!toolsBar_) return;
    if (traits_.bandGroup && host_) host_->ReleaseToolStrip(toolsBar_);
    delete toolsBar_.data();
}

void BusinessWindow::FrameActivated() {
    if (!traits_.bandGroup || !host_) return;
    host_->RaiseToolStrip(toolsBar_);
    host_->SetToolBandVisible(true);
}

void BusinessWindow::FrameDeactivated() {
    if (traits_.bandGroup && host_) host_->SetToolBandVisible(false);
}

void BusinessWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        // The window closes even when its layouts could not be kept.
        Guarded(this, {QStringLiteral("保存设置失败！"), SetupTransactions()}, [this] { SaveGridLayouts(); });
        if (host_) {
            if (!traits_.menuItem.isEmpty()) host_->SetMenuChecked(traits_.menuItem, false);
            if (traits_.bandGroup && !traits_.keepBandAtUnload) host_->SetToolBandVisible(false);
        }
    }
    QWidget::closeEvent(event);
}

} // namespace shell
