#pragma once

#include <QChartView>
#include <QList>
#include <QString>
#include <QVector>

namespace chart {

// A chart over a data grid of rows and columns, each with its label, set point by point through the
// current row and column as the statistics windows fill it, then drawn by Refresh(). The design chooses how
// the grid is drawn: as a pie (one slice per column, the column labels naming the slices) or as bars (the
// row labels as categories, one bar set per column). A grid without rows or columns is an empty chart that
// keeps its title. Labels longer than MaxLabel characters are cut with an ellipsis.
class GridChart : public QChartView {
    Q_OBJECT
public:
    enum class Kind { Pie, Bars };
    static constexpr int MaxLabel = 16;

    explicit GridChart(Kind kind, QWidget* parent = nullptr);

    Kind ChartKind() const { return kind_; }
    // Rows and columns, from 1; a new size keeps the points and labels that still fit.
    int RowCount() const { return rows_; }
    void setRowCount(int rows);
    int ColumnCount() const { return cols_; }
    void setColumnCount(int cols);
    int Row() const { return row_; }
    void setRow(int row);
    int Column() const { return col_; }
    void setColumn(int col);
    // Labels of the current row and column.
    QString RowLabel() const { return RowLabelAt(row_); }
    void setRowLabel(const QString& text);
    QString ColumnLabel() const { return ColumnLabelAt(col_); }
    void setColumnLabel(const QString& text);
    // The value of the current point.
    double Data() const { return Value(row_, col_); }
    void setData(double value);
    QString TitleText() const { return title_; }
    void setTitleText(const QString& text);

    QString RowLabelAt(int row) const;
    QString ColumnLabelAt(int col) const;
    double Value(int row, int col) const;

    // Draws the grid as it now stands.
    void Refresh();
    // What is drawn: the number of slices or bars per set, and the labels shown.
    int DrawnPoints() const { return drawn_; }
    QStringList DrawnLabels() const { return drawnLabels_; }

    static QString Elided(const QString& label);

private:
    Kind kind_;
    int rows_ = 0;
    int cols_ = 0;
    int row_ = 1;
    int col_ = 1;
    QVector<QString> rowLabels_;
    QVector<QString> colLabels_;
    QVector<double> values_; // rows_ × cols_, row by row
    QString title_;
    int drawn_ = 0;
    QStringList drawnLabels_;
};

} // namespace chart
