#include "controls/treeview/TreeFill.h"

#include "controls/treeview/TreeView.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace controls {

TreeFillPlan PlanTreeFill(const std::vector<TreeFillRow>& rows, bool withRoot) {
    TreeFillPlan plan;
    plan.order.reserve(rows.size());
    const QString root = QStringLiteral("00");

    QSet<QString> taken;
    taken.reserve(qsizetype(rows.size()) + 1);
    if (withRoot) taken.insert(root);
    QSet<QString> placed = taken;
    placed.reserve(qsizetype(rows.size()) + 1);
    QHash<QString, std::vector<int>> waiting; // parent id -> rows waiting for it, in row order

    // Adds row r, then every row that waited for it, depth first, each waiting list in row order.
    std::vector<int> stack;
    auto place = [&](int r) {
        stack.push_back(r);
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            plan.order.push_back(x);
            const QString& id = rows[size_t(x)].id;
            placed.insert(id);
            const auto it = waiting.find(id);
            if (it == waiting.end()) continue;
            const std::vector<int> children = std::move(it.value());
            waiting.erase(it);
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    };

    for (int r = 0, n = int(rows.size()); r < n; ++r) {
        const TreeFillRow& row = rows[size_t(r)];
        if (row.nullId) {
            plan.faults.push_back(
                {r, ErrInvalidUseOfNull, QStringLiteral("第 %1 行的编号为空值").arg(r + 1)});
            continue;
        }
        if (taken.contains(row.id)) {
            plan.faults.push_back({r, ErrKeyNotUnique, QStringLiteral("键值不唯一: A%1").arg(row.id)});
            continue;
        }
        taken.insert(row.id);
        if (row.parent.isEmpty() || placed.contains(row.parent))
            place(r);
        else
            waiting[row.parent].push_back(r);
    }

    // What still waits has no parent node: its parent is missing, or the rows form a loop.
    const size_t before = plan.faults.size();
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        for (int r : it.value())
            plan.faults.push_back(
                {r, ErrElementNotFound,
                 QStringLiteral("元素未找到: A%1 的上级 A%2").arg(rows[size_t(r)].id, it.key())});
    if (plan.faults.size() != before)
        std::sort(plan.faults.begin(), plan.faults.end(),
                  [](const TreeFillFault& a, const TreeFillFault& b) { return a.row < b.row; });
    return plan;
}

} // namespace controls
