#pragma once

#include "dictionaries/TreePanelDictionary.h"

class QPushButton;

namespace dictionaries {

// "收费项目字典": the fee items under the item class tree. Its edit panel carries the department, check type,
// application, prompt text and flag lists, with "…" buttons that open the item type, package and unit
// dictionaries.
class Frm_itemZD : public TreePanelDictionary {
    Q_OBJECT
public:
    Frm_itemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    QPushButton* CmdItemType() const { return cmdItemType_; }
    QPushButton* CmdItemSpec() const { return cmdItemSpec_; }
    QPushButton* CmdPackage() const { return cmdPackage_; }

    void CmdItemType_Click();
    void CmdItemSpec_Click();
    void CmdPackage_Click();

private:
    void buildPanel();

    QPushButton* cmdItemType_ = nullptr;
    QPushButton* cmdItemSpec_ = nullptr;
    QPushButton* cmdPackage_ = nullptr;
};

} // namespace dictionaries
