#include "results/Cmb_item_value.h"

#include "platform/db/RecordsetModel.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace results {

namespace {

using ui::px;

struct ListColumn {
    const char* field;
    const char* caption;
    int width;
};
// The record set's rows under the list's own captions.
class ValueListModel : public db::RecordsetModel {
public:
    using db::RecordsetModel::RecordsetModel;
    QHash<int, QString> captions;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && captions.contains(section))
            return captions.value(section);
        return db::RecordsetModel::headerData(section, orientation, role);
    }
};

// Shows the program's events to a callback while the list is open. Apart from the box itself, whose filter
// must see the box's own keys once.
class EventWatch : public QObject {
public:
    EventWatch(std::function<void(QObject*, QEvent*)> seen, QObject* parent)
        : QObject(parent), seen_(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen_;
};

constexpr ListColumn kColumns[] = {
    {"名称", "检查项目值", 3500}, {"拼音码", "拼音码", 1500}, {"简码", "简码", 1500}};

} // namespace

Cmb_item_value::Cmb_item_value(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Cmb_item_value"));
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Cmb_item_value_edit"));
    edit_->setFrame(false);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("Cmb_item_value_button"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(edit_, 1);
    fill->addWidget(button_);
    // A click on the button leaves the focus in the text, where the window's grid would take it.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(edit_);
    // The list lies over the window, never taking the focus from the box.
    popup_ = new QWidget(parent ? parent->window() : nullptr);
    popup_->setObjectName(QStringLiteral("Cmb_item_value_list"));
    popup_->setFont(f);
    popup_->setAutoFillBackground(true);
    // A click on the list (its ground, scroll bar or footer) leaves the focus in the box's text.
    popup_->setFocusPolicy(Qt::ClickFocus);
    popup_->setFocusProxy(edit_);
    view_ = new QTableView(popup_);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    model_ = new ValueListModel(nullptr, this);
    view_->setModel(model_);
    footer_ = new QPushButton(QStringLiteral("检查项目值-管理"), popup_);
    footer_->setObjectName(QStringLiteral("Cmb_item_value_footer"));
    footer_->setFocusPolicy(Qt::NoFocus);
    footer_->setFlat(true);
    auto* box = new QVBoxLayout(popup_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(view_);
    box->addWidget(footer_, 0, Qt::AlignLeft);
    footer_->setFixedWidth(px(kColumns[0].width));
    popup_->resize(px(6500) + 4, px(3000));
    popup_->hide();
    connect(footer_, &QPushButton::clicked, this, [this] { emit FootClick(0); });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { TakeRow(i.row()); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { emit Change(); });
    connect(button_, &QToolButton::clicked, this, [this] { ListOpen() ? CloseList() : OpenList(); });
    edit_->installEventFilter(this);
    watch_ = new EventWatch(
        [this](QObject* watched, QEvent* event) {
            if (ListOpen() && closesList(watched, event)) CloseList();
        },
        this);
    hide();
}

Cmb_item_value::~Cmb_item_value() {
    qApp->removeEventFilter(watch_);
    delete popup_;
}

void Cmb_item_value::SetList(db::Recordset* rs) {
    rs_ = rs;
    model_->setRecordset(rs);
    if (!rs) return;
    for (int c = 0; c < model_->columnCount(); ++c)
        view_->setColumnHidden(c, true);
    for (const ListColumn& col : kColumns) {
        const int c = rs->FieldIndex(QString::fromUtf8(col.field));
        if (c < 0) continue;
        view_->setColumnHidden(c, false);
        view_->setColumnWidth(c, px(col.width));
        static_cast<ValueListModel*>(model_)->captions.insert(c, QString::fromUtf8(col.caption));
    }
}

QString Cmb_item_value::Text() const {
    return edit_->text();
}

void Cmb_item_value::SetText(const QString& text) {
    edit_->setText(text);
}

void Cmb_item_value::SetSelStart(int start) {
    edit_->setCursorPosition(start);
}

void Cmb_item_value::SetSelLength(int length) {
    edit_->setSelection(edit_->cursorPosition(), length);
}

int Cmb_item_value::SelStart() const {
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void Cmb_item_value::SetEditHeight(int pixels) {
    edit_->setFixedHeight(pixels);
    button_->setFixedSize(std::min(pixels, px(255)), pixels);
}

bool Cmb_item_value::ListOpen() const {
    return popup_->isVisible();
}

void Cmb_item_value::OpenList() {
    emit DropDownOpen();
    QWidget* top = popup_->parentWidget();
    const QPoint at = top ? mapTo(top, QPoint(0, height())) : mapToGlobal(QPoint(0, height()));
    popup_->move(at);
    popup_->show();
    popup_->raise();
    // While it is open, a click anywhere else or the window going to the back closes it.
    qApp->installEventFilter(watch_);
}

void Cmb_item_value::CloseList() {
    qApp->removeEventFilter(watch_);
    popup_->hide();
}

void Cmb_item_value::hideEvent(QHideEvent* event) {
    // Hidden with its page or its window, the box takes its list along.
    CloseList();
    QWidget::hideEvent(event);
}

bool Cmb_item_value::closesList(QObject* watched, const QEvent* event) const {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        // The list and the button, which opens and closes it, keep their clicks. The place decides, since a
        // click that the list's ground ignores goes on to the window beneath it.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        const QPoint at = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
        auto over = [&](const QWidget* target) {
            return w->window() == target->window() &&
                   QRect(target->mapToGlobal(QPoint(0, 0)), target->size()).contains(at);
        };
        return !over(popup_) && !over(button_);
    }
    case QEvent::WindowDeactivate:
        return watched == window();
    default:
        return false;
    }
}

int Cmb_item_value::HighlightedRow() const {
    return ListOpen() && view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
}

void Cmb_item_value::TakeRow(int row) {
    if (!rs_ || row < 0 || row >= rs_->RecordCount()) return;
    const int c = rs_->FieldIndex(QStringLiteral("名称"));
    if (c < 0) return;
    const QVariant v = rs_->cell(row, c);
    CloseList();
    edit_->setText(v.isNull() ? QString() : v.toString());
    emit ValueTaken();
}

bool Cmb_item_value::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Esc closes an open list first, as in any drop-down; the box itself stays.
            if (ListOpen() && k->key() == Qt::Key_Escape) {
                CloseList();
                return true;
            }
            int key = k->key();
            emit KeyDown(&key, k->modifiers() & Qt::ShiftModifier ? 1 : 0);
            if (key == 0) return true;
            // Down and Up move in an open list, Enter there takes the row highlighted (none: the list
            // closes).
            if (ListOpen() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                const int row = HighlightedRow();
                if (row >= 0)
                    TakeRow(row);
                else
                    CloseList();
                return true;
            }
            if (ListOpen() && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
                const int rows = model_->rowCount();
                if (rows == 0) return true;
                const int now = HighlightedRow();
                const int next = std::clamp(now + (k->key() == Qt::Key_Down ? 1 : -1), 0, rows - 1);
                view_->setCurrentIndex(model_->index(next, rs_->FieldIndex(QStringLiteral("名称"))));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            CloseList();
            emit LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace results
