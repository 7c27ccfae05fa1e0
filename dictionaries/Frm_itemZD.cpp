#include "dictionaries/Frm_itemZD.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "dictionaries/FeeItemConfig.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace dictionaries {

namespace {

int px(double twips) {
    return ui::TwipsToPixels(twips);
}

} // namespace

Frm_itemZD::Frm_itemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(FeeItemDictionaryConfig(), host, traits, parent) {
    buildPanel();
    Load();
}

void Frm_itemZD::buildPanel() {
    QWidget* panel = ContItem();
    auto label = [panel](const QString& text, int x, int y) {
        auto* l = new QLabel(text, panel);
        l->setGeometry(px(x), px(y + 60), px(1400), px(300));
        return l;
    };
    auto lookup = [panel](const QString& name, int x, int y) {
        auto* box =
            controls::ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), panel);
        box->setObjectName(name);
        box->setGeometry(px(x), px(y), px(1815), px(375));
        return qobject_cast<controls::KXComboBoxGridA*>(box);
    };
    auto dots = [panel](const QString& name, int x, int y) {
        auto* b = new QPushButton(QStringLiteral("…"), panel);
        b->setObjectName(name);
        b->setGeometry(px(x), px(y), px(315), px(375));
        return b;
    };
    label(QStringLiteral("所属科室"), 3960, 900);
    lookup(QStringLiteral("TxtItem_office"), 5400, 900);
    cmdItemSpec_ = dots(QStringLiteral("CmdItemSpec"), 7200, 900);
    label(QStringLiteral("检查类型"), 7560, 900);
    lookup(QStringLiteral("Txtitem_type"), 9000, 900);
    cmdItemType_ = dots(QStringLiteral("CmdItemType"), 10800, 900);
    label(QStringLiteral("提示信息"), 360, 1740);
    lookup(QStringLiteral("Txtretail_unit"), 1800, 1740);
    cmdPackage_ = dots(QStringLiteral("CmdPackage"), 3600, 1740);
    label(QStringLiteral("检查申请"), 3960, 1740);
    lookup(QStringLiteral("Txtitem_Spec"), 5400, 1740);
    lookup(QStringLiteral("Txtsmall_unit"), 9120, 2100)->hide();
    label(QStringLiteral("餐前项目"), 360, 2160);
    lookup(QStringLiteral("TxtRecipe_med"), 1800, 2160)->setOnleChoose(true);
    label(QStringLiteral("是否注销"), 3960, 2160);
    lookup(QStringLiteral("TxtLog_out"), 5400, 2160)->setOnleChoose(true);

    connect(cmdItemType_, &QPushButton::clicked, this, &Frm_itemZD::CmdItemType_Click);
    connect(cmdItemSpec_, &QPushButton::clicked, this, &Frm_itemZD::CmdItemSpec_Click);
    connect(cmdPackage_, &QPushButton::clicked, this, &Frm_itemZD::CmdPackage_Click);
}

void Frm_itemZD::CmdItemType_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdItemType"));
}

void Frm_itemZD::CmdItemSpec_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdItemSpec"));
}

void Frm_itemZD::CmdPackage_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdPagkUnit"));
}

} // namespace dictionaries
