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

} // namespace

CodeListConfig CheckTypeConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdCheckType"), QStringLiteral("体检类型设置"),
                                QStringLiteral("Med_CheckType"), QStringLiteral("fz_Pb_CheckType"));
}

CodeListConfig InvoiceTypeConfig() {
    return registrationCodeList(QStringLiteral("Frm_ZdInvoiceType"), QStringLiteral("体检收费类型设置"),
                                QStringLiteral("Med_InvoiceType"), QStringLiteral("fz_pb_InvoiceType"));
}

} // namespace dictionaries
