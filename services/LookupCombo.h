#pragma once

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace services {

// The dictionary lookup combo: how a window drives a combo box over a code list whose first columns are
// 名称 and 编码, then 简码 and 拼音码. The window keeps the list and the box; these are the three handlers,
// each in its variants, working on the list and the box's texts so that every lookup box of the system
// behaves one way.
class LookupCombo {
public:
    // The quick lookup box of a window's caption bar ("简码"): white, light yellow while it has the focus,
    // ten rows in its drop-down. Throws when the box library is missing; `source` names the window.
    static controls::KXComboBoxGridA* CreateQuickBox(QWidget* parent, const QString& source);

    enum class Change {
        None,               // the box only chooses
        Filtering,          // the typed text narrows the list
        FilteringWithReset, // as Filtering; a text that leaves no row shows the whole list
        Prefix,             // the rows whose 名称, 编码, 简码 or 拼音码 begins with the typed text
    };
    enum class GotFocus {
        None,
        Plain,   // the whole list
        Requery, // the list read again, then whole
        Colour,  // only the box's focus colour; the list as it is
    };
    enum class LostFocus {
        None,
        Code,                 // Tag := the chosen code
        CloseOnly,            // nothing kept
        TrimmedCode,          // Tag := the chosen code, trimmed
        SearchCodeByChosen,   // Tag := the code of the listed row whose 编码 is the chosen code, else empty
        SearchNameByText,     // Tag := the code of the listed row whose 名称 is the text, else empty
        SearchCodeByText,     // Tag := the code of the listed row whose 编码 is the text, else empty
        SearchNameKeepChosen, // Tag := the chosen code if its listed row's 名称 is the text, else as above
        Shown,                // Tag := the code the box stands for (CodeOf over the box), trimmed
        Colour,               // only the box's colour back; the drop-down stays, nothing kept
    };

    // The rows whose 名称, 编码, 简码 or 拼音码 holds the trimmed text, upper-cased, anywhere; a quote or a
    // wildcard is a plain character. No filter for a blank text.
    static db::Filter FilterFor(const QString& text);
    // The same, for the rows where one of them begins with the text.
    static db::Filter PrefixFilterFor(const QString& text);

    // Change: the list filtered for the box's text by the variant.
    static void OnChange(db::Recordset& list, const QString& text, Change variant);
    // Change as FilteringWithReset, giving the code of the first row the text leaves (the first listed
    // row whose 名称, 编码, 简码 or 拼音码 holds it): a short code, a pinyin or part of a name typed finds
    // its row. "" for a blank text or one that leaves no row.
    static QString FilterToFirstCode(db::Recordset& list, const QString& text);
    // Got focus: the list whole again (read again first for Requery).
    static void OnGotFocus(db::Recordset& list, GotFocus variant);
    // Lost focus (after the drop-down is closed): the box's new Tag, or the old one where the variant keeps
    // none. `chosen` is the code of the row last chosen (ValueIndex), `text` the box's text.
    static QString OnLostFocus(db::Recordset& list, LostFocus variant, const QString& chosen,
                               const QString& text, const QString& tag);

    // The code a box with a code column writes for its text, `chosen` being the code it holds (ValueIndex:
    // the row picked in its drop-down, or the code a look-up put there):
    // - the chosen code while the box shows the text a look-up gave with it (`lookedUp`), even when no
    //   listed row carries that text any more (an organisation renamed since);
    // - the chosen code when a listed row carries both the code and the text: the row picked, whichever of
    //   several rows of one name it was; a box that holds fewer characters than the name (shownLength,
    //   0: no limit) shows the name cut, and the row picked still keeps its code;
    // - else the first listed row whose 名称 is the text (a name typed and never picked);
    // - else, and for an empty text, no code: never a code chosen earlier for another text.
    // Rows are searched under the list's filter, which a filter made from the text never hides; the list's
    // filter and position are left as they were.
    static QString CodeOf(const db::Recordset& list, const QString& text, const QString& chosen,
                          bool lookedUp = false, int shownLength = 0);
    // The same for a box over the list: its text, its ValueIndex, what the last look-up put in it and the
    // box's longest length.
    static QString CodeOf(const db::Recordset& list, const controls::KXComboBoxGridA& box);
    // The code of the first listed row whose 名称 is the text: a name typed and never picked.
    static QString CodeOfName(const db::Recordset& list, const QString& text);
    // A look-up (a record read back, a row shown) fills the box: its text (raising Change, or quietly) and
    // its code as ValueIndex. The code stays the box's while the box shows that text.
    static void SetLookedUp(controls::KXComboBoxGridA& box, const QString& text, const QString& code,
                            bool quiet = false);
};

// One lookup box driven by the handlers above: the box's Change, got focus and lost focus run the chosen
// variants on its list, each inside the one error guard. Lost focus closes the drop-down first (except
// for the colour-only boxes, which have no lost-focus variant). Owned by the box.
class LookupComboBox : public QObject {
    Q_OBJECT
public:
    struct Variants {
        LookupCombo::Change change = LookupCombo::Change::Filtering;
        LookupCombo::GotFocus gotFocus = LookupCombo::GotFocus::Plain;
        LookupCombo::LostFocus lostFocus = LookupCombo::LostFocus::Code;
    };
    // Hands the list to the box (DataSource) and connects the three handlers.
    LookupComboBox(controls::KXComboBoxGridA* box, db::Recordset* list, Variants variants);

    controls::KXComboBoxGridA* Box() const { return box_; }
    db::Recordset* List() const { return list_; }
    const Variants& Chosen() const { return variants_; }

    void Change();
    void GotFocus();
    void LostFocus();
    // The code the box stands for (CodeOf).
    QString Code() const;

private:
    QPointer<controls::KXComboBoxGridA> box_;
    QPointer<db::Recordset> list_;
    Variants variants_;
};

} // namespace services
