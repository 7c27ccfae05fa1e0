#pragma once

#include "platform/db/Recordset.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class RecordsetModel;
}

namespace results {

// The result-value picker laid over a value cell: a line edit with a drop-down table of the values in use
// (检查项目值, 拼音码, 简码) under a footer that opens the value dictionary, opened by its button or Down;
// Down and Up highlight a value there and Enter takes it. Esc, a click elsewhere, the window going to the
// back and the box being hidden (with its page or window) close the list. The list follows the filter of the
// record set it is given; the window answers its notifications.
class Cmb_item_value : public QWidget {
    Q_OBJECT
public:
    explicit Cmb_item_value(QWidget* parent = nullptr);
    ~Cmb_item_value() override;

    // The values: columns 名称, 拼音码 and 简码 are listed.
    void SetList(db::Recordset* rs);
    db::Recordset* List() const { return rs_; }

    QString Text() const;
    void SetText(const QString& text);
    void SetSelStart(int start);
    void SetSelLength(int length);
    int SelStart() const;
    void SetEditHeight(int pixels);
    QLineEdit* Editor() const { return edit_; }
    QTableView* ListView() const { return view_; }
    QPushButton* Footer() const { return footer_; }
    // The drop-down button at the box's right: opens the list, or closes an open one.
    QToolButton* DropButton() const { return button_; }

    bool ListOpen() const;
    void OpenList();
    void CloseList();
    // Takes the value of a listed row (as a click on it does).
    void TakeRow(int row);
    // The row highlighted in the open list (by Down and Up), -1 for none.
    int HighlightedRow() const;

signals:
    void Change();
    void DropDownOpen();
    void ValueTaken();
    void FootClick(int column);
    // The window may set *key to 0 to drop it.
    void KeyDown(int* key, int shift);
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether an event elsewhere in the program closes the open list: a click outside it and its button,
    // or the box's window going to the back.
    bool closesList(QObject* watched, const QEvent* event) const;

    QLineEdit* edit_;
    QToolButton* button_;
    QWidget* popup_;
    QObject* watch_;
    QTableView* view_;
    QPushButton* footer_;
    db::RecordsetModel* model_;
    db::Recordset* rs_ = nullptr;
};

} // namespace results
