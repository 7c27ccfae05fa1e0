// The result entry window's inquiry page: the in-grid editors of the past-disease and symptom grids and the
// hazard list's add command. The loaders live on the pages, the save in Frm_CheckJLSave.cpp.
#include "results/Frm_CheckJL.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/FocusEntry.h"
#include "platform/grid/FlexGrid.h"
#include "results/CheckList.h"
#include "results/ResultPages.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace results {

namespace {

// An editor of an inquiry grid: its grid and the columns it writes.
struct AskEditor {
    const char* control;
    bool combo;
    bool diseases; // the past-disease grid, else the symptom grid
    const char* column;
};

constexpr AskEditor kAskEditors[] = {
    {"Cmb_Check_Ask_Bz", true, true, "Check_Ask_Bz"},
    {"Cmb_Check_Date_Bz", false, true, "Check_Date_Bz"},
    {"Cmb_Check_Ask_Status", true, false, "Check_Ask_Status"},
    {"Cmb_Ask_Status_Date", false, false, "Ask_Status_Date"},
};

const AskEditor* askEditor(const QString& name) {
    for (const AskEditor& e : kAskEditors)
        if (name == QLatin1String(e.control)) return &e;
    return nullptr;
}

// Hands the editors' focus and key events to the window's handlers, before the window's own filter.
class AskEditorEvents : public QObject {
public:
    explicit AskEditorEvents(Frm_CheckJL* w) : QObject(w), w_(w) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QString name = watched->property("askEditor").toString();
        if (name.isEmpty()) return false;
        if (event->type() == QEvent::FocusOut &&
            controls::MovesBetweenControls(static_cast<QFocusEvent*>(event)->reason())) {
            w_->AskEditor_LostFocus(name);
        } else if (event->type() == QEvent::KeyPress && !askEditor(name)->combo) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                int code = 13;
                w_->AskDate_KeyUp(name, &code);
                return code == 0;
            }
        }
        return false;
    }

private:
    Frm_CheckJL* w_;
};

} // namespace

void Frm_CheckJL::wireInquiry() {
    auto* events = new AskEditorEvents(this);
    for (const AskEditor& e : kAskEditors) {
        const QString name = QString::fromLatin1(e.control);
        QWidget* editor = Ctl(name);
        if (!editor) continue;
        if (e.combo) {
            auto* box = qobject_cast<controls::KXComboBoxGridA*>(editor);
            box->input()->setProperty("askEditor", name);
            box->input()->installEventFilter(events);
            connect(box, &controls::KXComboBoxGridA::Change, this, [this, name] { AskCombo_Change(name); });
            connect(box, &controls::KXComboBoxGridA::Click, this, [this, name] { AskCombo_Click(name); });
        } else {
            auto* date = qobject_cast<QDateTimeEdit*>(editor);
            date->setProperty("askEditor", name);
            date->installEventFilter(events);
            connect(date, &QDateTimeEdit::dateChanged, this, [this, name] { AskDate_Change(name); });
        }
    }
    if (auto* add = pages_->findChild<QPushButton*>(QStringLiteral("Cmd_Check_Ask_Hazardous")))
        connect(add, &QPushButton::clicked, this, &Frm_CheckJL::Cmd_Check_Ask_Hazardous_Click);
}

namespace {

grid::FlexGrid* gridOf(ResultPages* pages, const AskEditor& e) {
    return e.diseases ? pages->GridDepStock() : pages->Grid_Ask_Status();
}

// Writes into the grid's current data row; the cell change marks the row through the grid's controller.
void writeRow(grid::FlexGrid& g, const char* key, const QString& value) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c < 0 || g.Row() < services::kFirstDataRow || g.Row() >= g.Rows()) return;
    g.SetTextMatrix(g.Row(), c, value);
}

// The combo's text into the name cell and the code that name stands for into Item_Id.
void writeNameAndCode(Frm_CheckJL& w, const AskEditor& e) {
    const QString name = QString::fromLatin1(e.control);
    controls::KXComboBoxGridA* box = w.Combo(name);
    grid::FlexGrid& g = *gridOf(w.Pages(), e);
    const QString text = box->Value();
    writeRow(g, e.column, text);
    writeRow(g, "Item_Id", services::LookupCombo::CodeOf(*w.DictionaryList(name), *box));
}

} // namespace

void Frm_CheckJL::AskCombo_Change(const QString& name) {
    const AskEditor* e = askEditor(name);
    if (!e || !e->combo) return;
    shell::Guarded(this, QStringLiteral("错误！"), [&] {
        // The rows that hold the typed text; none, or no text, shows the whole list.
        services::LookupCombo::OnChange(*DictionaryList(name), Combo(name)->Value(),
                                        services::LookupCombo::Change::FilteringWithReset);
        writeNameAndCode(*this, *e);
    });
}

void Frm_CheckJL::AskCombo_Click(const QString& name) {
    const AskEditor* e = askEditor(name);
    if (!e || !e->combo) return;
    shell::Guarded(this, QStringLiteral("错误！"), [&] { writeNameAndCode(*this, *e); });
}

void Frm_CheckJL::AskDate_Change(const QString& name) {
    const AskEditor* e = askEditor(name);
    if (!e || e->combo) return;
    shell::Guarded(this, QStringLiteral("错误！"), [&] {
        auto* date = qobject_cast<QDateTimeEdit*>(Ctl(name));
        writeRow(*gridOf(pages_, *e), e->column, date->date().toString(QStringLiteral("yyyy-MM-dd")));
    });
}

void Frm_CheckJL::AskDate_KeyUp(const QString& name, int* KeyCode) {
    if (*KeyCode != 13) return;
    AskDate_Change(name);
    // On as Tab: leaving the picker hides it.
    QWidget* date = Ctl(name);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(date->parentWidget(), &tab);
    *KeyCode = 0;
}

void Frm_CheckJL::AskEditor_LostFocus(const QString& name) {
    const AskEditor* e = askEditor(name);
    if (!e) return;
    QWidget* editor = Ctl(name);
    if (e->combo) Combo(name)->CloseCombo(true);
    editor->hide();
    services::InGridEditor::FocusBackFromOverCell(*gridOf(pages_, *e));
}

void Frm_CheckJL::Cmd_Check_Ask_Hazardous_Click() {
    controls::KXComboBoxGridA* box = Combo(QStringLiteral("Cmb_Check_Ask_Hazardous"));
    shell::Guarded(this, QStringLiteral("错误！"), [&] {
        // The row of the box's code among the rows its filter left.
        db::Recordset* rs = DictionaryList(QStringLiteral("Cmb_Check_Ask_Hazardous"));
        const QString code = Pick(QStringLiteral("Cmb_Check_Ask_Hazardous"));
        if (!rs || code.isEmpty() || rs->RecordCount() == 0) return;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            if (rs->Text(QStringLiteral("编码")) == code) {
                pages_->List_ask_hazardous()->TickOrAppend(rs->Text(QStringLiteral("名称")), code);
                return;
            }
    });
    box->setFocus();
}

} // namespace results
