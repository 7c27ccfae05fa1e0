#pragma once

#include "dictionaries/ClassTree.h"
#include "dictionaries/Frm_ItemClassShow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "services/BatchSave.h"
#include "shell/UnsettledSave.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace controls {
class KXTreeView;
}

namespace services {
class StalePick;
}

namespace dictionaries {

// A delete refused while its test holds: the message (none: refused without a word), its icon and its
// title (empty: the window's caption).
struct ClassDeleteRefusal {
    ClassTree::DeleteTest holds;
    QString message;
    ui::Icon icon = ui::Icon::Information;
    QString title;
};

// What a class-tree editor works on: the tree's table and columns, its caption, its class list, the tests
// that refuse a delete, and where a member differs from the item class editor.
struct ClassEditorConfig {
    QString windowName = QStringLiteral("Frm_ItemClass");
    ClassTreeSchema schema;
    QString caption;
    bool captionAfterManageName = true; // ManageName goes in front
    QString treeCaption;
    // The class list: item_id, ITEM_NAME, item_type, class_memo, class_MaxNo, py and, with an area column,
    // class_sort_id and class_sort_name; without ORDER BY, which listOrder gives: one class is read through
    // the same statement, so a click shows the class as stored now.
    QString listSql;
    QString listOrder;
    // Run in this order before the question and again inside the delete's transaction.
    QList<ClassDeleteRefusal> deleteRefusals;
    // The rows filed under a class by its code that the refusals above leave out: after those, the delete is
    // refused while any holds the code, with the lists' message that counts them, under this icon and title
    // (empty: the window's caption).
    QList<services::RowUse> filedBy;
    ui::Icon filedIcon = ui::Icon::Information;
    QString filedTitle;
    bool deleteSubtree = true;       // false: the code alone
    bool deleteAsksOkCancel = false; // the question with OK and Cancel instead of Yes and No
    // Inner size in twips; a fixed size opens centred on the screen and cannot be resized.
    int innerWidth = 9480;
    int innerHeight = 6810;
    bool fixedSize = false;
    // The smallest size, in twips, the content is laid out at; a smaller window scrolls over it.
    int floorWidth = 12000;
    int floorHeight = 9000;
    // A node click fills the pinyin box too.
    bool clickFillsPy = false;
    // The pinyin box follows whichever name box last lost the focus with a changed text.
    bool pyFollowsNames = false;
    int memoLength = 0; // the description is cut to this (0: whole)
    QString exitToolTip;
};
// The item class tree of the fee items and their family.
ClassEditorConfig FeeItemClassEditorConfig();
// The tests of a delete in their order: those of the refusals, then the count of the rows filed under the
// class (filedBy), which throws services::Refused with its message.
QList<ClassTree::DeleteTest> ClassDeleteTests(const ClassEditorConfig& config);

// "类别字典": the class tree on the left, the fields of the clicked class on the right under six buttons in
// four places. New classes go under the clicked class; the top class "1" is made when the tree is empty.
class Frm_ItemClass : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ItemClass(ClassEditorConfig config, QWidget* parent = nullptr);
    ~Frm_ItemClass() override;

    // Shown modally without an owner; returns when it has closed.
    static void ShowEditor(const ClassEditorConfig& config);
    // Selects the node of the code (the first node when none has it) and expands it when the list has rows,
    // then shows that node's fields as a click would. Callers run it before exec().
    void ItemClassShow(const QString& code);

    controls::KXTreeView* TreItem() const { return tree_; }
    QLineEdit* ContTopClassid() const { return topClassId_; }
    QLineEdit* ContTopClassName() const { return topClassName_; }
    QLineEdit* ContClassName() const { return className_; }
    QLineEdit* ContClassPy() const { return classPy_; }
    QLineEdit* ContClassSort() const { return classSort_; }
    QPlainTextEdit* ContClassMemo() const { return classMemo_; }
    QLineEdit* ContClassID() const { return classId_; }
    QToolButton* Command1() const { return command1_; }
    QPushButton*
    Button(const QString& name) const; // cmdAdd, cmdUpdate, cmdEdit, cmdCancel, cmdDelete, CmdExit
    Frm_ItemClassShow* Popup() const { return popup_; }
    db::Recordset* ClassRecordset() const { return rs_.get(); }
    bool Adding() const { return adding_; }
    bool Editing() const { return editing_; }

    void TreItem_NodeClick();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void CmdExit_Click();
    void Command1_Click();
    // Browse (true): 添加, 修改 shown, 删除 enabled; edit: 保存, 取消 in their places.
    void CmdVisible(bool browse);

    // An addition whose commit answer was lost is settled before the dialog closes, which it stays open
    // for while that cannot be told yet.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    // False when the area picked must be picked again, or an addition whose commit answer was lost is not
    // known stored: the add state stays.
    bool ClassInsert();
    bool ClassUpdate();
    bool findRow(const QString& code);
    // The boxes show the class of the code, as a click on its node does.
    void showClass(const QString& code);
    void refreshTree(const QString& expand, const QString& select);
    void layoutContainer();
    void layoutPanel();
    void watchName(QLineEdit* box);
    QString memo() const;
    // The class's boxes as the user left them; read_: the class as stored when it was clicked. A pinyin box
    // that a click leaves empty stands for the stored code until the user types into it.
    ClassFields shownFields() const;
    ClassFields read_;
    bool pyTyped_ = false;
    // A write refused for an area another desk deleted since the pick: told, and the area box emptied for a
    // pick from the areas read anew.
    void pickAreaAgain(const services::StalePick& stale);
    void message(const QString& text, int icon);
    template <class F> bool trap(const QString& phrase, F&& f);
    db::Connection& cn() const;

    ClassEditorConfig config_;
    ClassTree rules_;
    std::unique_ptr<db::Recordset> rs_;
    QPointer<Frm_ItemClassShow> popup_;

    QScrollArea* scroll_;
    QWidget* presizer_;
    QWidget* resizer_;
    controls::KXTreeView* tree_;
    QWidget* pane_;
    QWidget* header_;
    QWidget* line_;
    QLineEdit* topClassId_;
    QLineEdit* topClassName_;
    QLineEdit* className_;
    QLineEdit* classPy_;
    QLineEdit* classSort_;
    QToolButton* command1_;
    QGroupBox* memoFrame_;
    QPlainTextEdit* classMemo_;
    QLineEdit* classId_;
    QLineEdit* text4_;
    QList<QPushButton*> buttons_;

    QString nameOnEntry_; // the name box's text when it got the focus
    int treeWidth_ = 0;   // pixels
    bool adding_ = false;
    // A class added whose commit answer was lost is kept by the dialog's one UnsettledSave; storedLate_ says
    // the last look found it stored.
    shell::UnsettledSave& unsettled() { return shell::UnsettledSave::Of(this); }
    bool storedLate_ = false;
    bool editing_ = false;
};

} // namespace dictionaries
