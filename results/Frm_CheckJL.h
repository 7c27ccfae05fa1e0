#pragma once

#include "platform/db/Recordset.h"
#include "results/CheckJLRules.h"
#include "results/CheckSaveRules.h"
#include "shell/BusinessWindow.h"
#include "shell/UnsettledSave.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QPushButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace grid {
class FlexGrid;
}
namespace services {
class LookupComboBox;
}

namespace results {

class Cmb_item_value;
class ResultPages;

// "检查结果录入": one examinee at a time. The examinee is found by number or bar code, the examination
// record is created the first time the order is opened, and the result rows are shown department by
// department on the result pages with editing on, each changed value tested against its range.
class Frm_CheckJL : public shell::BusinessWindow {
    Q_OBJECT
public:
    Frm_CheckJL(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_CheckJL() override;

    // The examinee on screen.
    QString mOut_id;
    QString mCheck_id;
    bool mRecordShown = false;
    QString mOffice_id;
    db::Recordset* MRst_CTLedger() const;

    ResultPages* Pages() const { return pages_; }
    Cmb_item_value* Picker() const { return Cmb_item_value_; }
    QWidget* Ctl(const QString& name) const;
    QPushButton* Button(const QString& name) const;
    controls::KXComboBoxGridA* Combo(const QString& name) const;
    // The record set a dictionary combo lists.
    db::Recordset* DictionaryList(const QString& combo) const;
    // The code a dictionary combo stands for now: the row picked or looked up under the text it shows,
    // whether or not the box has been left since (an access key clicks without moving the focus). Kept as
    // the box's Tag.
    QString Pick(const QString& combo) const;
    db::Recordset* mRstItemValue() const { return itemValues_.get(); }
    db::Recordset* mRstOutCheck() const { return outCheck_.get(); }

    void CmdBmQuery_Click();
    bool CearCheckTable(QString& vOut_id, db::Recordset& vRst_Out);
    void CmdItemRefresh_Click();
    void CmdGridClear_Click();
    void CmdOfficeOK_Click();
    void FilterOffice();
    void Base_Value(grid::FlexGrid* vObjGrid, db::Recordset* vRecordset, const QString& vBrowse_sub);
    // Learns a result value inside the caller's transaction.
    void AddItemValue(const QString& value, const QString& itemId);

    // The result grid's own handlers, after its controller.
    void GridData_RowColChange();
    void GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol);
    void GridData_CellChanged(int Row, int Col);
    void mGrid_Setup_GridA_GridChildControlCell(grid::FlexGrid* ObjVsGrid, QString* ColType, QString* ColName,
                                                QString* ColValue);
    void mGrid_Setup_GridA_GridChildControlVisible();
    void mGrid_Setup_GridB_GridChildControlVisible();
    void mClsGrid_Ask_status_GridChildControlVisible();

    // The value picker's notifications.
    void Cmb_item_value_Change();
    void Cmb_item_value_DropDownOpen();
    void Cmb_item_value_ValueTaken();
    void Cmb_item_value_FootClick(int column);
    void Cmb_item_value_KeyDown(int* key, int shift);

    // The department, chief and inquiry commands. Each save runs its works in one transaction and touches
    // the screen only after the commit; a failed save keeps everything typed for a retry.
    void CmdKsSave_Click();
    void CmdSave_Click();
    void CmdCheckBz_Click();
    void CmdKsjl_Click();
    void CmdSczj_Click();
    void CmdScjy_Click();
    void CmdCheckBzZJ_Click();
    void SaveKsResult();
    void SaveCheckSummary(const QString& vCheck_Over);
    void SaveAskRecord();

    // The inquiry page. The grids' editors, each by its control name: the dictionary combos
    // Cmb_Check_Ask_Bz and Cmb_Check_Ask_Status write name and code into the grid's current row, the date
    // pickers Cmb_Check_Date_Bz and Cmb_Ask_Status_Date the date as "yyyy-MM-dd"; leaving one hides it and
    // gives the focus back to its grid.
    void AskCombo_Change(const QString& name);
    void AskCombo_Click(const QString& name);
    void AskDate_Change(const QString& name);
    void AskDate_KeyUp(const QString& name, int* KeyCode);
    void AskEditor_LostFocus(const QString& name);
    // Adds the hazard chosen in Cmb_Check_Ask_Hazardous: a listed one is ticked again, a new one appended
    // ticked.
    void Cmd_Check_Ask_Hazardous_Click();
    // The department of the last department load: the one the saves write.
    const QString& LoadedOfficeId() const { return loadedOfficeId_; }

protected:
    void SaveGridLayouts() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildToolBar();
    void loadWindow();
    void openDictionaries();
    // The box's list driven by its lookup handlers (its list read from DictionaryList).
    void driveCombo(const QString& name);
    db::Connection& server() const;
    // The doctor box emptied with its code: an empty box never stands for an earlier doctor.
    void clearDoctor();
    void tabSwitched(int index);
    void layOut();
    void clearHeaderAfterMiss();
    void writeCell(int row, const char* key, const QString& text);
    void rangeCheck(int row, int col);
    QString rowItem() const;
    void filterValues(const QString& typed);
    // After the rows of an examinee or a department are shown: the first result's picker open, to type in.
    void enterFirstResult();
    // Enter in the picker: after the move to the grid, the next row's result, whose picker opens there.
    void nextResultRow();
    // Results typed into the grid and not saved yet (marked rows of the examinee shown).
    bool resultsTyped() const;
    bool UnsavedWork() const override { return resultsTyped(); }
    // True when nothing typed is dropped, or the user lets it go; else the grid is shown to save from.
    bool dropTypedResults(const QString& caption);
    void wireSaving();
    void wireInquiry();
    // The department's summary and diagnoses read into the page (the grid is FilterOffice's).
    void loadDepartment(const QString& code, const QString& name);
    // A save refused for what another desk changed since the page was read: told, and the pages read
    // again when the user agrees, with what the user typed put back wherever nobody else changed it; else
    // told that the page cannot be saved until it is read again.
    void changedSince(const CheckSaveRules::Changed& changed);
    // After the inquiry was read again: the hazards and figures the user changed put back over it, where
    // what is stored is still what the page had read (`typed`: the page before; `hazards`: its list).
    void keepTypedHistory(const CheckSaveRules::AskSave& typed,
                          const std::vector<CheckSaveRules::Entry>& hazards);
    // The chief page's boxes read from the record now.
    CheckSaveRules::ChiefRead readChief();
    // The chief page's boxes showing these texts and codes.
    void showChief(const CheckSaveRules::ChiefRead& boxes);
    // The inquiry page's boxes on the record read now.
    CheckSaveRules::AskBoxesRead readAskBoxes();
    // The page's reading taken from what a department save stored.
    void readAfterKsSave(const CheckSaveRules::KsSave& written, const CheckSaveRules::KsStored& stored);
    CheckSaveRules::KsSave ksWork() const;
    CheckSaveRules::ChiefSave chiefWork() const;
    CheckSaveRules::AskSave askWork() const;
    // A page's save in its own transaction; `stored` runs once it is stored: at once, or, its commit answer
    // lost, once the engine tells it stored. False unless stored at once.
    bool runSave(const std::function<void()>& work, const std::function<void()>& stored);
    // The marks of the saved lines taken away; given what a save wrote, only of the lines still as it wrote
    // them.
    void afterKsSave(const CheckSaveRules::KsSave* written = nullptr);
    void afterChiefSave();
    void afterAskSave(const CheckSaveRules::AskIds& ids);
    // After the submit of examination outId stored: told, and the window emptied of it while it still
    // shows it.
    void submitted(const QString& outId, const CheckSaveRules::AskIds& ids);
    // A submit whose commit answer was lost is looked for first; false while it is still unsettled.
    bool settled();
    // Else the number box focused and the warning.
    bool examineeShown();
    // The doctor box stands for a doctor; else (the box focused) the warning.
    bool doctorPicked(const QString& combo, const QString& message, bool focus = true);
    // No fault a save would refuse (its texts too long for their columns, the inquiry's rows something it
    // would drop); else the page of the fault in front and the warning. Told before any question.
    bool ready(const QString& fault, int page);
    void PrintCheckReport(int mode);

    ResultPages* pages_ = nullptr;
    QWidget* captionBar_ = nullptr;
    Cmb_item_value* Cmb_item_value_ = nullptr;
    QHash<QString, QWidget*> controls_;
    std::map<QString, std::unique_ptr<db::Recordset>> lists_;
    QHash<QString, services::LookupComboBox*> lookups_;
    std::unique_ptr<db::Recordset> itemValues_;
    std::unique_ptr<db::Recordset> outCheck_;
    int shownTab_ = 0;
    bool checking_ = false;
    // The item row whose value the picker is changing, as it stood before the change began: a value typed
    // key by key is judged against it, not against the marks of the numbers it passed through. Let go when
    // the current cell moves or the picker is placed or put away.
    std::optional<std::pair<int, CheckJLRules::RowCells>> valueEdit_;
    // The change the picker makes to the current row's value begins (once per edit).
    void beginValueEdit();
    // Enter left the picker: its release, wherever the focus went, is not the grid's to act on.
    bool pickerEnter_ = false;
    bool clearing_ = false;
    QString loadedOfficeId_;
    QString loadedOfficeName_;
    // What the department page read, by which its save tells its own changes from another desk's: each
    // line by its row key, the summary, and the key of each diagnosis row by its code.
    QHash<QString, CheckSaveRules::LineRead> linesRead_;
    QString summaryRead_;
    QHash<QString, QVariant> diagnosesRead_;
    // What the chief page read of the record: its save is written back against it.
    CheckSaveRules::ChiefRead chiefRead_;
    // What the inquiry page read of its boxes on the record, the same way.
    CheckSaveRules::AskBoxesRead askRead_;
};

} // namespace results
