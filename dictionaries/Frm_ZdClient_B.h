#pragma once

#include "dictionaries/ClientRecordRules.h"
#include "shell/BusinessWindow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QGroupBox;
class QPushButton;
class QToolButton;

namespace controls {
class Control;
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace services {
class LookupComboBox;
}

namespace dictionaries {

// The single-client editor "客户单位信息管理": one client organisation at a time in twelve record fields,
// looked up by the code of the client picked in the box "简码", added, changed and deleted. Its rules sit in
// ClientRecordRules.
class Frm_ZdClient_B : public shell::BusinessWindow {
    Q_OBJECT
public:
    Frm_ZdClient_B(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_ZdClient_B() override;

    // The load: the look-up and pick lists handed to their boxes, the fields disabled, the clients read.
    // Runs once, soon after the window is first shown; "失败！" stops it.
    void Form_Load();

    // Reads the list again and shows its first client, or empty fields when it has none.
    void Base_Value(db::Recordset* rs);
    // Empties the kept key and the twelve fields.
    void BrowseValueUnll();
    // Enables or disables the twelve fields.
    void ContEnabled(bool enabled);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void CmdExit_Click();
    void CmdOK_Click();

    // What the window shows and holds.
    QToolButton* Button(const QString& name) const; // cmdAdd … CmdExit
    controls::KXComboBoxGridA* TxtItemId() const { return TxtItemId_; }
    QPushButton* CmdOK() const { return CmdOK_; }
    QGroupBox* GridData() const { return GridData_; }
    // A record field by its name (Txt_supply_Id … Txt_remark): a text box or a pick list.
    controls::Control* Field(const QString& name) const;
    QString FieldText(const QString& name) const;
    void SetFieldText(const QString& name, const QString& text);
    // The fields in their tab order.
    const QList<controls::Control*>& Fields() const { return fields_; }
    // The UserId of the client shown; empty when none is shown and while adding.
    QString KeptKey() const;
    bool AddFlag() const { return AddFlag_; }
    db::Recordset* RstData() const { return RstData_.get(); }

protected:
    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolStrip();
    void buildBody();
    void CmdVisible(bool browse);
    void DataOpen();
    void DataFilter();
    void RecordShow(db::Recordset& rs);
    bool RecordSave();
    void Txt_supply_name_GotFocus();
    void Txt_supply_name_LostFocus();

    std::unique_ptr<ClientRecordRules> rules_;
    std::unique_ptr<db::Recordset> RstData_;
    std::unique_ptr<db::Recordset> RstLookup_;
    std::unique_ptr<db::Recordset> RstKinds_;
    std::unique_ptr<db::Recordset> RstBalance_;
    services::LookupComboBox* lookup_ = nullptr;

    controls::KXComboBoxGridA* TxtItemId_ = nullptr;
    QPushButton* CmdOK_ = nullptr;
    QGroupBox* GridData_ = nullptr;
    QList<controls::Control*> fields_; // in tab order, one per record column
    bool AddFlag_ = false;
    bool loadQueued_ = false;
    bool loaded_ = false;
};

} // namespace dictionaries
