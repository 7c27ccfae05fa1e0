#pragma once

#include "dictionaries/ClassTree.h"
#include "dictionaries/Frm_ItemClassShow.h"
#include "platform/db/Recordset.h"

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

namespace dictionaries {

// What a class-tree editor works on: the tree's table and columns, its caption, its class list and the test
// that refuses the delete of a class in use.
struct ClassEditorConfig {
    ClassTreeSchema schema;
    QString caption; // ManageName goes in front
    QString treeCaption;
    // The class list: item_id, ITEM_NAME, item_type, class_sort_id, class_sort_name, class_memo, class_MaxNo.
    QString listSql;
    std::function<bool(db::Connection&, const QString&)> inUse;
};
// The item class tree of the fee items and their family.
ClassEditorConfig FeeItemClassEditorConfig();

// "类别字典": the class tree on the left, the fields of the clicked class on the right under six buttons in
// four places. New classes go under the clicked class; the top class "1" is made when the tree is empty.
class Frm_ItemClass : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ItemClass(ClassEditorConfig config, QWidget* parent = nullptr);
    ~Frm_ItemClass() override;

    // Shown modally without an owner; returns when it has closed.
    static void ShowEditor(const ClassEditorConfig& config);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void ClassInsert();
    bool ClassUpdate();
    bool findRow(const QString& code);
    void refreshTree(const QString& expand, const QString& select);
    void layoutContainer();
    void layoutPanel();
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

    int treeWidth_ = 0; // pixels
    bool adding_ = false;
    bool editing_ = false;
};

} // namespace dictionaries
