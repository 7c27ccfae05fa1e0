/*
 * Keeps a grid of numbers with row and column labels in flat vectors and turns it into a Qt chart
 * on request. The setters change only the stored grid; apart from the title, nothing reaches the
 * screen until Refresh() builds a whole new chart from it and puts it in place of the old one.
 * Values and labels are written at a cursor of 1-based row and column, so a caller sizes the grid
 * first, then moves the cursor, then writes. Reading outside the grid gives an empty label or 0.
 */
#include "platform/chart/GridChart.h"

#include "platform/ui/TextCut.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace chart {

GridChart::GridChart(Kind kind, QWidget* parent) : QChartView(parent), kind_(kind) {
    setRenderHint(QPainter::Antialiasing);
    Refresh();
}

void GridChart::setRowCount(int rows) {
    rows = std::max(0, rows);
    QVector<double> values(qsizetype(rows) * cols_, 0.0);
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < cols_; ++c)
            values[r * cols_ + c] = values_[r * cols_ + c];
    values_ = values;
    rows_ = rows;
    rowLabels_.resize(rows);
    // The cursor follows a shrinking grid: row 5 becomes 3 when three rows are left. It never
    // falls below 1, so in a grid without rows it points at no row, and the setters have to check
    // it again.
    row_ = std::clamp(row_, 1, std::max(1, rows));
}

void GridChart::setColumnCount(int cols) {
    cols = std::max(0, cols);
    QVector<double> values(qsizetype(rows_) * cols, 0.0);
    // The width is the stride of the flat vector, so cells move when it changes: going from 2 to 3
    // columns, the first cell of the second row moves from index 2 to index 3. Resizing the vector
    // in place would mix up the rows.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            values[r * cols + c] = values_[r * cols_ + c];
    values_ = values;
    cols_ = cols;
    colLabels_.resize(cols);
    col_ = std::clamp(col_, 1, std::max(1, cols));
}

void GridChart::setRow(int row) {
    // A row outside the grid leaves the cursor where it was, so a setData() after it writes to the
    // earlier row.
    if (row >= 1 && row <= rows_) row_ = row;
}

void GridChart::setColumn(int col) {
    if (col >= 1 && col <= cols_) col_ = col;
}

void GridChart::setRowLabel(const QString& text) {
    if (row_ >= 1 && row_ <= rows_) rowLabels_[row_ - 1] = text;
}

void GridChart::setColumnLabel(const QString& text) {
    if (col_ >= 1 && col_ <= cols_) colLabels_[col_ - 1] = text;
}

void GridChart::setData(double value) {
    // With 4 columns, row 2 and column 3 give index (2 - 1) * 4 + 3 - 1 = 6.
    if (row_ >= 1 && row_ <= rows_ && col_ >= 1 && col_ <= cols_)
        values_[(row_ - 1) * cols_ + col_ - 1] = value;
}

void GridChart::setTitleText(const QString& text) {
    title_ = text;
    // Shown at once on the present chart; title_ keeps it for the charts Refresh() builds later.
    chart()->setTitle(text);
}

QString GridChart::RowLabelAt(int row) const {
    return row >= 1 && row <= rows_ ? rowLabels_[row - 1] : QString();
}

QString GridChart::ColumnLabelAt(int col) const {
    return col >= 1 && col <= cols_ ? colLabels_[col - 1] : QString();
}

double GridChart::Value(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= cols_ ? values_[(row - 1) * cols_ + col - 1] : 0.0;
}

QString GridChart::Elided(const QString& label) {
    // The ellipsis counts towards the limit: 17 characters become the first 15 and the ellipsis,
    // while a label of exactly 16 stays whole.
    return ui::CharCount(label) > MaxLabel ? ui::LeftChars(label, MaxLabel - 1) + QChar(0x2026) : label;
}

void GridChart::Refresh() {
    auto* fresh = new QChart();
    fresh->setTitle(title_);
    drawn_ = 0;
    drawnLabels_.clear();
    if (rows_ > 0 && cols_ > 0) {
        if (kind_ == Kind::Pie) {
            auto* series = new QPieSeries(fresh);
            for (int c = 1; c <= cols_; ++c) {
                // A slice stands for a whole column, so its rows are added up; the row labels do
                // not appear in a pie.
                double sum = 0;
                for (int r = 1; r <= rows_; ++r)
                    sum += Value(r, c);
                const QString label = Elided(ColumnLabelAt(c));
                QPieSlice* slice = series->append(label, sum);
                slice->setLabelVisible(true);
                drawnLabels_ << label;
            }
            drawn_ = cols_;
            fresh->addSeries(series);
            fresh->legend()->setAlignment(Qt::AlignRight);
        } else {
            auto* series = new QBarSeries(fresh);
            for (int c = 1; c <= cols_; ++c) {
                auto* set = new QBarSet(Elided(ColumnLabelAt(c)));
                for (int r = 1; r <= rows_; ++r)
                    set->append(Value(r, c));
                series->append(set);
            }
            series->setLabelsVisible(true);
            // The series must belong to the chart before an axis can be attached to it, and each
            // axis must be added to the chart before attachAxis().
            fresh->addSeries(series);
            QStringList categories;
            for (int r = 1; r <= rows_; ++r)
                categories << Elided(RowLabelAt(r));
            drawnLabels_ = categories;
            drawn_ = rows_;
            auto* x = new QBarCategoryAxis(fresh);
            x->append(categories);
            fresh->addAxis(x, Qt::AlignBottom);
            series->attachAxis(x);
            auto* y = new QValueAxis(fresh);
            // Whole-number ticks from 0: counts have no fractions.
            double top = 0;
            for (double v : std::as_const(values_))
                top = std::max(top, v);
            // At least 1, so that a grid of zeros still gets a range. A top of 3 gives the range 0
            // to 3 with 4 ticks, one per whole number. A top of 37 would give 11 ticks 3.7 apart,
            // which the label format would round, so above 10 applyNiceNumbers() picks rounder
            // steps.
            const int ticks = int(std::ceil(std::max(1.0, top)));
            y->setRange(0, ticks);
            y->setTickCount(std::min(ticks, 10) + 1);
            y->setLabelFormat(QStringLiteral("%.0f"));
            if (ticks > 10) y->applyNiceNumbers();
            fresh->addAxis(y, Qt::AlignLeft);
            series->attachAxis(y);
            fresh->legend()->setAlignment(Qt::AlignBottom);
        }
    }
    QChart* old = chart();
    setChart(fresh);
    // setChart() hands the previous chart back to the caller, so it is deleted here, and only once
    // the view no longer shows it.
    if (old && old != fresh) delete old;
}

} // namespace chart
