/*
 * Shows seven rows of query conditions and turns what they hold into a readable sentence and a
 * bound SQL condition. AddItem puts a field at the same position in fields_ and in each row's
 * field list. Choosing it runs fieldChosen, which shows the editor for the field's type and opens
 * the next row. Date, number and list editors copy their content into the row's value box, and a
 * change there rebuilds the sentence in Text1_. The widgets themselves store the user's input, and
 * readRows collects it for both results. Position 0 of a field list counts as no field, so the
 * first field registered acts as the blank entry.
 */
#include "controls/query/KXQuery.h"

#include "controls/frame/ControlError.h"
#include "controls/query/TalmiroQuery.h"
#include "platform/db/Dialect.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SelectAllOnFocus.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <stdexcept>

namespace controls {

namespace {

constexpr int ErrInvalidCall = 5;       // invalid procedure call or argument
constexpr int ErrControlNotFound = 730; // no control of that name

// Row lines in twips: rows 0 to 4 can be seen, rows 5 and 6 lie below the frame.
constexpr int kRowTop[KXQuery::kRows] = {1560, 2100, 2640, 3180, 3720, 6300, 6900};
constexpr int kRowHeight = 300;
constexpr int kRelationX = 840, kRelationW = 735;
constexpr int kFieldX = 1800, kFieldW = 2055;
constexpr int kCompX = 4080, kCompW = 1335;
constexpr int kValueX = 5640, kValueW = 2055;

QString source() {
    return QStringLiteral("TalmiroQuery.KXQuery");
}

// A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and a row height of 300 is
// 20 pixels.
QRect twips(int left, int top, int width, int height) {
    return QRect(ui::TwipsToPixels(left), ui::TwipsToPixels(top), ui::TwipsToPixels(width),
                 ui::TwipsToPixels(height));
}

QString rowName(const char* name, int row) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(row);
}

// Sets a list's choice from code without the list reporting it; the caller runs what follows.
void choose(QComboBox* list, int index) {
    // Blocking the signals keeps fieldChosen and RefreshRelationStr from running in the middle of
    // a change to several widgets; the sentence is then rebuilt once at the end.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
}

// Appends items to a list and keeps its choice and text as they were (appending chooses nothing).
void appendItems(QComboBox* list, const QStringList& items) {
    const QSignalBlocker quiet(list);
    // QComboBox selects item 0 by itself when items go into an empty list. Restoring the old
    // index, -1 for a list without a choice, undoes that.
    const int index = list->currentIndex();
    const QString text = list->currentText();
    list->addItems(items);
    list->setCurrentIndex(index);
    // Setting the index of an editable list overwrites its text with the item's text, so what the
    // user typed has to be put back last.
    if (list->isEditable()) list->setEditText(text);
}

// The number box: digits, the point, the minus sign and control keys only.
class NumberBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        // Arrow keys carry no text, while Backspace, Enter and Ctrl+letter carry codes below 32
        // and Delete carries 127. All of these go on to QLineEdit; only printable characters are
        // filtered.
        if (!t.isEmpty() && t.front().unicode() >= 32 && t.front().unicode() != 127) {
            const QChar c = t.front();
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')) {
                // Accepting the refused key ends it here; otherwise it would travel on to the
                // parent widget.
                e->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(e);
    }
    // Text composed by an input method does not come through keyPressEvent, so it is turned away
    // here.
    void inputMethodEvent(QInputMethodEvent* e) override { e->ignore(); }
};

} // namespace

KXQuery::KXQuery(QWidget* parent) : Control(QString::fromLatin1(TalmiroQuery::kLibrary), parent) {
    buildFace();
    resize(sizeHint());
}

QSize KXQuery::sizeHint() const {
    return QSize(ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight));
}

// Text1_ is created after the rows, and RefreshRelationStr writes to it without a check. Each
// list, box and picker therefore gets its starting content before its signal is connected; a
// connected change in the row loop would reach a null Text1_.
void KXQuery::buildFace() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(5, 0, 8535, 5895));

    Label4 = new QLabel(QStringLiteral("请选择查询条件"), Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(ui::SongTi(14.25, true));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(twips(240, 360, 8295, 375));

    Line1 = new QFrame(Frame1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(twips(240, 900, 8055, 30));

    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
        int x;
    } headings[] = {{&Label1, "Label1", "查询内容", kFieldX},
                    {&Label2, "Label2", "比较关系", kCompX},
                    {&Label3, "Label3", "比较值", kValueX}};
    for (const auto& h : headings) {
        *h.label = new QLabel(QString::fromUtf8(h.caption), Frame1);
        (*h.label)->setObjectName(QString::fromLatin1(h.name));
        (*h.label)->setFont(ui::SongTi(10.5, true));
        (*h.label)->setGeometry(twips(h.x, 1200, 2055, 300));
    }

    // The position in these lists is the comparison or relation number that the query functions
    // use, so the captions must keep their order.
    const QStringList comparisons = query::ComparisonCaptions();
    const QStringList relations = query::RelationCaptions();
    for (int i = 0; i < kRows; ++i) {
        RowWidgets& r = rows_[size_t(i)];
        const int top = kRowTop[i];
        const bool reachable = i < kShownRows;

        // Relation list i-1 stands on this row's line.
        if (i > 0) {
            QComboBox* rel = new QComboBox(Frame1);
            rel->setObjectName(rowName("CONT_RELATION", i - 1));
            rel->addItems(relations);
            // Filling the empty list has selected its first item; an unused row must show no
            // choice.
            rel->setCurrentIndex(-1);
            rel->setEnabled(false);
            rel->setGeometry(twips(kRelationX, top, kRelationW, kRowHeight));
            // For i = 5 this is relation 4, which belongs to the last reachable row but stands on
            // the line of the first unreachable one.
            if (!reachable) rel->hide();
            rows_[size_t(i - 1)].relation = rel;
            connect(rel, &QComboBox::currentIndexChanged, this, [this, i] { RefreshRelationStr(i - 1); });
        }

        r.field = new QComboBox(Frame1);
        r.field->setObjectName(rowName("cont_field", i));
        r.field->setEnabled(i == 0);
        r.field->setGeometry(twips(kFieldX, top, kFieldW, kRowHeight));
        connect(r.field, &QComboBox::currentIndexChanged, this, [this, i] { fieldChosen(i); });

        r.comp = new QComboBox(Frame1);
        r.comp->setObjectName(rowName("cont_comp", i));
        r.comp->addItems(comparisons);
        r.comp->setCurrentIndex(-1);
        r.comp->setEnabled(false);
        r.comp->setGeometry(twips(kCompX, top, kCompW, kRowHeight));
        connect(r.comp, &QComboBox::currentIndexChanged, this, [this, i] { RefreshRelationStr(i); });

        if (!reachable) {
            r.field->hide();
            r.comp->hide();
        }

        // This box holds the row's value for every field type, even while it is hidden behind
        // another editor; readRows looks at no other value widget.
        r.value = new QLineEdit(Frame1);
        r.value->setObjectName(rowName("CONT_VALUE", i));
        r.value->setGeometry(twips(kValueX, top, kValueW, kRowHeight));
        ui::SelectAllOnFocus(r.value);
        connect(r.value, &QLineEdit::textChanged, this, [this, i] { RefreshRelationStr(i); });

        r.number = new NumberBox(QStringLiteral("0"), Frame1);
        r.number->setObjectName(rowName("CONT_NUM", i));
        r.number->setGeometry(twips(kValueX, top, kValueW, kRowHeight));
        r.number->hide();
        ui::SelectAllOnFocus(r.number);
        connect(r.number, &QLineEdit::textChanged, this, [this, i](const QString& typed) {
            try {
                rows_[size_t(i)].value->setText(query::NumberText(typed));
            } catch (const std::overflow_error&) {
                // Beyond a double: the value keeps the last number that could be read.
            }
        });

        r.date = new QDateEdit(Frame1);
        r.date->setObjectName(rowName("CONT_DATE", i));
        // QDateEdit by itself goes back only to 14 September 1752; this admits earlier dates, from
        // the year 100 on.
        r.date->setMinimumDate(QDate(100, 1, 1));
        r.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        r.date->setCalendarPopup(true);
        r.date->setGeometry(twips(kValueX, top, kValueW, kRowHeight));
        {
            const QSignalBlocker quiet(r.date);
            r.date->setDate(toDate_);
        }
        r.date->hide();
        connect(r.date, &QDateEdit::dateChanged, this, [this, i](const QDate& d) {
            rows_[size_t(i)].value->setText(query::FormatDate(d, dateFormat_));
        });

        for (int s = 0; s < kValueLists; ++s) {
            QComboBox* list = new QComboBox(Frame1);
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            // The prefix has eight characters, so inserting at 8 puts the set letter before the
            // underscore: "Cont_Com_0" becomes "Cont_ComA_0" for s = 0.
            list->setObjectName(rowName("Cont_Com", i).insert(8, QChar(u'A' + s)));
            list->setGeometry(twips(kValueX, top, kValueW, kRowHeight));
            list->hide();
            r.lists[size_t(s)] = list;
            connect(list, &QComboBox::editTextChanged, this,
                    [this, i](const QString& text) { rows_[size_t(i)].value->setText(text); });
        }

        // Rows below the frame cannot be reached, not even by Tab.
        if (!reachable) {
            for (QWidget* w : std::initializer_list<QWidget*>{r.value, r.number, r.date})
                w->setFocusPolicy(Qt::NoFocus);
            for (QComboBox* list : r.lists)
                list->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Relation lists 4 and 5 stand on the lines of rows 5 and 6. The row loop cannot cover them
    // with its reachable test, since list 4 belongs to row 4.
    for (int i = kShownRows - 1; i < kRows - 1; ++i) {
        rows_[size_t(i)].relation->setFocusPolicy(Qt::NoFocus);
    }

    Command3_ = new QPushButton(QStringLiteral("清除(&R)"), Frame1);
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command3_->setGeometry(twips(5580, 4440, 1095, 375));
    connect(Command3_, &QPushButton::clicked, this, &KXQuery::ClearItem);

    Line2 = new QFrame(Frame1);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Sunken);
    Line2->setGeometry(twips(240, 4980, 8055, 30));

    // Shows the sentence; nothing typed changes it.
    Text1_ = new QPlainTextEdit(Frame1);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Text1_->setTabChangesFocus(true);
    Text1_->setGeometry(twips(240, 5160, 8115, 615));

    // Keep the Tab order on the rows a user can reach, then the button and the sentence.
    QWidget* previous = nullptr;
    // Hidden editors are part of the chain too: Qt passes over them while they are hidden, and the
    // order already fits when fieldChosen shows one.
    for (int i = 0; i < kShownRows; ++i) {
        const RowWidgets& r = rows_[size_t(i)];
        QList<QWidget*> order;
        if (i > 0) order << rows_[size_t(i - 1)].relation;
        order << r.field << r.comp << r.value << r.number << r.date;
        for (QComboBox* list : r.lists)
            order << list;
        for (QWidget* w : order) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, Command3_);
    setTabOrder(Command3_, Text1_);
}

// --- rows

void KXQuery::fieldChosen(int i) {
    RowWidgets& r = rows_[size_t(i)];
    const int pos = r.field->currentIndex();
    // Position 0 is the blank entry and -1 is no choice. A position past the table has no field
    // description to work from, so it also counts as none.
    if (pos <= 0 || pos >= fields_.size()) {
        emptyRow(i);
        RefreshRelationStr(i);
        return;
    }
    if (i < kRows - 1) {
        // Only a missing choice gets a default, here 且 and below 等于, so changing the field of a
        // filled row keeps the relation and comparison the user picked.
        if (r.relation->currentIndex() < 0) choose(r.relation, 0);
        rows_[size_t(i + 1)].field->setEnabled(true);
        r.relation->setEnabled(true);
    }
    if (r.comp->currentIndex() < 0) choose(r.comp, query::Equal);
    r.comp->setEnabled(true);
    r.value->setEnabled(true);
    for (QComboBox* list : r.lists)
        list->hide();

    const query::Field& field = fields_[pos];
    const QString& type = field.type;
    if (type == u"D" || type == u"DN") {
        // isHidden tells the picker's own state even when the window is not on screen. Moving
        // between two date fields finds the picker already shown and keeps the date entered.
        if (r.date->isHidden()) {
            r.date->show();
            r.value->hide();
            r.number->hide();
            // Showing the picker does not change its date, so dateChanged does not fire and the
            // value must be copied here.
            r.value->setText(query::FormatDate(r.date->date(), dateFormat_));
        }
    } else if (type == u"C") {
        if (r.value->isHidden()) {
            r.value->setText(QString());
            r.value->show();
            r.date->hide();
            r.number->hide();
        }
    } else if (type == u"N") {
        if (r.number->isHidden()) {
            r.number->setText(QStringLiteral("0"));
            r.number->show();
            r.date->hide();
            r.value->hide();
            // If the number box already read 0, setting it to 0 reported no change, and the value
            // box would still hold the text of the previous editor.
            r.value->setText(QStringLiteral("0"));
        }
    } else if (type == u"Combo" || type == u"ComboBL") {
        QComboBox* list = r.lists[size_t(setIndex(field.comboSet))];
        // All lists were hidden above, so this holds on each choice of a list field, and the value
        // is taken from the list again.
        if (list->isHidden()) {
            list->show();
            r.number->hide();
            r.date->hide();
            r.value->hide();
            r.value->setText(list->currentText());
        }
    }
    // The silent choices above and the field change itself have not touched the sentence, so it is
    // rebuilt here.
    RefreshRelationStr(i);
}

// No field in row i: this row and every row below it are emptied.
void KXQuery::emptyRow(int i) {
    RowWidgets& r = rows_[size_t(i)];
    if (i < kRows - 1) {
        choose(r.relation, -1);
        r.relation->setEnabled(false);
        QComboBox* nextField = rows_[size_t(i + 1)].field;
        // Chosen silently, since the signal would start fieldChosen for the next row; the
        // recursive call below does that row's emptying.
        choose(nextField, -1);
        nextField->setEnabled(false);
        emptyRow(i + 1);
    }
    choose(r.comp, -1);
    r.comp->setEnabled(false);
    // The text in the box is not erased, but both the sentence and the condition pass over a row
    // whose field position is not above 0.
    r.value->show();
    r.value->setEnabled(false);
    r.number->hide();
    r.date->hide();
}

void KXQuery::ClearItem() {
    QComboBox* first = rows_[0].field;
    choose(first, first->count() > 0 ? 0 : -1);
    // Called directly because the choice was silent, and because row 0 may already have stood at
    // the blank entry, where no change would be reported.
    fieldChosen(0);
}

// Returns all seven rows, empty ones included: the query functions take the relation before row i
// from row i - 1, so dropping a row would shift the relations.
QList<query::Row> KXQuery::readRows() const {
    QList<query::Row> rows;
    for (const RowWidgets& r : rows_)
        rows.append({r.field->currentIndex(), r.comp->currentIndex(), r.value->text(),
                     r.relation ? r.relation->currentIndex() : -1});
    return rows;
}

// The row number is not used; the sentence is rebuilt whole, since one row's change can affect how
// the others are joined.
void KXQuery::RefreshRelationStr(int) {
    Text1_->setPlainText(query::RelationText(fields_, readRows()));
}

db::Condition KXQuery::YesQueryRelation() const {
    // The sentence passed along is the text now in the box, so the condition carries exactly what
    // the user sees.
    return query::BuildCondition(fields_, readRows(), likeChar_, YesQueryRelationStr(), dateFormat_);
}

QString KXQuery::YesQueryRelationStr() const {
    return Text1_->toPlainText();
}

// --- fields

int KXQuery::setIndex(const QString& setName) {
    static const QString prefix = QStringLiteral("Cont_Com");
    if (setName.size() != prefix.size() + 1 || !setName.startsWith(prefix, Qt::CaseInsensitive)) return -1;
    const int s = setName.back().toUpper().unicode() - u'A';
    return s >= 0 && s < kValueLists ? s : -1;
}

void KXQuery::AddItem(const QString& FieldLabel, const QString& FieldName, const QString& FieldType,
                      const QString& vComboN, const QString& vComboStr) {
    // Everything is checked before anything is added, so a refused field leaves the lists in step with
    // the field table.
    if (fields_.size() >= kMaxFields) throw Error::Overflow(source());
    const bool listType = FieldType == u"Combo" || FieldType == u"ComboBL";
    const int set = listType ? setIndex(vComboN) : -1;
    if (listType && set < 0)
        throw Error(ErrControlNotFound, QStringLiteral("找不到控件 '%1'").arg(vComboN), source());
    // A field of any other type writes no SQL, so its name is not checked; this lets a blank entry
    // with an empty type be registered first.
    if (query::IsConditionType(FieldType) && !db::Dialect::isQualifiedName(FieldName))
        throw Error(ErrInvalidCall, QStringLiteral("字段名无效: %1").arg(FieldName.left(64)), source());

    fields_.append({FieldLabel, FieldName, FieldType, vComboN});
    QStringList items;
    if (listType) {
        // Each item ends with ";": text after the last one is not an item.
        items = vComboStr.split(u';');
        // "a;b;" splits into "a", "b" and an empty part, and "a;b" loses its "b". Even an empty
        // string splits into one part, so there is always one to remove.
        items.removeLast();
    }
    for (RowWidgets& r : rows_) {
        appendItems(r.field, {FieldLabel});
        // Items are added to what the set already holds, so two fields that name the same set
        // share one combined list.
        if (listType) appendItems(r.lists[size_t(set)], items);
    }
}

// --- properties

void KXQuery::setToDate(const QDate& value) {
    toDate_ = value;
    for (RowWidgets& r : rows_) {
        // Blocked so that the value boxes and the sentence stay as they are; fieldChosen copies
        // the new date when a row's picker is next brought up.
        const QSignalBlocker quiet(r.date);
        r.date->setDate(value);
    }
}

void KXQuery::setLikeChar(const QVariant& value) {
    // An empty text means no wildcards: 相似 then matches the whole value instead of a part of it.
    likeChar_ = value.toString();
}

// In this and the other row accessors, at() throws std::out_of_range for a row outside 0 to 6; a
// negative row becomes a huge index and throws as well.
QComboBox* KXQuery::cont_field(int row) const {
    return rows_.at(size_t(row)).field;
}
QComboBox* KXQuery::cont_comp(int row) const {
    return rows_.at(size_t(row)).comp;
}
QLineEdit* KXQuery::CONT_VALUE(int row) const {
    return rows_.at(size_t(row)).value;
}
QLineEdit* KXQuery::CONT_NUM(int row) const {
    return rows_.at(size_t(row)).number;
}
QDateEdit* KXQuery::CONT_DATE(int row) const {
    return rows_.at(size_t(row)).date;
}
// The last row has no relation list, so row 6 gives null, and so does any row out of range instead
// of throwing.
QComboBox* KXQuery::CONT_RELATION(int row) const {
    return row >= 0 && row < kRows - 1 ? rows_.at(size_t(row)).relation : nullptr;
}
// An unknown set gives null, but a bad row with a known set throws, so callers need to handle the
// two differently.
QComboBox* KXQuery::ValueList(const QString& setName, int row) const {
    const int s = setIndex(setName);
    return s < 0 ? nullptr : ValueList(s, row);
}
QComboBox* KXQuery::ValueList(int set, int row) const {
    if (set < 0 || set >= kValueLists) return nullptr;
    return rows_.at(size_t(row)).lists[size_t(set)];
}

void KXQuery::InitProperties() {
    setCorporation(QString());
    setMdiMainName(nullptr);
    likeChar_ = QStringLiteral("%");
}

// The default "%" appears here, in InitProperties and in WriteProperties, and must stay the same
// in all three. DateFormat, ToDate and the registered fields are not stored, so the host sets them
// at run time.
void KXQuery::ReadProperties(const PropertyBag& bag) {
    ReadCorporation(bag);
    ReadMdiMainName(bag);
    likeChar_ = bag.ReadProperty(QStringLiteral("LikeChar"), QStringLiteral("%")).toString();
}

void KXQuery::WriteProperties(PropertyBag& bag) const {
    WriteCorporation(bag);
    WriteMdiMainName(bag);
    bag.WriteProperty(QStringLiteral("LikeChar"), likeChar_, QStringLiteral("%"));
}

} // namespace controls
