#include "controls/combogrid/BoxGrid.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/VbKeys.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace controls {

BoxGrid::BoxGrid(KXComboBoxGridA* combo)
    : QWidget(combo, Qt::Popup | Qt::FramelessWindowHint), combo_(combo) {
    setObjectName(QStringLiteral("BoxGrid"));
    // A click outside only closes the list; it does not go on to what lies under it.
    setAttribute(Qt::WA_NoMouseReplay);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(ui::TwipsToPixels(KXComboBoxGridA::kRowHeight));
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setMinimumSectionSize(0);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    // The keys reach the window itself, which hands the moving keys on to the grid.
    Grid->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    Grid->setFont(f);

    model_ = new db::RecordsetModel(nullptr, this);
    Grid->setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, &BoxGrid::rowsReset);
    connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) choose(true);
    });
}

void BoxGrid::setRecordset(db::Recordset* rs) {
    model_->setRecordset(rs);
}

void BoxGrid::setColWidth(int col, int twips) {
    if (col >= int(widths_.size())) widths_.resize(size_t(col) + 1, -1);
    widths_[size_t(col)] = twips;
    if (col < int(widened_.size())) widened_[size_t(col)] = 0;
    applyColumns();
}

int BoxGrid::ColWidth(int col) const {
    if (col >= 0 && col < int(widths_.size()) && widths_[size_t(col)] >= 0) return widths_[size_t(col)];
    return int(ui::PixelsToTwips(Grid->horizontalHeader()->defaultSectionSize()));
}

void BoxGrid::setCols(int cols) {
    cols_ = cols;
    applyColumns();
}

int BoxGrid::Cols() const {
    const int fields = model_->columnCount();
    return cols_ < 0 ? fields : qMin(cols_, fields);
}

int BoxGrid::Rows() const {
    return model_->rowCount();
}

QString BoxGrid::TextMatrix(int row, int col) const {
    return model_->index(row, col).data(Qt::DisplayRole).toString();
}

int BoxGrid::RowSel() const {
    if (Rows() == 0) return -1;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void BoxGrid::selectRow(int row) {
    Grid->selectRow(row);
    Grid->setCurrentIndex(model_->index(row, 0));
    Grid->viewport()->update();
}

int BoxGrid::WidenToValues() {
    // The rows a list shows at first are enough to go by; a long list is not measured to its end.
    constexpr int kMeasuredRows = 500;
    const QFontMetrics metrics(Grid->font());
    // The delegate's margin on each side of a cell's text.
    const int margin = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1);
    double grown = 0;
    const int rows = std::min(Rows(), kMeasuredRows);
    for (int c = 0; c < Cols(); ++c) {
        if (Grid->isColumnHidden(c)) continue;
        int widest = 0;
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, metrics.horizontalAdvance(TextMatrix(r, c)) + margin);
        // Measured against the width as set, not as an earlier open widened it: the list grows alike on
        // every open.
        const int set = c < int(widths_.size()) ? widths_[size_t(c)] : -1;
        const int given = set > 0 ? ui::TwipsToPixels(set) : Grid->horizontalHeader()->defaultSectionSize();
        if (widest <= given) continue;
        if (c >= int(widened_.size())) widened_.resize(size_t(c) + 1, 0);
        widened_[size_t(c)] = widest;
        Grid->setColumnWidth(c, widest);
        grown += ui::PixelsToTwips(widest - given);
    }
    return int(std::ceil(grown));
}

// Widths and hidden columns are the grid's layout, which a new set of rows resets.
void BoxGrid::applyColumns() {
    const int fields = model_->columnCount();
    for (int c = 0; c < fields; ++c) {
        const int width = c < int(widths_.size()) ? widths_[size_t(c)] : -1;
        const bool hidden = (cols_ >= 0 && c >= cols_) || width == 0;
        Grid->setColumnHidden(c, hidden);
        // A column widened for its values stays so while the list narrows as the user types.
        const int widened = c < int(widened_.size()) ? widened_[size_t(c)] : 0;
        if (width > 0) Grid->setColumnWidth(c, std::max(ui::TwipsToPixels(width), widened));
    }
}

void BoxGrid::rowsReset() {
    applyColumns();
    if (Rows() > 0) selectRow(0);
}

void BoxGrid::resizeEvent(QResizeEvent*) {
    Grid->setGeometry(rect());
}

void BoxGrid::ShowWindows(bool modal) {
    if (Rows() == 0) return;
    show();
    if (!modal) return;
    QEventLoop loop;
    connect(this, &BoxGrid::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

void BoxGrid::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

// --- choosing

void BoxGrid::choose(bool byMouse) {
    QLineEdit* input = combo_->input();
    const int rows = Rows();
    if (byMouse && rows == 0) return;
    if (rows > 0) {
        const int row = RowSel();
        if (Cols() > 1) combo_->setValueIndex(TextMatrix(row, 1));
        combo_->setTextUnChange(TextMatrix(row, 0));
    }
    hide();
    input->setFocus(Qt::OtherFocusReason);
    const int length = int(input->text().trimmed().size());
    if (length > 0)
        input->setSelection(0, length);
    else
        input->setCursorPosition(0);
    // Enter on a list the typing emptied still closes it with Click; the text and the code stay as they
    // were, for the host to take up.
    emit combo_->Click();
}

void BoxGrid::cancel() {
    hide();
    combo_->input()->setFocus(Qt::OtherFocusReason);
}

void BoxGrid::typed(QChar c) {
    QLineEdit* input = combo_->input();
    const QString trimmed = input->text().trimmed();
    if (input->text().size() == combo_->MaxLength())
        combo_->setValue(QString(c));
    else
        combo_->setValue(trimmed + c);
    input->setCursorPosition(int(input->text().trimmed().size()));
}

void BoxGrid::backspace() {
    QLineEdit* input = combo_->input();
    const QString trimmed = input->text().trimmed();
    if (trimmed.isEmpty()) return;
    combo_->setValue(trimmed.left(trimmed.size() - 1));
    input->setCursorPosition(int(input->text().trimmed().size()));
}

void BoxGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(false);
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The grid ignores a move past either end, and an ignored key goes on to its parent, this list:
        // sent back to the grid, it would go round for ever.
        if (!forwarding_) {
            forwarding_ = true;
            QCoreApplication::sendEvent(Grid, event);
            forwarding_ = false;
        }
        event->accept();
        return;
    default:
        break;
    }
    const int ascii = VbKeyAscii(event);
    if (ascii >= 33 && ascii <= 122)
        typed(QChar(ascii));
    else if (ascii == 8)
        backspace();
    event->accept();
}

} // namespace controls
