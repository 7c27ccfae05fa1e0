/*
 * Builds the edit panel of the disease form and moves text between it and the grid. Showing a row
 * copies its cells into the boxes by column key; the advice and explanation boxes send their
 * changes back through PanelText_Change, into the grid's current row. The two directions meet in
 * showing_, which is true while a row is being shown, so that filling the boxes does not count as
 * typing. The grid, the box helpers and the edit and add modes come from the base class.
 */
#include "dictionaries/Frm_ZdCheckBz.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/DiseaseConfig.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "services/LookupCombo.h"
#include "shell/PyCode.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace dictionaries {

namespace {

using ui::px;

// The panel's two lookups on the department and disease type lists.
const QStringList kPanelLookups{QStringLiteral("TxtItem_office"), QStringLiteral("Txtitem_type")};

} // namespace

Frm_ZdCheckBz::Frm_ZdCheckBz(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(DiseaseDictionaryConfig(), host, traits, parent) {
    // The panel comes before Load: ContItmeShowValue writes straight into jyInfo_ and zjInfo_,
    // which stay null until buildPanel has run.
    buildPanel();
    Load();
}

// Places the boxes in twips and gives them the object names by which ContItmeShowValue finds them
// again, so a box renamed here must be renamed there too. The two names in kPanelLookups also
// decide which boxes PanelBoxFocus serves.
void Frm_ZdCheckBz::buildPanel() {
    QWidget* panel = ContItem();
    auto label = [this](const QString& text, int x, int y) { return PanelLabel(text, x, y, 1200); };
    auto memo = [panel](const QString& name, int x, int y) {
        auto* t = new QTextEdit(panel);
        t->setObjectName(name);
        t->setGeometry(px(x), px(y), px(5055), px(1935));
        // Tab goes on to the next box, as the tab order lists the two texts one after the other.
        t->setTabChangesFocus(true);
        return t;
    };
    // These three carry the row's user id, class id and class name unseen. They must exist because
    // ContItmeShowValue fills them in the same way as the visible boxes.
    for (const char* hidden : {"TxtUserId", "TxtClassId", "TxtItemClass"})
        PanelEdit(QLatin1String(hidden), 0, 0, 0)->hide();

    label(QStringLiteral("编       码"), 120, 120);
    QLineEdit* code = PanelEdit(QStringLiteral("Txtitem_id"), 1320, 120, 0);
    label(QStringLiteral("名       称"), 3360, 120);
    QLineEdit* name = PanelEdit(QStringLiteral("Txtitem_name"), 4560, 120, 50);
    label(QStringLiteral("拼  音   码"), 6840, 120);
    QLineEdit* py = PanelEdit(QStringLiteral("Txtpy"), 8040, 120, 20);

    label(QStringLiteral("数 字 编 码"), 120, 540);
    QLineEdit* custom = PanelEdit(QStringLiteral("TxtCustom_id"), 1320, 540, 12);
    label(QStringLiteral("所 属 科 室"), 3360, 540);
    controls::KXComboBoxGridA* office = PanelLookup(QStringLiteral("TxtItem_office"), 4560, 540);
    cmdItemSpec_ = PanelDots(QStringLiteral("CmdItemSpec"), 6375, 540);
    label(QStringLiteral("检 查 类 型"), 6840, 540);
    controls::KXComboBoxGridA* type = PanelLookup(QStringLiteral("Txtitem_type"), 8040, 540);
    cmdItemType_ = PanelDots(QStringLiteral("CmdItemType"), 9855, 540);

    label(QStringLiteral("建 议 内 容:"), 120, 900);
    jyInfo_ = memo(QStringLiteral("TxtJy_info"), 120, 1260);
    label(QStringLiteral("疾病名词解释:"), 5400, 900);
    zjInfo_ = memo(QStringLiteral("TxtZj_info"), 5400, 1260);

    label(QStringLiteral("是 否 注 销"), 120, 3300);
    controls::KXComboBoxGridA* inUse = PanelLookup(QStringLiteral("TxtLog_out"), 1320, 3300);
    label(QStringLiteral("描       述"), 3360, 3300);
    QLineEdit* memoBox = PanelEdit(QStringLiteral("TxtItem_memo"), 4560, 3300, 50, 5055);

    label(QStringLiteral("变   更   人"), 120, 3720);
    QLineEdit* upOper = PanelEdit(QStringLiteral("TxtUp_oper"), 1320, 3720, 0);
    label(QStringLiteral("变 更 日  期"), 3360, 3720);
    QLineEdit* upDate = PanelEdit(QStringLiteral("TxtUp_date"), 4560, 3720, 0, 5055);

    // Only the two texts reach the row: every other box shows the current row and takes no typing.
    for (QLineEdit* box : {code, name, py, custom, memoBox, upOper, upDate})
        box->setReadOnly(true);
    // With its drop button disabled, a lookup here serves to display the row's value. The in-use
    // box is not in kPanelLookups, so PanelBoxFocus passes it by.
    for (controls::KXComboBoxGridA* box : {office, type, inUse}) {
        box->setOnleChoose(true);
        box->setClickClose(true);
        box->button()->setEnabled(false);
    }

    const QList<QWidget*> tabOrder{cmdItemSpec_, cmdItemType_, code,   office,  type,   inUse,   name,
                                   py,           upOper,       upDate, memoBox, custom, jyInfo_, zjInfo_};
    // setTabOrder links two widgets at a time, so the loop starts at 1 and makes 13 links for the
    // 14 widgets. A new box has to be put into the list at its place to join the chain.
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    WatchPanelLookups(kPanelLookups);
    // The key passed along is the grid column that takes the text; it must match the key
    // ContItmeShowValue reads for the same box.
    connect(jyInfo_, &QTextEdit::textChanged, this,
            [this] { PanelText_Change(jyInfo_, QStringLiteral("Jy_info")); });
    connect(zjInfo_, &QTextEdit::textChanged, this,
            [this] { PanelText_Change(zjInfo_, QStringLiteral("Zj_info")); });
    connect(cmdItemSpec_, &QPushButton::clicked, this, &Frm_ZdCheckBz::CmdItemSpec_Click);
    connect(cmdItemType_, &QPushButton::clicked, this, &Frm_ZdCheckBz::CmdItemType_Click);
}

// --- showing a row -----------------------------------------------------------------------------------

void Frm_ZdCheckBz::ContItmeShowValue(int vRow) {
    grid::FlexGrid* g = GridData();
    if (vRow < services::kFirstDataRow || vRow >= g->Rows()) return; // the panel keeps what it showed
    // setPlainText emits textChanged, which ends in PanelText_Change. That method writes to the
    // grid's current row, which need not be vRow, so without this flag showing one row could
    // overwrite another. The rollback restores the flag on an exception too.
    const QScopedValueRollback<bool> showing(showing_, true);
    // A column the grid lacks gives an empty text, so its box is blanked and does not keep the
    // value of the row shown before.
    auto cell = [&](const char* key) {
        const int c = g->ColIndex(QLatin1String(key));
        return c >= 0 ? g->TextMatrix(vRow, c) : QString();
    };
    auto put = [&](const char* box, const QString& value) { Box(QLatin1String(box))->setText(value); };
    put("TxtItemClass", cell("class_name"));
    put("TxtClassId", cell("class_id"));
    put("TxtUserId", cell("userId"));
    put("Txtitem_name", cell("item_name"));
    put("Txtitem_id", cell("item_id"));
    put("TxtCustom_id", cell("custom_id"));
    put("Txtpy", cell("py"));
    // The names go in as typed text: each box's list follows them, and no code is chosen.
    LookupBox(QStringLiteral("TxtItem_office"))->setText(cell("item_office"));
    LookupBox(QStringLiteral("Txtitem_type"))->setText(cell("item_type"));
    jyInfo_->setPlainText(cell("Jy_info"));
    zjInfo_->setPlainText(cell("Zj_info"));
    controls::KXComboBoxGridA* inUse = LookupBox(QStringLiteral("TxtLog_out"));
    const int logCol = g->ColIndex(QStringLiteral("Log_out"));
    // A check state of 1 means in use and gives the code "1"; another state, or a missing Log_out
    // column, gives "0" and the cancelled text.
    const bool used = logCol >= 0 && TreePanelDictionary::CheckState(*g, vRow, logCol) == 1;
    inUse->setValue(used ? QStringLiteral("使 用") : QStringLiteral("注 销"));
    inUse->setValueIndex(used ? QStringLiteral("1") : QStringLiteral("0"));
    put("TxtItem_memo", cell("Item_memo"));
    put("TxtUp_date", cell("Up_date"));
    // Joins code and name with a dash: "012" and "Li" show as "012-Li", and a row with neither
    // shows a lone "-".
    put("TxtUp_oper", cell("Up_oper") + u'-' + cell("Up_operName"));
}

void Frm_ZdCheckBz::PanelText_Change(QTextEdit* box, const QString& key) {
    // Changes count as typing while rows are edited or added, and not while the panel is being
    // filled.
    if (showing_ || (!EditMode() && !AddMode())) return;
    Trap(QStringLiteral("错误！"), [&] {
        grid::FlexGrid* g = GridData();
        // The target is looked up afresh at each change, since the current row moves. No data row,
        // or no such column (a negative index), drops the change quietly.
        const int row = g->Row(), col = g->ColIndex(key);
        if (row < services::kFirstDataRow || row >= g->Rows() || col < 0) return;
        // Plain text only: formatting typed or pasted into the box is not kept.
        const QString plain = box->toPlainText();
        // An equal text is not written again, so the cell is not touched without a real change.
        if (g->TextMatrix(row, col) != plain) g->SetTextMatrix(row, col, plain);
    });
}

void Frm_ZdCheckBz::PanelBoxFocus(const QString& box, bool in) {
    // Other boxes may report their focus here as well; they have no list to prepare or close.
    if (!kPanelLookups.contains(box)) return;
    Trap(QStringLiteral("错误！"), [&] {
        if (in) {
            if (db::Recordset* list = ListOf(box))
                services::LookupCombo::OnGotFocus(*list, services::LookupCombo::GotFocus::Plain);
            return;
        }
        LookupBox(box)->CloseCombo(true);
    });
}

// The window is asked for by its name, so this code needs no type or header of the office form.
void Frm_ZdCheckBz::CmdItemSpec_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ManageOffice"));
}

void Frm_ZdCheckBz::CmdItemType_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdCheckBzType"));
}

} // namespace dictionaries
