/*
 * Turns what a user types or picks in a grid combo box into the code of a list row. The
 * LookupCombo functions narrow a recordset through its filter and resolve the box's text and
 * chosen code to one code. LookupComboBox wires one box's change and focus signals to them and
 * keeps the result in the box's Tag. QuickCodeBox serves a search field: it narrows its list while
 * the user types and calls an apply callback. The filter sits on the recordset itself, so a search
 * by name or code sees only the rows the last typing left.
 */
#include "services/LookupCombo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "platform/db/Error.h"
#include "shell/Guard.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace services {

namespace {

const QString kName = QStringLiteral("名称");
const QString kCode = QStringLiteral("编码");
// What the last look-up put into a box, kept on the box itself.
constexpr const char* kLookedUpText = "lookupText";
constexpr const char* kLookedUpCode = "lookupCode";

// The code of the first listed row (under the filter in force) whose field equals the value, else "".
QString codeWhere(const db::Recordset& list, const QString& field, const QString& value) {
    const int f = list.FieldIndex(field);
    const int code = list.FieldIndex(kCode);
    if (f < 0 || code < 0) return {};
    // Of several rows with the same value the first one listed counts.
    for (int r = 0; r < list.RecordCount(); ++r)
        if (list.cell(r, f).toString() == value) return list.cell(r, code).toString();
    return {};
}

} // namespace

// Trimming only decides whether the text is blank; the filter matches the text as given, so
// callers trim it where they need to. A row passes if any one of the columns matches.
db::Filter TextFilter(const QStringList& columns, const QString& text, TextMatch match) {
    if (text.trimmed().isEmpty()) return {};
    db::Filter any;
    for (const QString& column : columns) {
        const db::Filter one = match == TextMatch::BeginsWith ? db::Filter::startsWith(column, text)
                               : match == TextMatch::Equals   ? db::Filter::equals(column, text)
                                                              : db::Filter::contains(column, text);
        any = any || one;
    }
    return any;
}

const QStringList& LookupCombo::Columns() {
    static const QStringList columns{kName, kCode, QStringLiteral("简码"), QStringLiteral("拼音码")};
    return columns;
}

namespace {
const controls::PropertyBag& boxDesign() {
    static const controls::PropertyBag design{{QStringLiteral("Enabled"), true},
                                              {QStringLiteral("BorderStyle"), 1},
                                              {QStringLiteral("ListRows"), 10},
                                              {QStringLiteral("FontSize"), 9},
                                              {QStringLiteral("BackColor"), 0xFFFFFFu},
                                              {QStringLiteral("GotFocusBackColor"), 0xFFFFC0u},
                                              {QStringLiteral("LostFocusBackColor"), 0xFFFFFFu}};
    return design;
}
} // namespace

controls::KXComboBoxGridA* LookupCombo::CreateQuickBox(QWidget* parent, const QString& source) {
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    auto* box = controls::ControlFactory::Create<controls::KXComboBoxGridA>(
        QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), parent, boxDesign());
    // The caller gets a usable box or an exception, never null.
    if (!box)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The lookup box library is missing."), source);
    return box;
}

// Prefix matches the start of a column, the other filtering variants anywhere in it. With text
// that fits no row, Filtering leaves the list empty, while FilteringWithReset clears the filter
// and shows the whole list again.
void LookupCombo::OnChange(db::Recordset& list, const QString& text, Change variant) {
    if (variant == Change::None) return;
    list.SetFilter(TextFilter(Columns(), text.trimmed(),
                              variant == Change::Prefix ? TextMatch::BeginsWith : TextMatch::Contains));
    if (variant == Change::FilteringWithReset && list.RecordCount() == 0) list.SetFilter(db::Filter());
}

QString LookupCombo::FilterToFirstCode(db::Recordset& list, const QString& text) {
    OnChange(list, text, Change::Filtering);
    const int code = list.FieldIndex(kCode);
    // Worked out before the filter is cleared below: that brings the full list back, and its first
    // row must not pass for a hit. A blank text filters nothing, so it is ruled out here too.
    const bool found = list.RecordCount() > 0 && !text.trimmed().isEmpty();
    const QString first = found && code >= 0 ? list.cell(0, code).toString() : QString();
    if (list.RecordCount() == 0) list.SetFilter(db::Filter());
    return first;
}

// Takes off the filter the last typing left, so the box opens on the whole list; Requery reads the
// rows again first.
void LookupCombo::OnGotFocus(db::Recordset& list, GotFocus variant) {
    if (variant == GotFocus::None || variant == GotFocus::Colour) return;
    if (variant == GotFocus::Requery) list.Requery();
    list.SetFilter(db::Filter());
}

// Returns the value to keep as the box's tag. A search that finds no row returns an empty string
// and so wipes the tag, while None, CloseOnly and Colour hand the old tag back.
QString LookupCombo::OnLostFocus(db::Recordset& list, LostFocus variant, const QString& chosen,
                                 const QString& text, const QString& tag) {
    switch (variant) {
    case LostFocus::Code:
        return chosen;
    case LostFocus::TrimmedCode:
        return chosen.trimmed();
    case LostFocus::SearchCodeByChosen:
        return codeWhere(list, kCode, chosen);
    case LostFocus::SearchNameByText:
        return codeWhere(list, kName, text);
    case LostFocus::SearchCodeByText:
        return codeWhere(list, kCode, text);
    case LostFocus::SearchNameKeepChosen:
        return CodeOf(list, text, chosen);
    case LostFocus::Shown:
        return CodeOf(list, text, chosen).trimmed();
    case LostFocus::None:
    case LostFocus::CloseOnly:
    case LostFocus::Colour:
        break;
    }
    return tag;
}

// Two rows may share a name: with 张三 under codes 5 and 9, chosen 9 and text 张三 give 9, while the
// text alone gives 5, the first listed. Once the text is changed to 李四, the old chosen code no
// longer fits and the name search decides.
QString LookupCombo::CodeOf(const db::Recordset& list, const QString& text, const QString& chosen,
                            bool lookedUp, int shownLength) {
    // The picked row counts before the text: a row without a name leaves the box empty.
    if (!chosen.isEmpty()) {
        // A looked-up code is returned without a search, so it holds even if the filter hides its
        // row.
        if (lookedUp && !text.isEmpty()) return chosen;
        const int name = list.FieldIndex(kName);
        const int code = list.FieldIndex(kCode);
        // The name as the box shows it: a box that holds fewer characters cuts it.
        const auto shown = [shownLength](const QString& n) {
            // With a length of 4 the name ABCDEF is shown as ABCD and still matches; 0 means no
            // cut.
            return shownLength > 0 ? n.left(shownLength) : n;
        };
        if (name >= 0 && code >= 0)
            for (int r = 0; r < list.RecordCount(); ++r)
                if (list.cell(r, code).toString() == chosen && shown(list.cell(r, name).toString()) == text)
                    return chosen;
    }
    return CodeOfName(list, text);
}

QString LookupCombo::CodeOf(const db::Recordset& list, const controls::KXComboBoxGridA& box) {
    const QString text = box.Value();
    const QString chosen = box.ValueIndex();
    const QVariant code = box.property(kLookedUpCode);
    // The look-up counts only while both halves still match the box. One more typed character
    // makes the texts differ, so the pair lapses without being cleared.
    const bool lookedUp =
        code.isValid() && code.toString() == chosen && box.property(kLookedUpText).toString() == text;
    return CodeOf(list, text, chosen, lookedUp, box.MaxLength());
}

QString LookupCombo::CodeOfName(const db::Recordset& list, const QString& text) {
    // Without this an empty box would take the code of the first row that has no name.
    if (text.isEmpty()) return {};
    // A row whose name is the text also holds it, so the typing's filter never hides it.
    return codeWhere(list, kName, text);
}

// The text is noted twice. If the box holds 4 characters, ABCDEF is kept as ABCD, and without the
// second note CodeOf would see a different text and drop the look-up.
void LookupCombo::SetLookedUp(controls::KXComboBoxGridA& box, const QString& text, const QString& code,
                              bool quiet) {
    // The pair is noted first: a Change the text raises already finds the code standing.
    box.setProperty(kLookedUpText, text);
    box.setProperty(kLookedUpCode, code);
    box.setValueIndex(code);
    if (quiet)
        box.setTextUnChange(text);
    else
        box.setValue(text);
    // The text as the box keeps it (its longest length may cut it).
    box.setProperty(kLookedUpText, box.Value());
}

void LookupCombo::PickAgain(db::Recordset& list, controls::KXComboBoxGridA& box) {
    list.Requery();
    box.setDataSource(&list);
    // Nothing of the refused pick stays: no text, no code, no look-up that would give its code back.
    box.setProperty(kLookedUpText, QVariant());
    // Setting an invalid QVariant removes a dynamic property, so the isValid test in CodeOf fails
    // from here on.
    box.setProperty(kLookedUpCode, QVariant());
    box.setText(QString());
    box.setValueIndex(QString());
    box.setTag(QString());
    box.setFocus();
}

// The box is the QObject parent, so this helper and its connections end with it. The box must not
// be null, as it is used at once.
LookupComboBox::LookupComboBox(controls::KXComboBoxGridA* box, db::Recordset* list, Variants variants)
    : QObject(box), box_(box), list_(list), variants_(variants) {
    box->setDataSource(list);
    connect(box, &controls::KXComboBoxGridA::Change, this, [this] { Change(); });
    connect(box, &controls::Control::GotFocus, this, [this] { GotFocus(); });
    connect(box, &controls::Control::LostFocus, this, [this] { LostFocus(); });
}

void LookupComboBox::Change() {
    if (!box_ || !list_) return;
    shell::Guarded(box_, QStringLiteral("错误！"),
                   [&] { LookupCombo::OnChange(*list_, box_->Value(), variants_.change); });
}

void LookupComboBox::GotFocus() {
    if (!box_ || !list_ || variants_.gotFocus == LookupCombo::GotFocus::None) return;
    shell::Guarded(box_, QStringLiteral("错误！"), [&] {
        if (variants_.gotFocus == LookupCombo::GotFocus::Colour) return box_->setBackColor(0xFFFFC0);
        LookupCombo::OnGotFocus(*list_, variants_.gotFocus);
        // The drop-down lists the requeried rows.
        if (variants_.gotFocus == LookupCombo::GotFocus::Requery) box_->setDataSource(list_);
    });
}

void LookupComboBox::LostFocus() {
    if (!box_ || !list_ || variants_.lostFocus == LookupCombo::LostFocus::None) return;
    shell::Guarded(box_, QStringLiteral("错误！"), [&] {
        if (variants_.lostFocus == LookupCombo::LostFocus::Colour) return box_->setBackColor(0xFFFFFF);
        // Closed before the value is read, so the tag reflects the box after closing. CloseOnly
        // also passes here, but gets its old tag written back.
        box_->CloseCombo(true);
        // Shown reads what the box's own look-up left in it as well.
        box_->setTag(variants_.lostFocus == LookupCombo::LostFocus::Shown
                         ? Code().trimmed()
                         : LookupCombo::OnLostFocus(*list_, variants_.lostFocus, box_->ValueIndex(),
                                                    box_->Value(), box_->Tag()));
    });
}

QString LookupComboBox::Code() const {
    return box_ && list_ ? LookupCombo::CodeOf(*list_, *box_) : QString();
}

void LookupComboBox::PickAgain() {
    if (!box_ || !list_) return;
    LookupCombo::PickAgain(*list_, *box_);
}

// --- the quick code search ----------------------------------------------------------------------------

QuickCodeBox::QuickCodeBox(QWidget* box, QPushButton* ok, QWidget* window, Rules rules)
    : QObject(box), box_(box), window_(window), combo_(qobject_cast<controls::KXComboBoxGridA*>(box)),
      rules_(rules) {
    if (ok) connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    // For a widget other than the grid combo box combo_ is null: only the OK button is wired, and
    // Read falls back to other sources.
    if (!combo_) return;
    connect(combo_, &controls::KXComboBoxGridA::Change, this, [this] { Change(); });
    combo_->input()->installEventFilter(this);
}

void QuickCodeBox::SetList(db::Recordset* list, const QStringList& columns) {
    list_ = list;
    columns_ = columns;
    if (combo_) combo_->setDataSource(list);
}

void QuickCodeBox::Stop() {
    // Set first, so that a signal raised while the data source is taken away is turned back by
    // guarded. Clearing the callbacks also releases what they captured.
    stopped_ = true;
    apply_ = nullptr;
    read_ = nullptr;
    if (combo_ && box_) combo_->setDataSource(nullptr);
    list_ = nullptr;
}

QString QuickCodeBox::Read() const {
    if (read_) return read_();
    if (combo_) return combo_->Value();
    if (auto* text = qobject_cast<controls::KXText*>(box_)) return text->Text();
    return {};
}

// Change, the focus handlers and Ok run their work through here, so after Stop they do nothing.
void QuickCodeBox::guarded(const std::function<void()>& f) {
    if (stopped_ || !box_ || !window_) return;
    shell::Guarded(window_, QStringLiteral("错误！"), f);
}

void QuickCodeBox::Change() {
    if (!rules_.narrowsDropDown || !combo_) return;
    guarded([this] {
        text_ = combo_->Value().trimmed();
        if (list_) list_->SetFilter(TextFilter(columns_, text_));
    });
}

void QuickCodeBox::GotFocus() {
    if (!rules_.narrowsDropDown || !combo_) return;
    guarded([this] {
        if (!list_) return;
        // Read again each time the focus enters, so rows stored elsewhere since then appear in the
        // drop-down.
        list_->Requery();
        combo_->setDataSource(list_);
    });
}

void QuickCodeBox::LostFocus() {
    if (!combo_) return;
    guarded([this] {
        if (rules_.closesOnLostFocus) combo_->CloseCombo(true);
        if (!rules_.narrowsDropDown) return;
        const QString text = combo_->Value();
        // text_ is what Change, Ok or the last focus loss noted, so leaving with that same text
        // applies nothing. It is updated before apply_ runs, so a focus loss raised inside apply_
        // finds no difference.
        if (text == text_) return;
        text_ = text;
        if (apply_) apply_();
    });
}

void QuickCodeBox::Ok() {
    guarded([this] {
        // No comparison with the old text here: pressing the button again repeats the search.
        text_ = Read();
        if (apply_) apply_();
    });
}

bool QuickCodeBox::eventFilter(QObject* watched, QEvent* event) {
    if (combo_ && watched == combo_->input() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The drop-down opening or another application taking the focus is not a move of the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool elsewhere = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                               reason == Qt::MenuBarFocusReason;
        if (!elsewhere) {
            if (event->type() == QEvent::FocusIn)
                GotFocus();
            else
                LostFocus();
        }
    }
    // The event is only observed; the base class returns false, so the input still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace services
