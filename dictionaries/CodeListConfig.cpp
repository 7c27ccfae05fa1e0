#include "dictionaries/CodeListConfig.h"

namespace dictionaries {

namespace {

// Check types, charge types and settlement modes share their columns; only the names differ.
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

// Symptoms and hazards share their columns; only the names differ. The list goes by the display order, the
// external code and the short code are stored as typed.
CodeListConfig resultItemCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                                  const QString& table) {
    CodeListConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.menuItem = menuItem;
    c.table = table;
    c.keyColumn = QStringLiteral("SysId");
    c.keyGridKey = QStringLiteral("SysId");
    c.codeColumn = QStringLiteral("item_id");
    c.nameColumn = QStringLiteral("item_name");
    c.shortCodeColumn = QStringLiteral("custom_id");
    c.distinct = false;
    c.listColumns = {QStringLiteral("SysId"),     QStringLiteral("item_id"),   QStringLiteral("item_name"),
                     QStringLiteral("reg_date"),  QStringLiteral("up_date"),   QStringLiteral("up_oper_id"),
                     QStringLiteral("up_oper"),   QStringLiteral("Order_Id"),  QStringLiteral("log_out"),
                     QStringLiteral("item_code"), QStringLiteral("custom_id"), QStringLiteral("py"),
                     QStringLiteral("wb")};
    c.orderColumns = {QStringLiteral("Order_Id"), QStringLiteral("item_id")};
    c.lookupColumns = {QStringLiteral("item_name"), QStringLiteral("item_id"), QStringLiteral("custom_id"),
                       QStringLiteral("py")};
    c.lookupOrder = {QStringLiteral("order_id"), QStringLiteral("item_id")};
    c.rowFields = {QStringLiteral("SysId"),     QStringLiteral("item_id"),    QStringLiteral("item_name"),
                   QStringLiteral("py"),        QStringLiteral("item_code"),  QStringLiteral("order_id"),
                   QStringLiteral("custom_id"), QStringLiteral("up_oper_id"), QStringLiteral("up_oper"),
                   QStringLiteral("up_date")};
    c.writtenColumns = {{QStringLiteral("item_id")},
                        {QStringLiteral("item_name")},
                        {QStringLiteral("py")},
                        {QStringLiteral("order_id"), CodeListConfig::WrittenColumn::Number},
                        {QStringLiteral("custom_id"), CodeListConfig::WrittenColumn::Whole},
                        {QStringLiteral("item_code"), CodeListConfig::WrittenColumn::Whole}};
    c.auditColumns = {QStringLiteral("up_oper_id"), QStringLiteral("up_oper"), QStringLiteral("up_date")};
    c.editErrorPhrase = QStringLiteral("失败！");
    return c;
}

// The code lists of the fee items: key, code, name, short codes and who saved each row last; the grid shows
// key, code, name and pinyin, and the save writes code, name and pinyin.
CodeListConfig itemCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                            const QString& table, const QString& code, const QString& name) {
    CodeListConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.menuItem = menuItem;
    c.table = table;
    c.codeColumn = code;
    c.nameColumn = name;
    c.listColumns = QStringList{QStringLiteral("UserId"),
                                code,
                                name,
                                QStringLiteral("input_id"),
                                QStringLiteral("py"),
                                QStringLiteral("wb"),
                                QStringLiteral("UserDate"),
                                QStringLiteral("UserManage"),
                                QStringLiteral("UserManageName")};
    c.lookupColumns = QStringList{name, code, QStringLiteral("input_id"), QStringLiteral("py")};
    c.rowFields = QStringList{QStringLiteral("userId"), code, name, QStringLiteral("py")};
    c.writtenColumns = {{code}, {name}, {QStringLiteral("py")}};
    return c;
}

// Manufacturers and suppliers share their columns but for the code, name and short code and the
// telephone and fax; neither keeps who saved a row.
CodeListConfig partnerCodeList(const QString& windowName, const QString& caption, const QString& table,
                               const QString& code, const QString& name, const QString& shortCode,
                               const QString& tel, const QString& fax) {
    CodeListConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.table = table;
    c.codeColumn = code;
    c.nameColumn = name;
    c.shortCodeColumn = shortCode;
    c.distinct = false;
    c.ordered = false;
    const QStringList rest{tel, fax, QStringLiteral("linkman"), QStringLiteral("linkaddr"),
                           QStringLiteral("remark")};
    c.listColumns = QStringList{QStringLiteral("UserId"), code, name, shortCode, QStringLiteral("py")} + rest;
    c.lookupColumns = QStringList{name, code, shortCode, QStringLiteral("py")};
    c.rowFields = QStringList{QStringLiteral("userId"), code, name, QStringLiteral("py"), shortCode} + rest;
    for (const QString& column : QStringList{code, name, QStringLiteral("py"), shortCode} + rest)
        c.writtenColumns.append({column});
    c.writeAudit = false;
    c.extraQueryFields = {{QStringLiteral("电话"), tel},
                          {QStringLiteral("传真"), fax},
                          {QStringLiteral("联系人"), QStringLiteral("linkman")},
                          {QStringLiteral("联系地址"), QStringLiteral("linkaddr")},
                          {QStringLiteral("备注"), QStringLiteral("remark")}};
    c.printTitle = caption;
    return c;
}

const QStringList kAuditFields{QStringLiteral("UserManage"), QStringLiteral("UserManageName"),
                               QStringLiteral("UserDate")};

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

CodeListConfig CheckStatusConfig() {
    CodeListConfig c =
        resultItemCodeList(QStringLiteral("Frm_ZdCheckStatus"), QStringLiteral("问询症状字典"),
                           QStringLiteral("med_dict_CheckStatus"), QStringLiteral("fz_ch_zdcheck_status"));
    // The inquiry page and the upload find a symptom by its code.
    c.uniqueCode = true;
    return c;
}

CodeListConfig HazardousConfig() {
    CodeListConfig c = resultItemCodeList(
        QStringLiteral("Frm_ZdCheck_Hazardous"), QStringLiteral("职业危害因素字典"),
        QStringLiteral("med_dict_Check_Hazardous"), QStringLiteral("fz_ch_zdcheck_hazardous"));
    // The inquiry page adds a hazard found by its code, the upload reads the hazard's external code by it.
    c.uniqueCode = true;
    return c;
}

CodeListConfig CheckValueConfig() {
    CodeListConfig c;
    c.windowName = QStringLiteral("Frm_ZdCheckValue");
    c.caption = QStringLiteral("检查结果值字典");
    c.menuItem = QStringLiteral("Med_ZdCheckValue");
    c.table = QStringLiteral("fz_ch_checktable_checkvalue");
    // The view adds the name of the user who saved last; neither engine writes through such a view, so the
    // list is written back to the table.
    c.listSource = QStringLiteral("fz_ch_view_checktable_checkvalue");
    c.keyColumn = QStringLiteral("SysId");
    c.keyGridKey = QStringLiteral("SysId");
    c.codeColumn = QStringLiteral("CheckValue_id");
    c.nameColumn = QStringLiteral("CheckValue_Caption");
    c.shortCodeColumn = QStringLiteral("custom_id");
    c.distinct = false;
    c.listColumns = {QStringLiteral("SysId"),
                     QStringLiteral("CheckValue_id"),
                     QStringLiteral("CheckValue_Caption"),
                     QStringLiteral("CreateDate"),
                     QStringLiteral("EditDate"),
                     QStringLiteral("Manage_Id"),
                     QStringLiteral("Manage_Name"),
                     QStringLiteral("Order_Id"),
                     QStringLiteral("log_out"),
                     QStringLiteral("CheckValue_Code"),
                     QStringLiteral("custom_id"),
                     QStringLiteral("py"),
                     QStringLiteral("wb")};
    c.orderColumns = {QStringLiteral("Order_Id"), QStringLiteral("CheckValue_id")};
    c.lookupColumns = {QStringLiteral("CheckValue_Caption"), QStringLiteral("CheckValue_id"),
                       QStringLiteral("custom_id"), QStringLiteral("py")};
    c.lookupOrder = {QStringLiteral("order_id"), QStringLiteral("CheckValue_id")};
    c.rowFields = {
        QStringLiteral("SysId"),     QStringLiteral("CheckValue_id"),   QStringLiteral("CheckValue_Caption"),
        QStringLiteral("py"),        QStringLiteral("CheckValue_Code"), QStringLiteral("order_id"),
        QStringLiteral("custom_id"), QStringLiteral("Manage_Id"),       QStringLiteral("Manage_Name"),
        QStringLiteral("EditDate")};
    c.writtenColumns = {{QStringLiteral("CheckValue_id")},
                        {QStringLiteral("CheckValue_Caption")},
                        {QStringLiteral("py")},
                        {QStringLiteral("order_id"), CodeListConfig::WrittenColumn::Number},
                        {QStringLiteral("custom_id"), CodeListConfig::WrittenColumn::Whole},
                        {QStringLiteral("CheckValue_Code"), CodeListConfig::WrittenColumn::Whole}};
    c.auditColumns = {QStringLiteral("Manage_Id"), QString(), QStringLiteral("EditDate")};
    c.editErrorPhrase = QStringLiteral("失败！");
    return c;
}

CodeListConfig ValueUnitConfig() {
    CodeListConfig c;
    c.windowName = QStringLiteral("Frm_ZdPagkUnit");
    c.caption = QStringLiteral("检查项目数值单位字典");
    c.menuItem = QStringLiteral("Med_ZdPagkUnit");
    c.table = QStringLiteral("fz_ch_valueUnit");
    c.codeColumn = QStringLiteral("A_id");
    c.nameColumn = QStringLiteral("A_name");
    c.listColumns = {
        QStringLiteral("UserId"),   QStringLiteral("A_id"),       QStringLiteral("A_name"),
        QStringLiteral("input_id"), QStringLiteral("py"),         QStringLiteral("wb"),
        QStringLiteral("UserDate"), QStringLiteral("UserManage"), QStringLiteral("UserManageName")};
    c.lookupColumns = {QStringLiteral("A_name"), QStringLiteral("A_id"), QStringLiteral("input_id"),
                       QStringLiteral("py")};
    c.rowFields = {QStringLiteral("userId"), QStringLiteral("A_id"), QStringLiteral("A_name"),
                   QStringLiteral("py")};
    c.writtenColumns = {{QStringLiteral("A_id")}, {QStringLiteral("A_name")}, {QStringLiteral("py")}};
    c.printTitle = QStringLiteral("包装单位字典");
    c.editErrorPhrase = QStringLiteral("失败！");
    return c;
}

CodeListConfig ItemTypeConfig() {
    CodeListConfig c = itemCodeList(QStringLiteral("Frm_ZdItemType"), QStringLiteral("检查类型字典设置"),
                                    QStringLiteral("med_dict_ItemType"), QStringLiteral("fz_pb_itemtype"),
                                    QStringLiteral("Item_type_id"), QStringLiteral("Item_type"));
    // Who saved each row last and when show beside code, name and pinyin.
    c.rowFields += kAuditFields;
    // Fee items name their check type by this code.
    c.uniqueCode = true;
    c.printTitle = QStringLiteral("检查类型字典设置");
    c.printSingleLine = false;
    return c;
}

CodeListConfig ItemSpConfig() {
    CodeListConfig c = itemCodeList(QStringLiteral("Frm_ZdItemSp"), QStringLiteral("检查申请字典"),
                                    QStringLiteral("med_dict_Itemsp"), QStringLiteral("fz_pb_itemsp"),
                                    QStringLiteral("Item_type_id"), QStringLiteral("Item_type"));
    // The amount is read with the list (the export and the print may name it) but never shown or written.
    c.listColumns << QStringLiteral("Item_money") << QStringLiteral("remark");
    c.rowFields << QStringLiteral("remark");
    c.rowFields += kAuditFields;
    c.writtenColumns.append({QStringLiteral("remark")});
    c.printTitle = QStringLiteral("检查申请字典");
    return c;
}

CodeListConfig ItemInfoConfig() {
    return itemCodeList(QStringLiteral("Frm_ZdItemInfo"), QStringLiteral("提示信息设置"),
                        QStringLiteral("med_dict_ZdItemInfo"), QStringLiteral("fz_pb_package"),
                        QStringLiteral("package_id"), QStringLiteral("package_name"));
}

CodeListConfig BalanceTypeConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdBalanceType"), QStringLiteral("客户结账方式字典设置"),
                                QStringLiteral("med_ZdBalanceType"), QStringLiteral("fz_pb_BalanceType"));
}

CodeListConfig ClientConfig() {
    CodeListConfig c;
    c.windowName = QStringLiteral("Frm_ZdClient");
    c.caption = QStringLiteral("客户单位字典");
    c.menuItem = QStringLiteral("med_dict_Client");
    c.table = QStringLiteral("fz_pb_client");
    c.codeColumn = QStringLiteral("factory_id");
    c.nameColumn = QStringLiteral("factory_name");
    c.distinct = false;
    c.ordered = false;
    c.listColumns = {QStringLiteral("UserId"),
                     QStringLiteral("factory_id"),
                     QStringLiteral("factory_name"),
                     QStringLiteral("input_id"),
                     QStringLiteral("py"),
                     QStringLiteral("factory_tel"),
                     QStringLiteral("factory_fax"),
                     QStringLiteral("linkman"),
                     QStringLiteral("linkaddr"),
                     QStringLiteral("remark"),
                     QStringLiteral("Corp_Bank"),
                     QStringLiteral("Corp_account"),
                     QStringLiteral("Text1"),
                     QStringLiteral("Text2"),
                     QStringLiteral("Text3"),
                     QStringLiteral("Number1"),
                     QStringLiteral("Number2"),
                     QStringLiteral("factory_MoveTel"),
                     QStringLiteral("UnitProperty"),
                     QStringLiteral("BalanceType"),
                     QStringLiteral("BagmanId"),
                     QStringLiteral("Bagman"),
                     QStringLiteral("UnitManNumber"),
                     QStringLiteral("UserDate"),
                     QStringLiteral("UserManage"),
                     QStringLiteral("UserManageName")};
    c.lookupColumns = {QStringLiteral("factory_name"), QStringLiteral("factory_id"),
                       QStringLiteral("input_id"), QStringLiteral("py")};
    c.extraQueryFields = {{QStringLiteral("电话"), QStringLiteral("factory_tel")},
                          {QStringLiteral("传真"), QStringLiteral("factory_fax")},
                          {QStringLiteral("联系人"), QStringLiteral("linkman")},
                          {QStringLiteral("联系地址"), QStringLiteral("linkaddr")},
                          {QStringLiteral("备注"), QStringLiteral("remark")}};
    c.rowFields = {
        QStringLiteral("userId"),       QStringLiteral("factory_id"),    QStringLiteral("factory_name"),
        QStringLiteral("py"),           QStringLiteral("input_id"),      QStringLiteral("factory_tel"),
        QStringLiteral("factory_fax"),  QStringLiteral("linkman"),       QStringLiteral("linkaddr"),
        QStringLiteral("remark"),       QStringLiteral("Corp_Bank"),     QStringLiteral("Corp_account"),
        QStringLiteral("Text1"),        QStringLiteral("Text2"),         QStringLiteral("Text3"),
        QStringLiteral("Number1"),      QStringLiteral("Number2"),       QStringLiteral("factory_MoveTel"),
        QStringLiteral("UnitProperty"), QStringLiteral("BalanceType"),   QStringLiteral("BagmanId"),
        QStringLiteral("Bagman"),       QStringLiteral("UnitManNumber"), QStringLiteral("UserDate"),
        QStringLiteral("UserManage"),   QStringLiteral("UserManageName")};
    using W = CodeListConfig::WrittenColumn;
    c.writtenColumns = {{QStringLiteral("factory_id")},
                        {QStringLiteral("factory_name")},
                        {QStringLiteral("py")},
                        {QStringLiteral("input_id")},
                        {QStringLiteral("factory_tel")},
                        {QStringLiteral("factory_fax")},
                        {QStringLiteral("linkman")},
                        {QStringLiteral("linkaddr")},
                        {QStringLiteral("remark")},
                        {QStringLiteral("Corp_Bank")},
                        {QStringLiteral("Corp_account")},
                        {QStringLiteral("Text1")},
                        {QStringLiteral("Text2")},
                        {QStringLiteral("Text3")},
                        {QStringLiteral("Number1"), W::NumberCut},
                        {QStringLiteral("Number2"), W::NumberCut},
                        {QStringLiteral("factory_MoveTel")},
                        {QStringLiteral("UnitProperty")},
                        {QStringLiteral("BalanceType")},
                        {QStringLiteral("BagmanId")},
                        {QStringLiteral("Bagman")},
                        {QStringLiteral("UnitManNumber"), W::NumberCut}};
    // Orders, archives and statistics name the client by its code.
    c.uniqueCode = true;
    c.printTitle = QStringLiteral("客户单位字典");
    return c;
}

CodeListConfig UnitPropertyConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdUnitProperty"), QStringLiteral("客户单位性质设置"),
                                QStringLiteral("med_UnitProperty"), QStringLiteral("fz_pb_UnitProperty"));
}

CodeListConfig FactoryConfig() {
    CodeListConfig c = partnerCodeList(QStringLiteral("Frm_ZdFactory"), QStringLiteral("生产厂家字典"),
                                       QStringLiteral("fz_pb_factory"), QStringLiteral("factory_id"),
                                       QStringLiteral("factory_name"), QStringLiteral("input_id"),
                                       QStringLiteral("factory_tel"), QStringLiteral("factory_fax"));
    // The name is typed into the builder's drop-down box, whose list the window never fills.
    c.queryFields = {{QStringLiteral("编码"), QStringLiteral("factory_id")},
                     {QStringLiteral("名称"), QStringLiteral("factory_name"), QStringLiteral("Combo"),
                      QStringLiteral("Cont_ComB"), QString()},
                     {QStringLiteral("数字码"), QStringLiteral("input_id")},
                     {QStringLiteral("拼音码"), QStringLiteral("PY")}};
    c.queryFields += c.extraQueryFields;
    c.extraQueryFields.clear();
    return c;
}

CodeListConfig SupplyConfig() {
    return partnerCodeList(QStringLiteral("Frm_ZdSupply"), QStringLiteral("供应商字典"),
                           QStringLiteral("fz_pb_supply"), QStringLiteral("supply_id"),
                           QStringLiteral("supply_name"), QStringLiteral("custom_id"),
                           QStringLiteral("supply_tel"), QStringLiteral("supply_fax"));
}

} // namespace dictionaries
