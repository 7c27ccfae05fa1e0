#include "services/EditStrip.h"

#include "platform/ui/Twips.h"

#include <QStyle>
#include <QToolButton>

namespace services {

namespace {

struct StripButton {
    const char* name;
    const char* caption;
    int left;
    QStyle::StandardPixmap icon;
};
const StripButton kStripButtons[] = {
    {"cmdAdd", "添加(&A)", 240, QStyle::SP_FileDialogNewFolder},
    {"cmdUpdate", "保存(&S)", 240, QStyle::SP_DialogSaveButton},
    {"cmdEdit", "修改(&E)", 1080, QStyle::SP_FileDialogDetailedView},
    {"cmdCancel", "取消(&C)", 1080, QStyle::SP_DialogCancelButton},
    {"cmdDelete", "删除(&D)", 1920, QStyle::SP_TrashIcon},
    {"CmdSaveXls", "导出(&W)", 2760, QStyle::SP_DriveFDIcon},
    {"cmdQuery", "查询(&R)", 3600, QStyle::SP_FileDialogContentsView},
    {"cmdPrint", "打印(&P)", 4440, QStyle::SP_FileIcon},
    {"CmdExit", "关闭(&Z)", 5280, QStyle::SP_DialogCloseButton},
};

} // namespace

void AddEditStripButtons(QWidget* strip) {
    using ui::TwipsToPixels;
    for (const StripButton& b : kStripButtons) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setIcon(strip->style()->standardIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A click takes the focus, as the strip's buttons did: an open cell editor ends first.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setGeometry(TwipsToPixels(b.left), TwipsToPixels(60), TwipsToPixels(855), TwipsToPixels(540));
        if (QLatin1String(b.name) == QLatin1String("CmdSaveXls"))
            button->setToolTip(QStringLiteral("将表格数据导出后另存为EXCL文件"));
        // The strip may already stand in the main window's band: its buttons are shown, not left to it.
        button->setVisible(true);
    }
}

} // namespace services
