#include "dictionaries/CodeListConfig.h"

namespace dictionaries {

namespace {

// A member's names: its window, its caption, the main window's item that opens it, and its table.
CodeListConfig named(const QString& windowName, const QString& caption, const QString& menuItem,
                     const QString& table) {
    return {.windowName = windowName, .caption = caption, .menuItem = menuItem, .table = table};
}

// The plain code list: key, code, name, short codes and who saved each row last; the grid shows key, code,
// name and pinyin, and the save writes code, name and pinyin. The fee items' code lists, the packages and
// the value units are such lists.
CodeListConfig itemCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                            const QString& table, const QString& code, const QString& name) {
    CodeListConfig c = named(windowName, caption, menuItem, table);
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

// Check types, charge types and settlement modes are plain code lists of a_id and a_name.
CodeListConfig registrationCodeList(const QString& windowName, const QString& caption,
                                    const QString& menuItem, const QString& table) {
    return itemCodeList(windowName, caption, menuItem, table, QStringLiteral("a_id"),
                        QStringLiteral("a_name"));
}

// Sexes and marital statuses share their columns but for the key and the audit columns.
CodeListConfig examineeCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                                const QString& table, const QString& key, const QString& keyGridKey,
                                const QStringList& audit) {
    CodeListConfig c = named(windowName, caption, menuItem, table);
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

// The result code lists' columns, named per table.
struct ResultColumns {
    QString code = QStringLiteral("item_id");
    QString name = QStringLiteral("item_name");
    QString external = QStringLiteral("item_code");
    QString created = QStringLiteral("reg_date");
    QString edited = QStringLiteral("up_date");
    QString operId = QStringLiteral("up_oper_id");
    QString oper = QStringLiteral("up_oper");
};

// Symptoms, hazards and conclusion values share their columns; only the names differ. The list goes by the
// display order, the external code and the short code are stored as typed.
CodeListConfig resultItemCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                                  const QString& table, const ResultColumns& n = {}) {
    CodeListConfig c = named(windowName, caption, menuItem, table);
    c.keyColumn = QStringLiteral("SysId");
    c.keyGridKey = QStringLiteral("SysId");
    c.codeColumn = n.code;
    c.nameColumn = n.name;
    c.shortCodeColumn = QStringLiteral("custom_id");
    c.distinct = false;
    c.listColumns = QStringList{QStringLiteral("SysId"),
                                n.code,
                                n.name,
                                n.created,
                                n.edited,
                                n.operId,
                                n.oper,
                                QStringLiteral("Order_Id"),
                                QStringLiteral("log_out"),
                                n.external,
                                QStringLiteral("custom_id"),
                                QStringLiteral("py"),
                                QStringLiteral("wb")};
    c.orderColumns = {QStringLiteral("Order_Id"), n.code};
    c.lookupColumns = {n.name, n.code, QStringLiteral("custom_id"), QStringLiteral("py")};
    c.lookupOrder = {QStringLiteral("order_id"), n.code};
    c.rowFields = QStringList{QStringLiteral("SysId"),
                              n.code,
                              n.name,
                              QStringLiteral("py"),
                              n.external,
                              QStringLiteral("order_id"),
                              QStringLiteral("custom_id"),
                              n.operId,
                              n.oper,
                              n.edited};
    c.writtenColumns = {{n.code},
                        {n.name},
                        {QStringLiteral("py")},
                        {QStringLiteral("order_id"), CodeListConfig::WrittenColumn::Number},
                        {QStringLiteral("custom_id"), CodeListConfig::WrittenColumn::Whole},
                        {n.external, CodeListConfig::WrittenColumn::Whole}};
    c.auditColumns = {n.operId, n.oper, n.edited};
    c.editErrorPhrase = QStringLiteral("失败！");
    return c;
}

// Symptoms and hazards: the inquiry page adds one found by its code, and the upload reads a symptom or the
// external code of a hazard by it, so a code names one row.
CodeListConfig inquiryCodeList(const QString& windowName, const QString& caption, const QString& menuItem,
                               const QString& table) {
    CodeListConfig c = resultItemCodeList(windowName, caption, menuItem, table);
    c.uniqueCode = true;
    return c;
}

// The query fields of the organisations a centre deals with: telephone, fax, contact, address and remark.
QList<CodeListConfig::QueryField> contactQueryFields(const QString& tel, const QString& fax) {
    return {{QStringLiteral("电话"), tel},
            {QStringLiteral("传真"), fax},
            {QStringLiteral("联系人"), QStringLiteral("linkman")},
            {QStringLiteral("联系地址"), QStringLiteral("linkaddr")},
            {QStringLiteral("备注"), QStringLiteral("remark")}};
}

// Manufacturers and suppliers share their columns but for the code, name and short code and the
// telephone and fax; neither keeps who saved a row.
CodeListConfig partnerCodeList(const QString& windowName, const QString& caption, const QString& table,
                               const QString& code, const QString& name, const QString& shortCode,
                               const QString& tel, const QString& fax) {
    CodeListConfig c = named(windowName, caption, {}, table);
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
    c.extraQueryFields = contactQueryFields(tel, fax);
    c.printTitle = caption;
    return c;
}

const QStringList kAuditFields{QStringLiteral("UserManage"), QStringLiteral("UserManageName"),
                               QStringLiteral("UserDate")};

// The orders that name a row of a list in a column; sales returns share the orders' table and are not orders.
services::RowUse orders(const QString& column) {
    return {.table = QStringLiteral("fz_med_out"),
            .columns = {column},
            .what = QStringLiteral("体检单"),
            .unit = QStringLiteral("张"),
            .onlyColumn = QStringLiteral("InOut_Tag"),
            .onlyValue = 0,
            .record = true};
}

// The persons of the archive that name a row of a list in a column.
services::RowUse archives(const QString& column) {
    return {.table = QStringLiteral("fz_ao_info"),
            .columns = {column},
            .what = QStringLiteral("体检档案"),
            .unit = QStringLiteral("份"),
            .record = true,
            .kind = QStringLiteral("档案记录")};
}

// The persons of the archive, the orders and the examination items that name a sex or a marital status by
// its code.
QList<services::RowUse> examineeUses(const QString& column) {
    return {archives(column),
            orders(column),
            {.table = QStringLiteral("fz_ch_CheckItem"),
             .columns = {column},
             .what = QStringLiteral("检查项目")}};
}

// The examinations whose inquiry names a symptom or a hazard by its code. A row the inquiry removed (log_out
// 1) is kept but shown nowhere: it uses nothing.
services::RowUse inquiries(const QString& table) {
    return {.table = table,
            .columns = {QStringLiteral("item_id")},
            .what = QStringLiteral("体检问询记录"),
            .unit = QStringLiteral("份"),
            .countBy = QStringLiteral("out_id"),
            .onlyColumn = QStringLiteral("log_out"),
            .onlyValue = 0,
            .record = true};
}

} // namespace

CodeListConfig CheckTypeConfig() {
    CodeListConfig c =
        registrationCodeList(QStringLiteral("Frm_ZdCheckType"), QStringLiteral("体检类型设置"),
                             QStringLiteral("Med_CheckType"), QStringLiteral("fz_Pb_CheckType"));
    c.usedBy = {orders(QStringLiteral("recipe_type"))};
    return c;
}

CodeListConfig InvoiceTypeConfig() {
    CodeListConfig c =
        registrationCodeList(QStringLiteral("Frm_ZdInvoiceType"), QStringLiteral("体检收费类型设置"),
                             QStringLiteral("Med_InvoiceType"), QStringLiteral("fz_pb_InvoiceType"));
    c.usedBy = {{.table = QStringLiteral("fz_ao_invoice"),
                 .columns = {QStringLiteral("Invoice_type")},
                 .what = QStringLiteral("收费票据"),
                 .unit = QStringLiteral("张"),
                 .record = true,
                 .kind = QStringLiteral("收费记录")}};
    return c;
}

CodeListConfig CheckSexConfig() {
    CodeListConfig c = examineeCodeList(
        QStringLiteral("Frm_ZdCheckSex"), QStringLiteral("体检性别字典设置"), QStringLiteral("Med_CheckSex"),
        QStringLiteral("fz_Pb_CheckSex"), QStringLiteral("UserId"), QStringLiteral("userId"),
        {QStringLiteral("UserManage"), QStringLiteral("UserManageName"), QStringLiteral("UserDate")});
    c.usedBy = examineeUses(QStringLiteral("check_gender_id"));
    return c;
}

CodeListConfig MaritalConfig() {
    CodeListConfig c = examineeCodeList(
        QStringLiteral("Frm_ZdCheck_Marital"), QStringLiteral("字典婚姻状况设置"),
        QStringLiteral("Med_Check_Marital"), QStringLiteral("fz_pb_check_marital"), QStringLiteral("SysId"),
        QStringLiteral("SysId"),
        {QStringLiteral("Manage_id"), QStringLiteral("Manage_Name"), QStringLiteral("CreateDate")});
    c.usedBy = examineeUses(QStringLiteral("check_marital_id"));
    return c;
}

CodeListConfig ItemSpecConfig() {
    CodeListConfig c = itemCodeList(QStringLiteral("Frm_ZdItemSpec"), QStringLiteral("体检套餐字典"),
                                    QStringLiteral("med_dict_ItemSpec"), QStringLiteral("fz_pb_itemSpec"),
                                    QStringLiteral("Item_type_id"), QStringLiteral("Item_type"));
    c.listColumns << QStringLiteral("Item_money") << QStringLiteral("remark");
    c.rowFields << QStringLiteral("remark") << QStringLiteral("Item_money");
    c.rowFields += kAuditFields;
    c.writtenColumns.append({QStringLiteral("remark")});
    c.writtenColumns.append(
        {QStringLiteral("Item_money"), CodeListConfig::WrittenColumn::Amount, 4, QStringLiteral("套餐定价")});
    c.codeReferences = {
        {QStringLiteral("fz_pb_itemSpec_ledger"), QStringLiteral("Spec_id"), QStringLiteral("UserId")}};
    c.codeNoun = QStringLiteral("体检套餐");
    c.printTitle = QStringLiteral("体检套餐字典");
    return c;
}

CodeListConfig CheckStatusConfig() {
    CodeListConfig c =
        inquiryCodeList(QStringLiteral("Frm_ZdCheckStatus"), QStringLiteral("问询症状字典"),
                        QStringLiteral("med_dict_CheckStatus"), QStringLiteral("fz_ch_zdcheck_status"));
    c.usedBy = {inquiries(QStringLiteral("fz_ch_checktable_ask_status_ledger"))};
    return c;
}

CodeListConfig HazardousConfig() {
    CodeListConfig c = inquiryCodeList(
        QStringLiteral("Frm_ZdCheck_Hazardous"), QStringLiteral("职业危害因素字典"),
        QStringLiteral("med_dict_Check_Hazardous"), QStringLiteral("fz_ch_zdcheck_hazardous"));
    c.usedBy = {inquiries(QStringLiteral("fz_ch_checktable_ask_hazardous_ledger"))};
    return c;
}

CodeListConfig CheckValueConfig() {
    CodeListConfig c = resultItemCodeList(
        QStringLiteral("Frm_ZdCheckValue"), QStringLiteral("检查结果值字典"),
        QStringLiteral("Med_ZdCheckValue"), QStringLiteral("fz_ch_checktable_checkvalue"),
        {QStringLiteral("CheckValue_id"), QStringLiteral("CheckValue_Caption"),
         QStringLiteral("CheckValue_Code"), QStringLiteral("CreateDate"), QStringLiteral("EditDate"),
         QStringLiteral("Manage_Id"), QStringLiteral("Manage_Name")});
    // The view adds the name of the user who saved last; neither engine writes through such a view, so the
    // list is written back to the table.
    c.listSource = QStringLiteral("fz_ch_view_checktable_checkvalue");
    c.auditColumns = {QStringLiteral("Manage_Id"), QString(), QStringLiteral("EditDate")};
    // The examinations concluded with a value name it by its code.
    c.usedBy = {{.table = QStringLiteral("fz_ch_CheckTable"),
                 .columns = {QStringLiteral("CheckValue_id")},
                 .what = QStringLiteral("体检记录"),
                 .unit = QStringLiteral("份"),
                 .record = true}};
    return c;
}

CodeListConfig ValueUnitConfig() {
    CodeListConfig c = itemCodeList(QStringLiteral("Frm_ZdPagkUnit"), QStringLiteral("检查项目数值单位字典"),
                                    QStringLiteral("Med_ZdPagkUnit"), QStringLiteral("fz_ch_valueUnit"),
                                    QStringLiteral("A_id"), QStringLiteral("A_name"));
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
    c.usedBy = {{.table = QStringLiteral("fz_pb_itemmain"),
                 .columns = {QStringLiteral("item_type_id")},
                 .what = QStringLiteral("收费项目")}};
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
    const QString code = QStringLiteral("factory_id");
    const QString name = QStringLiteral("factory_name");
    CodeListConfig c = named(QStringLiteral("Frm_ZdClient"), QStringLiteral("客户单位字典"),
                             QStringLiteral("med_dict_Client"), QStringLiteral("fz_pb_client"));
    c.codeColumn = code;
    c.nameColumn = name;
    c.distinct = false;
    c.ordered = false;
    // What a client keeps after its code, name and short codes, listed, shown and written in this order; the
    // persons and the two free numbers are stored as numbers.
    const QStringList details{
        QStringLiteral("factory_tel"),     QStringLiteral("factory_fax"),  QStringLiteral("linkman"),
        QStringLiteral("linkaddr"),        QStringLiteral("remark"),       QStringLiteral("Corp_Bank"),
        QStringLiteral("Corp_account"),    QStringLiteral("Text1"),        QStringLiteral("Text2"),
        QStringLiteral("Text3"),           QStringLiteral("Number1"),      QStringLiteral("Number2"),
        QStringLiteral("factory_MoveTel"), QStringLiteral("UnitProperty"), QStringLiteral("BalanceType"),
        QStringLiteral("BagmanId"),        QStringLiteral("Bagman"),       QStringLiteral("UnitManNumber")};
    const QStringList numbers{QStringLiteral("Number1"), QStringLiteral("Number2"),
                              QStringLiteral("UnitManNumber")};
    const QStringList audit{QStringLiteral("UserDate"), QStringLiteral("UserManage"),
                            QStringLiteral("UserManageName")};
    const QString shortCode = QStringLiteral("input_id");
    const QString pinyin = QStringLiteral("py");
    c.listColumns = QStringList{QStringLiteral("UserId"), code, name, shortCode, pinyin} + details + audit;
    c.lookupColumns = {name, code, shortCode, pinyin};
    c.extraQueryFields = contactQueryFields(QStringLiteral("factory_tel"), QStringLiteral("factory_fax"));
    c.rowFields = QStringList{QStringLiteral("userId"), code, name, pinyin, shortCode} + details + audit;
    using W = CodeListConfig::WrittenColumn;
    for (const QString& column : QStringList{code, name, pinyin, shortCode} + details)
        c.writtenColumns.append({column, numbers.contains(column) ? W::NumberCut : W::CutText});
    // Orders, archives and statistics name the client by its code.
    c.uniqueCode = true;
    services::RowUse returns = orders(QStringLiteral("Client_id"));
    returns.what = QStringLiteral("销售退货单");
    returns.onlyValue = 1;
    returns.kind = QStringLiteral("退货记录");
    c.usedBy = {archives(QStringLiteral("Client_id")), orders(QStringLiteral("Client_id")), returns};
    // The salesman a client names is a use of the staff row, held like any other pick.
    c.namedColumns = {{QStringLiteral("BagmanId"), &services::listed::Salesman(), QStringLiteral("Bagman")}};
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
