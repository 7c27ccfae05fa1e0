#include "dictionaries/CodeListConfig.h"

namespace dictionaries {

namespace {

// Check types and charge types share their columns; only the names differ.
CodeListConfig registrationCodeList(const QString& windowName, const QString& caption,
                                    const QString& menuItem, const QString& table) {
    CodeListConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.menuItem = menuItem;
    c.table = table;
    c.listColumns = {
        QStringLiteral("UserId"),   QStringLiteral("a_id"),       QStringLiteral("a_name"),
        QStringLiteral("input_id"), QStringLiteral("py"),         QStringLiteral("wb"),
        QStringLiteral("UserDate"), QStringLiteral("UserManage"), QStringLiteral("UserManageName")};
    c.lookupColumns = {QStringLiteral("a_name"), QStringLiteral("a_id"), QStringLiteral("input_id"),
                       QStringLiteral("py")};
    c.rowFields = {QStringLiteral("userId"), QStringLiteral("a_id"), QStringLiteral("a_name"),
                   QStringLiteral("py")};
    c.writtenColumns = {{QStringLiteral("a_id")}, {QStringLiteral("a_name")}, {QStringLiteral("py")}};
    return c;
}

// Sexes and marital statuses share their columns but for the key and the audit columns.
CodeListConfig examineeCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                                const QString& table, const QString& key, const QString& keyGridKey,
                                const QStringList& audit) {
    CodeListConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.menuItem = menuItem;
    c.table = table;
    c.keyColumn = key;
    c.keyGridKey = keyGridKey;
    c.auditColumns = audit;
    c.listColumns = QStringList{key,
                                QStringLiteral("a_id"),
                                QStringLiteral("a_name"),
                                QStringLiteral("input_id"),
                                QStringLiteral("order_id"),
                                QStringLiteral("py"),
                                QStringLiteral("wb"),
                                audit.at(2),
                                audit.at(0),
                                audit.at(1)};
    c.lookupColumns = {QStringLiteral("a_name"), QStringLiteral("a_id"), QStringLiteral("input_id"),
                       QStringLiteral("py")};
    c.rowFields = QStringList{keyGridKey, QStringLiteral("a_id"), QStringLiteral("a_name"),
                              QStringLiteral("py"), QStringLiteral("order_id")} +
                  audit;
    c.writtenColumns = {{QStringLiteral("a_id")},
                        {QStringLiteral("a_name")},
                        {QStringLiteral("py")},
                        {QStringLiteral("order_id"), CodeListConfig::WrittenColumn::Number}};
    return c;
}

} // namespace

CodeListConfig CheckTypeConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdCheckType"), QStringLiteral("体检类型设置"),
                                QStringLiteral("Med_CheckType"), QStringLiteral("fz_Pb_CheckType"));
}

CodeListConfig InvoiceTypeConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdInvoiceType"), QStringLiteral("体检收费类型设置"),
                                QStringLiteral("Med_InvoiceType"), QStringLiteral("fz_pb_InvoiceType"));
}

CodeListConfig CheckSexConfig() {
    return examineeCodeList(
        QStringLiteral("Frm_ZdCheckSex"), QStringLiteral("体检性别字典设置"), QStringLiteral("Med_CheckSex"),
        QStringLiteral("fz_Pb_CheckSex"), QStringLiteral("UserId"), QStringLiteral("userId"),
        {QStringLiteral("UserManage"), QStringLiteral("UserManageName"), QStringLiteral("UserDate")});
}

CodeListConfig MaritalConfig() {
    return examineeCodeList(
        QStringLiteral("Frm_ZdCheck_Marital"), QStringLiteral("字典婚姻状况设置"),
        QStringLiteral("Med_Check_Marital"), QStringLiteral("fz_pb_check_marital"), QStringLiteral("SysId"),
        QStringLiteral("SysId"),
        {QStringLiteral("Manage_id"), QStringLiteral("Manage_Name"), QStringLiteral("CreateDate")});
}

CodeListConfig ItemSpecConfig() {
    CodeListConfig c;
    c.windowName = QStringLiteral("Frm_ZdItemSpec");
    c.caption = QStringLiteral("体检套餐字典");
    c.menuItem = QStringLiteral("med_dict_ItemSpec");
    c.table = QStringLiteral("fz_pb_itemSpec");
    c.codeColumn = QStringLiteral("Item_type_id");
    c.nameColumn = QStringLiteral("Item_type");
    c.listColumns = {
        QStringLiteral("UserId"),     QStringLiteral("Item_type_id"), QStringLiteral("Item_type"),
        QStringLiteral("input_id"),   QStringLiteral("py"),           QStringLiteral("wb"),
        QStringLiteral("UserDate"),   QStringLiteral("UserManage"),   QStringLiteral("UserManageName"),
        QStringLiteral("Item_money"), QStringLiteral("remark")};
    c.lookupColumns = {QStringLiteral("Item_type"), QStringLiteral("Item_type_id"),
                       QStringLiteral("input_id"), QStringLiteral("py")};
    c.rowFields = {
        QStringLiteral("userId"),     QStringLiteral("Item_type_id"),   QStringLiteral("Item_type"),
        QStringLiteral("py"),         QStringLiteral("remark"),         QStringLiteral("Item_money"),
        QStringLiteral("UserManage"), QStringLiteral("UserManageName"), QStringLiteral("UserDate")};
    c.writtenColumns = {{QStringLiteral("Item_type_id")},
                        {QStringLiteral("Item_type")},
                        {QStringLiteral("py")},
                        {QStringLiteral("remark")},
                        {QStringLiteral("Item_money"), CodeListConfig::WrittenColumn::Amount}};
    c.codeReferences = {
        {QStringLiteral("fz_pb_itemSpec_ledger"), QStringLiteral("Spec_id"), QStringLiteral("UserId")}};
    c.printTitle = QStringLiteral("体检套餐字典");
    return c;
}

} // namespace dictionaries
