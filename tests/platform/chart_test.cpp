// The chart over a data grid: the grid kept as it is resized, drawn as a pie or as bars, empty without
// points, long labels cut.
#include "platform/chart/GridChart.h"

#include <QChart>
#include <gtest/gtest.h>

namespace {

using chart::GridChart;

TEST(GridChartTest, APieOfOneRowAColumnPerPoint) {
    GridChart c(GridChart::Kind::Pie);
    c.setRowCount(1);
    c.setColumnCount(3);
    const char* names[] = {"高血压", "脂肪肝", "一个名字很长很长很长很长很长很长的疾病"};
    for (int i = 1; i <= 3; ++i) {
        c.setColumn(i);
        c.setColumnLabel(QString::fromUtf8(names[i - 1]));
        c.setRow(1);
        c.setData(i * 2);
    }
    c.setTitleText(QStringLiteral(" 2025T"));
    c.Refresh();
    EXPECT_EQ(c.DrawnPoints(), 3);
    EXPECT_EQ(c.DrawnLabels()[0], QString::fromUtf8("高血压"));
    EXPECT_EQ(c.DrawnLabels()[2].size(), GridChart::MaxLabel);
    EXPECT_TRUE(c.DrawnLabels()[2].endsWith(QChar(0x2026)));
    EXPECT_EQ(c.chart()->title(), QStringLiteral(" 2025T"));
    EXPECT_EQ(c.Value(1, 3), 6.0);
}

// A label is counted and cut by characters: one beyond the basic plane is never split.
TEST(GridChartTest, ALabelIsCutAtAWholeCharacter) {
    const QString smile = QStringLiteral("😀");
    QString label;
    for (int i = 0; i < GridChart::MaxLabel; ++i)
        label += smile;
    EXPECT_EQ(GridChart::Elided(label), label) << "as many characters as a label takes";
    const QString cut = GridChart::Elided(label + smile);
    EXPECT_EQ(cut, label.left(2 * (GridChart::MaxLabel - 1)) + QChar(0x2026));
}

TEST(GridChartTest, BarsOfARowPerPointAndAShrunkGridKeepsNothingBeyondIt) {
    GridChart c(GridChart::Kind::Bars);
    c.setColumnCount(1);
    c.setRowCount(3);
    for (int i = 1; i <= 3; ++i) {
        c.setRow(i);
        c.setRowLabel(QStringLiteral("r%1").arg(i));
        c.setData(i);
    }
    c.Refresh();
    EXPECT_EQ(c.DrawnLabels(),
              (QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")}));
    c.setRowCount(1);
    c.Refresh();
    EXPECT_EQ(c.DrawnPoints(), 1);
    EXPECT_EQ(c.Value(2, 1), 0.0);
    c.setRowCount(2);
    EXPECT_EQ(c.RowLabelAt(2), QString()); // nothing of the earlier grid comes back
    EXPECT_EQ(c.Value(2, 1), 0.0);
}

TEST(GridChartTest, NoPointsLeaveAnEmptyChartWithItsTitle) {
    GridChart c(GridChart::Kind::Bars);
    c.setTitleText(QStringLiteral("T"));
    c.setColumnCount(1);
    c.setRowCount(0);
    c.Refresh();
    EXPECT_EQ(c.DrawnPoints(), 0);
    EXPECT_TRUE(c.chart()->series().isEmpty());
    EXPECT_EQ(c.chart()->title(), QStringLiteral("T"));
}

} // namespace
