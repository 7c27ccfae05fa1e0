#pragma once

#include "dictionaries/TreePanelDictionary.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace dictionaries {

// "疾病字典-诊断结论与建议": the diseases under the item class tree. Its edit panel lies under the grid and
// shows the current row; of its boxes only the advice and the explanation take typing, and write it back into
// the row while rows are edited or added. The "…" buttons open the department window and the disease type
// list.
class Frm_ZdCheckBz : public TreePanelDictionary {
    Q_OBJECT
public:
    Frm_ZdCheckBz(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);

    QPushButton* CmdItemSpec() const { return cmdItemSpec_; }
    QPushButton* CmdItemType() const { return cmdItemType_; }
    QTextEdit* TxtJy_info() const { return jyInfo_; }
    QTextEdit* TxtZj_info() const { return zjInfo_; }

    void ContItmeShowValue(int vRow) override;

    void CmdItemSpec_Click();
    void CmdItemType_Click();
    // The advice or the explanation box changed: its plain text into the current row while editing or adding.
    void PanelText_Change(QTextEdit* box, const QString& key);

protected:
    void PanelBoxFocus(const QString& box, bool in) override;

private:
    void buildPanel();

    QPushButton* cmdItemSpec_ = nullptr;
    QPushButton* cmdItemType_ = nullptr;
    QTextEdit* jyInfo_ = nullptr;
    QTextEdit* zjInfo_ = nullptr;
    bool showing_ = false; // the panel is being filled from a row
};

} // namespace dictionaries
