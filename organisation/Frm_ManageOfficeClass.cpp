/*
 * Describes the area tree editor as settings for the general class editor and opens it modally.
 * The settings name the area table's columns, the tests that can refuse a delete and the window's
 * fixed size. The tests run later, on the connection and area code handed to them, and look into
 * the tree itself and into the department and user tables. OpenAreaEditor positions a new editor
 * on an area code and returns after it closes.
 */
#include "organisation/Frm_ManageOfficeClass.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <QSqlQuery>
#include <memory>

namespace organisation {

namespace {

// Whether a row of table names the code in column.
bool named(db::Connection& cn, const char* table, const char* column, const QString& code) {
    // Table and column names cannot be bound as parameters, so they pass the identifier check
    // before they go into the text; the code itself is bound.
    const QString c = db::Dialect::checkedIdentifier(QLatin1String(column));
    const QString t = db::Dialect::checkedIdentifier(QLatin1String(table));
    QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(c, t), {code});
    // One row is enough: the result tells whether the code is used, not how often.
    return q.next();
}

} // namespace

dictionaries::ClassEditorConfig ManageOfficeClassConfig() {
    using dictionaries::ClassTree;
    dictionaries::ClassEditorConfig c;
    c.windowName = QStringLiteral("Frm_ManageOfficeClass");
    c.schema = dictionaries::AreaSchema();
    c.caption = QStringLiteral("区域管理");
    c.captionAfterManageName = false;
    c.treeCaption = QStringLiteral("区域类(F4)");
    // The aliases give the area columns the general names, for example office_sort_id read as
    // item_id. office_sort_name is read twice, once as item_name and once under its own name.
    c.listSql = QStringLiteral(
        "SELECT UserId, office_sort_id AS item_id, office_sort_name AS item_name, office_sort_name, "
        "office_sort_top_id AS item_type, py, wb, remark AS class_memo, MaxNo AS class_MaxNo "
        "FROM fz_pb_office_sort");
    c.listOrder = QStringLiteral("office_sort_top_id, office_sort_id");
    // Shared by the two lambdas below, which hold copies of the pointer: the tree helper lives as
    // long as the settings or any copy of them. It takes c.schema, so the schema must be set
    // before.
    const auto tree = std::make_shared<ClassTree>(c.schema);
    const QString hint = QStringLiteral("提示");
    c.deleteRefusals = {
        {[tree](db::Connection& cn, const QString& code) { return tree->TopOrMissing(cn, code); },
         QStringLiteral("不能将此类删除!\n\r永远需要此类存在!"), ui::Icon::Warning},
        {[tree](db::Connection& cn, const QString& code) { return tree->HasChildren(cn, code); },
         QStringLiteral("您不能将此类删除!\n\r它有子类存在！")},
        {[](db::Connection&, const QString& code) { return code == u"101"; },
         QStringLiteral("由于此类为系统定义类.\n\r需要此类存在！"), ui::Icon::Warning, hint},
        {[](db::Connection& cn, const QString& code) {
             return named(cn, "fz_pb_office", "office_sort_id", code);
         },
         QStringLiteral("由于此类别已被科室管理应用！不能删除"), ui::Icon::Information, hint},
        {[](db::Connection& cn, const QString& code) { return named(cn, "fz_pb_dr", "dr_sort_id", code); },
         QStringLiteral("由于此类别已被用户管理应用！不能删除"), ui::Icon::Information, hint},
    };
    // The item classes name an area too (the package lines find fee items by it).
    c.filedBy = {{.table = QStringLiteral("fz_pb_itemclass"),
                  .columns = {QStringLiteral("class_sort_id")},
                  .what = QStringLiteral("项目类别")}};
    c.filedTitle = hint;
    // Only that area: the tests above leave nothing below it.
    c.deleteSubtree = false;
    c.deleteAsksOkCancel = true;
    c.innerHeight = 6795;
    c.fixedSize = true;
    // The content fills the window, which keeps its size.
    c.floorWidth = c.innerWidth;
    // Copies the height assigned above, 6795, so it has to follow that assignment.
    c.floorHeight = c.innerHeight;
    c.clickFillsPy = true;
    c.pyFollowsNames = true;
    c.memoLength = 50;
    c.exitToolTip = QStringLiteral("系统退出，退出后将不能接收数据");
    return c;
}

Frm_ManageOfficeClass::Frm_ManageOfficeClass(QWidget* parent)
    : Frm_ItemClass(ManageOfficeClassConfig(), parent) {}

// The editor is a local without a parent; exec() blocks until it closes, so the area must be
// chosen before that call.
void OpenAreaEditor(QWidget* caller, const QString& areaCode) {
    Q_UNUSED(caller);
    // Built afresh for every opening: no state survives a close.
    Frm_ManageOfficeClass editor;
    editor.ItemClassShow(areaCode);
    editor.exec();
}

} // namespace organisation
