#pragma once

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/PropertyBag.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;

namespace services {

// How a typed text matches a column.
enum class TextMatch {
    Contains,   // anywhere
    BeginsWith, // at the start
    Equals,     // the whole value
};
// The rows where one of the columns holds the text (by the match), without regard to letter case; a quote
// or a wildcard is a plain character. No filter for a blank text; otherwise the text counts as given,
// blanks included. Every quick search and lookup box of the system narrows its rows through this.
db::Filter TextFilter(const QStringList& columns, const QString& text, TextMatch match = TextMatch::Contains);

// The dictionary lookup combo: how a window drives a combo box over a code list whose first columns are
// 名称 and 编码, then 简码 and 拼音码. The window keeps the list and the box; these are the three handlers,
// each in its variants, working on the list and the box's texts so that every lookup box of the system
// behaves one way.
class LookupCombo {
public:
    // A lookup box made in code, as the quick box of a window's caption bar ("简码") is: white, light yellow
    // while it has the focus, ten rows in its drop-down. Throws when the box library is missing; `source`
    // names the window.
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

    // The columns of a lookup list the typing searches: 名称, 编码, 简码 and 拼音码.
    static const QStringList& Columns();

    // Change: the list filtered for the box's trimmed text by the variant.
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
    //   several rows of one name it was, also a row without a name; a box that holds fewer characters than
    //   the name (shownLength, 0: no limit) shows the name cut, and the row picked still keeps its code;
    // - else the first listed row whose 名称 is the text (a name typed and never picked);
    // - else, and for an emptied text, no code: never a code chosen earlier for another text.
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
    // After a pick another desk deleted or recoded: the list read again, the box emptied (text, code and
    // Tag) and focused, for the user to pick from the list as it is now.
    static void PickAgain(db::Recordset& list, controls::KXComboBoxGridA& box);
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
    // LookupCombo::PickAgain on the box and its list.
    void PickAgain();

private:
    QPointer<controls::KXComboBoxGridA> box_;
    QPointer<db::Recordset> list_;
    Variants variants_;
};

// The quick code search of a list window's caption bar: a box (the lookup box "简码", or a plain text box)
// and 确定. 确定 takes the box's text (or what the window reads from it) as the search text and applies it.
// With narrowsDropDown, as the code lists have it: typing keeps the trimmed text as the search text and
// narrows only the box's own list by its columns (the grid is not touched), gaining the focus reads that
// list again (its filter staying), and leaving the box with another text than the search text keeps that
// text, blanks and all, and applies it. The drop-down opening or another window taking the focus is no
// move of the focus. The handlers run inside the window's error guard ("错误！"). Owned by the box.
class QuickCodeBox : public QObject {
    Q_OBJECT
public:
    struct Rules {
        bool narrowsDropDown = false;
        // Leaving the box closes its drop-down.
        bool closesOnLostFocus = false;
    };
    // `window` owns the error messages; the box is a KXComboBoxGridA or a KXText.
    QuickCodeBox(QWidget* box, QPushButton* ok, QWidget* window, Rules rules);

    // The box's drop-down rows and the columns its typing searches.
    void SetList(db::Recordset* list, const QStringList& columns);
    // What applies the search text (the window's refilter); run by 确定 and by leaving the box.
    void SetApply(std::function<void()> apply) { apply_ = std::move(apply); }
    // What 确定 takes from the box; none: its text.
    void SetRead(std::function<QString()> read) { read_ = std::move(read); }
    // The window lets go: no handler runs any more (the window is going).
    void Stop();

    QWidget* Box() const { return box_; }
    const Rules& Chosen() const { return rules_; }
    // The search text in force.
    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    // The box's text as 确定 takes it.
    QString Read() const;

    void Change();
    void GotFocus();
    void LostFocus();
    // 确定: the search text becomes the box's (Read) and is applied, changed or not.
    void Ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guarded(const std::function<void()>& f);

    QPointer<QWidget> box_;
    QPointer<QWidget> window_;
    controls::KXComboBoxGridA* combo_ = nullptr;
    QPointer<db::Recordset> list_;
    QStringList columns_;
    Rules rules_;
    QString text_;
    std::function<void()> apply_;
    std::function<QString()> read_;
    bool stopped_ = false;
};

} // namespace services
