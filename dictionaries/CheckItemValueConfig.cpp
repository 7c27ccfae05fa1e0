#include "dictionaries/CheckItemValueConfig.h"

#include "dictionaries/CheckItemConfig.h"

#include <QPair>
#include <QSet>

namespace dictionaries {

TreePanelConfig CheckItemValueDictionaryConfig() {
    // The item window's frame, tree, search box and switches; the list, the save and the texts are the
    // values'.
    const TreePanelConfig item = CheckItemDictionaryConfig();
    TreePanelConfig c;
    c.windowName = QStringLiteral("Frm_CheckItemValue");
    c.caption = QStringLiteral("检查项目值");
    c.printTitle = QStringLiteral("检查项目值字典");
    c.layoutForm = QStringLiteral("Frm_CheckItemValue");
    c.layoutGrid = QStringLiteral("GridItem");

    c.selectList = QStringLiteral(
        "SELECT UserId, class_id, class_name, item_sort_id, item_sort_name, item_value, item_id, item_name, "
        "py, "
        "custom_id, Wb, order_id, log_out, item_office, office_name, offer_usage, item_type_Id, item_type, "
        "retail_unit, Item_memo, Reg_date, Reg_oper, Reg_operName, Up_date, Up_oper, Up_operName");
    c.view = QStringLiteral("fz_ch_view_CheckItem_value");
    c.baseTable = QStringLiteral("fz_ch_CheckItem_value");
    c.classColumn = item.classColumn;
    c.classRoot = item.classRoot;
    c.orderBy = QStringLiteral("class_id, User_Id, item_id, order_id");
    c.quickFields = item.quickFields;
    c.queryFields = item.queryFields;
    for (QueryField& f : c.queryFields)
        if (f.name == u"custom_id")
            f = {QStringLiteral("检查项目值"), QStringLiteral("item_Value"), QStringLiteral("C")};

    // The withdrawn mark goes in as its text; the layout's check-box column shows it as the box.
    FillText(c.fillColumns, {"userId", "class_id", "class_name", "item_value", "item_id", "item_name",
                             "order_id", "item_office", "office_name", "item_type", "retail_unit", "Log_out",
                             "Reg_date", "Reg_oper", "Reg_operName", "Up_date", "Up_oper", "Up_operName"});

    c.quickSql = item.quickSql;
    c.quickWidths = item.quickWidths;
    c.quickMaxLength = item.quickMaxLength;
    c.quickClosesOnLostFocus = true;

    TreePanelWrites& w = c.writes;
    w.keyField = QStringLiteral("UserId");
    using S = SaveColumn;
    w.columns = {
        // Stored whole: result entry compares the exact text it learnt.
        {QStringLiteral("item_value"), S::Skip, 0, S::Text, 0},
        {QStringLiteral("order_id"), S::Skip, 0, S::Number, 12},
        {QStringLiteral("Log_out"), S::Skip, 0, S::Tick, 0},
    };
    w.upOper = QStringLiteral("Up_oper");
    w.upDate = QStringLiteral("Up_date");
    w.deleteTable = QStringLiteral("fz_ch_CheckItem_value");
    // Result entry finds a value by its item and text: one item holds each text once (the table's unique
    // key). The refusal names the item and the text to change.
    w.uniqueRefused = [](db::Connection& cn, const QList<QHash<QString, QVariant>>& rows) -> QString {
        // The grid's rows carry the key and the written cells; the item comes from the stored row.
        QSet<QPair<QString, QString>> saved;
        for (const QHash<QString, QVariant>& row : rows) {
            const qlonglong key = row.value(QStringLiteral("userid")).toLongLong();
            const QString item =
                cn.Scalar(QStringLiteral("SELECT item_id FROM fz_ch_CheckItem_value WHERE UserId = ?"), {key})
                    .toString();
            const QString value = row.value(QStringLiteral("item_value")).toString();
            bool twice = saved.contains({item, value});
            if (!twice)
                twice = cn.Scalar(QStringLiteral(
                                      "SELECT COUNT(*) FROM fz_ch_CheckItem_value WHERE item_id = ? AND "
                                      "item_value = ? AND UserId <> ?"),
                                  {item, value, key})
                            .toLongLong() > 0;
            if (twice)
                return QStringLiteral(
                           "检查项目“%1”已有检查值“%2”，同一项目的检查值不能重复，请改成其他文字后再保存。")
                    .arg(cn.Scalar(QStringLiteral("SELECT item_name FROM fz_ch_CheckItem WHERE item_id = ?"),
                                   {item})
                             .toString(),
                         value);
            saved.insert({item, value});
        }
        return {};
    };

    c.classNameKey = item.classNameKey;
    c.inUseKey = item.inUseKey;

    c.hasPanel = false;
    c.overlaySetsEditMaxLength = true;
    c.addRefused = QStringLiteral("不支持添加！在[检查结果录入]中，新的检查值自动添加保存！");
    c.refillAfterFailedDelete = true;
    return c;
}

} // namespace dictionaries
