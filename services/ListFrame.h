#pragma once

#include "platform/db/Condition.h"
#include "services/GridPrint.h"
#include "services/LookupCombo.h"
#include "shell/Frm_QueryA.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <utility>

class QDateEdit;
class QLabel;
class QPushButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace db {
class Recordset;
}
namespace grid {
class FlexGrid;
}

// The frame the list windows share (code lists, tree-and-panel dictionaries, list windows): the caption
// bar with its search controls, the tool strip, the browse and edit states, the 查询/停止 toggle, the
// export, the delete question and opening maximised. Each family composes these pieces and keeps only what
// truly differs.
namespace services {

class Refused;

// --- caption bar -----------------------------------------------------------------------------------------

// Where a caption bar places its quick code search, by default as the code lists do: the bold caption "简码"
// in the 3-D highlight colour at 300, the lookup box at 900 and 确定 at 2700 twips.
struct QuickCodePlace {
    QString caption = QStringLiteral("简码");
    int left = 300;         // twips: the caption's; the box follows 60 twips after it
    int captionWidth = 540; // twips
    // The caption in white in the bar's own font, as the list windows' other captions.
    bool plainCaption = false;
    int okAfterBox = 1800; // twips from the box's left to 确定's
    // A plain text box (KXText) in place of the lookup box.
    bool textBox = false;
};

// The teal bar over a list window's grid, 615 twips high, with a picture at each end (the right one kept at
// the bar's right edge). A family places its search controls on it in twips from the left.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent);

    // A caption in white, at the height of a box on the bar.
    QLabel* AddLabel(const QString& text, int left, int width);
    // A caption bold in 宋体 10.5 points, in the system's 3-D highlight colour, at the same height.
    QLabel* AddBoldLabel(const QString& text, int left, int width);
    // The quick code search: a caption, the quick code box TxtItemId and the button CmdOK "确定(&Q)",
    // driven by one QuickCodeBox with the window's rules (its errors shown by `window`); `source` names the
    // window in a missing-library error.
    struct QuickCode {
        QLabel* label;
        controls::KXComboBoxGridA* box; // nullptr for a plain text box
        controls::KXText* text;         // the plain text box, or nullptr
        QPushButton* ok;
        QuickCodeBox* quick;
        int right; // twips: the right edge of 确定
    };
    QuickCode AddQuickCode(const QString& source, QWidget* window, QuickCodeBox::Rules rules = {},
                           const QuickCodePlace& place = {});
    // The button CmdOK "确定(&Q)" at `left`.
    QPushButton* AddOk(int left);
    // A control of the window's own (a date box, a check box, a button) at `left`, `width` twips wide and
    // as high as a box on the bar.
    void Place(QWidget* control, int left, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* capIma0_;
    QLabel* capIma1_;
};

// The date range of a list, "日期：" DTPicker1 "至" DTPicker2, from `left` at `top` (twips; 120 on a caption
// bar) on `parent`: the captions bold in 宋体 10.5, light on a caption bar; both pickers on the server's
// day, at least their 1335-twip design width and wide enough for a whole date; Enter in a picker moves on
// to the next control that Tab reaches and goes no further.
struct DateRange {
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    int right = 0; // twips: where the next control may start
};
DateRange AddDateRange(QWidget* parent, int left, int top = 120);

// --- tool strip ------------------------------------------------------------------------------------------

// Where a strip's pictured buttons stand, in twips: top 60 and 540 high, unless a window gives its own.
struct StripRow {
    int top = 60;
    int height = 540;
};
// One pictured button of a window's tool strip, placed in twips; tip may be nullptr. A click takes the focus,
// so an open cell editor or lookup box is left first.
QAbstractButton* AddStripButton(QWidget* strip, const char* name, const char* caption, const char* tip,
                                QStyle::StandardPixmap icon, int left, int width = 855,
                                const StripRow& row = {});
// Where the buttons of a list window's tool strip stand, in twips: the first place's left, the distance from
// one place to the next and the buttons' width, alike in every family.
struct StripPlaces {
    int first = 240;
    int step = 840;
    int width = 855;
};
// The nine buttons of a list window's tool strip (添加, 保存, 修改, 取消, 删除, 导出, 查询, 打印, 关闭) in
// seven places, with their pictures and tips, named as the windows name them. 保存 and 取消 start hidden in
// the places of 添加 and 修改; the others are shown, the caller hides what it lacks.
void AddEditStripButtons(QWidget* strip);
// A button of the strip by its name; nullptr: none.
QAbstractButton* StripButton(const QWidget* strip, const QString& name);
// The buttons of those names stand one after another in the strip's places from its first, in that order,
// with no gap where a button the window lacks would stand; a name without a button keeps its place free.
void PackStrip(const QWidget* strip, const QStringList& names);

// Connects the nine buttons to the window's handlers of the same names (cmdAdd_Click …).
template <class W> void ConnectEditStrip(const QWidget* strip, W* window) {
    const std::pair<const char*, void (W::*)()> handlers[] = {
        {"cmdAdd", &W::cmdAdd_Click},       {"cmdUpdate", &W::cmdUpdate_Click},
        {"cmdEdit", &W::cmdEdit_Click},     {"cmdCancel", &W::cmdCancel_Click},
        {"cmdDelete", &W::cmdDelete_Click}, {"CmdSaveXls", &W::CmdSaveXls_Click},
        {"cmdQuery", &W::cmdQuery_Click},   {"cmdPrint", &W::cmdPrint_Click},
        {"CmdExit", &W::CmdExit_Click},
    };
    for (const auto& [name, handler] : handlers)
        QObject::connect(StripButton(strip, QLatin1String(name)), &QAbstractButton::clicked, window,
                         [window, h = handler] { (window->*h)(); });
}

// Browse state (true): 添加 and 修改 shown (where the window has them), 保存 and 取消 hidden, 删除
// enabled, whole rows selected. Edit state: 保存 and 取消 in their places, 删除 disabled, cells selected
// freely.
struct StripStates {
    bool hasAdd = true;
    bool hasEdit = true;
};
void SetBrowseState(const QWidget* strip, grid::FlexGrid& grid, bool browse, StripStates has = {});
// The same buttons for a window without a list grid (a record form): a command whose button goes hands the
// focus to `list`.
void SetBrowseState(const QWidget* strip, QWidget& list, bool browse, StripStates has = {});

// --- commands --------------------------------------------------------------------------------------------

// 查询(&R) asks for a condition with the window's fields and opens the list with it; the button then reads
// 停止(&R), which opens the whole list again. A cancelled or empty dialog leaves the list. A condition the
// server refuses is not kept: the condition and the list in force stay, and the error reaches the caller.
void ToggleQuery(QWidget* window, QAbstractButton* button, const QList<shell::Frm_QueryA::Field>& fields,
                 db::Condition& where, const std::function<void()>& open);

// The print of the list as the grid shows it, under the configured title (the window's caption when none).
void PrintList(QWidget* window, grid::FlexGrid& grid, db::Recordset& rs, const QString& printTitle,
               GridPrintLines lines = GridPrintLines::Single);

// The export of the list: the record set written with the field keys of the grid's columns, the folder of
// the chosen file kept in `folder` (and its name in `fileName`, when given, which the dialog offers).
void ExportList(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs, QString& folder,
                QString* fileName = nullptr);

// "数据将删除!…您是否确定删除?" under the window's caption: true when answered yes.
bool AskDelete(QWidget* window);
// A write the data's rules refused, rolled back already: its message alone, under the window's caption.
void TellRefused(QWidget* window, const Refused& refusal);

// A window of the main window's area shows maximised (its restored size stays for a later restore).
void ShowMaximised(QWidget* window);

// The load a list window runs once, soon after its first show, when it stands in its place: maximised
// first when the window's traits ask for it. Later shows do nothing. A business window runs it as its load
// (a failed one unloads the window the window manager made).
void QueueFirstLoad(QWidget* window, bool& queued, bool maximised, std::function<void()> load);

// The calendar pop-ups a window may have opened (the month calendars and the date boxes' drop-downs) go
// with it when it unloads.
void CloseCalendars();

} // namespace services
