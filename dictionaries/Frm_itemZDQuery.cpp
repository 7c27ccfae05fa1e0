/*
 * Supplies one shared picker window for fee items. The configuration puts the class tree, the text
 * search columns and the result columns into one value, and the window is built from it on the
 * first load. Later loads return the same window for as long as it exists, and callers that must
 * not create one can ask for the loaded one instead.
 */
#include "dictionaries/Frm_itemZDQuery.h"

#include "shell/WindowManager.h"

#include <QPointer>

namespace dictionaries {

using services::PickerConfig;
using services::PickerWindow;

namespace {
QPointer<PickerWindow>& instance() {
    // A guarded pointer turns null by itself when the window is destroyed, so the next load builds
    // a new picker instead of returning a dangling address.
    static QPointer<PickerWindow> p;
    return p;
}
} // namespace

PickerConfig Frm_itemZDQuery::Config() {
    PickerConfig c;
    c.windowName = QStringLiteral("Frm_itemZDQuery");
    c.captionSuffix = QStringLiteral("项目字典查询");
    c.layoutForm = QStringLiteral("Frm_itemZDQuery");
    c.treeCaption = QStringLiteral("分类信息(F4)");
    // The tree takes classes whose code starts with 1: class 102 is listed, class 201 is not.
    c.treeSql = QStringLiteral(
        "SELECT DISTINCT class_id AS item_id, class_name AS ITEM_NAME, class_top_id AS item_type, "
        "py, wb FROM fz_pb_itemclass WHERE substr(class_id, 1, 1) = '1' "
        "ORDER BY class_id, class_top_id");
    c.classField = QStringLiteral("class_id");
    c.textFields = {QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("custom_id"),
                    QStringLiteral("py")};
    c.columns = {{QStringLiteral("class_ID"), QStringLiteral("class_id")},
                 {QStringLiteral("class_name"), QStringLiteral("class_name")},
                 {QStringLiteral("Item_Id"), QStringLiteral("item_id")},
                 {QStringLiteral("Item_Name"), QStringLiteral("item_name")},
                 {QStringLiteral("custom_id"), QStringLiteral("custom_id")},
                 {QStringLiteral("py"), QStringLiteral("py")},
                 {QStringLiteral("item_spec"), QStringLiteral("item_spec")},
                 {QStringLiteral("Item_Type"), QStringLiteral("item_type")},
                 {QStringLiteral("retail_unit"), QStringLiteral("retail_unit")},
                 {QStringLiteral("buy_price"), QStringLiteral("buy_price")},
                 {QStringLiteral("trade_price"), QStringLiteral("trade_price")},
                 {QStringLiteral("retail_price"), QStringLiteral("retail_price")},
                 {QStringLiteral("retail_base"), QStringLiteral("retail_base")},
                 {QStringLiteral("small_unit"), QStringLiteral("small_unit")}};
    // The key names a column by its heading in the list above, so the two spellings have to stay
    // alike.
    c.pickKey = QStringLiteral("Item_Id");
    return c;
}

PickerWindow* Frm_itemZDQuery::Load() {
    QPointer<PickerWindow>& p = instance();
    if (!p) {
        p = new PickerWindow(Config());
        shell::WindowManager::Instance().RegisterPopup(p);
    }
    return p;
}

// Gives null before the first load and again after the window is destroyed, so callers have to
// test the result.
PickerWindow* Frm_itemZDQuery::Loaded() {
    return instance();
}

} // namespace dictionaries
