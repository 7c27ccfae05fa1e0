/*
 * Holds the fixed table that ties a lookup box, by name, to its query, column widths, text limit
 * and handler variants, and builds the discount list in memory. A caller takes an entry from Lists
 * or Find and passes it to Open with a connection; Discounts needs neither.
 */
#include "registration/RegistrationLists.h"

namespace registration {

namespace {

using L = services::LookupCombo;

} // namespace

const QList<RegistrationList>& RegistrationLists::Lists() {
    // Built on the first call and constant afterwards, so references and pointers into it stay
    // valid for later callers. The first two result columns are 名称 and 编码 in each query, but 拼音码
    // and 简码 swap places between queries, so tell those two apart by name, not by position. Widths
    // go by position: reorder a select and its widths together.
    static const QList<RegistrationList> lists{
        {QStringLiteral("TGH_Yxsdw"),
         QStringLiteral(
             "select factory_name as 名称,factory_id as 编码,input_id as 简码 ,py as  拼音码  from "
             "fz_pb_CLIENT"),
         QStringLiteral("3500;800;800;1400;"),
         0,
         false,
         {L::Change::FilteringWithReset, L::GotFocus::Requery, L::LostFocus::SearchCodeByChosen}},
        {QStringLiteral("Txtitem_spec"),
         QStringLiteral("select Item_type as 名称,Item_type_id as 编码,py as  拼音码  ,input_id as 简码 from "
                        "fz_pb_itemSpec ORDER BY Item_type_id"),
         QStringLiteral("1800;600;1200;"),
         50,
         false,
         {L::Change::Filtering, L::GotFocus::Plain, L::LostFocus::Code}},
        {QStringLiteral("Txt_CheckType"),
         QStringLiteral("SELECT  a_name as 名称, a_id as 编码, input_id as 简码, py as  拼音码  From "
                        "fz_Pb_CheckType "),
         QStringLiteral("2000;600;500;1400;"),
         12,
         false,
         {L::Change::Filtering, L::GotFocus::Plain, L::LostFocus::Code}},
        {QStringLiteral("Txt_CheckSex"),
         QStringLiteral("SELECT  a_name as 名称, a_id as 编码, py as  拼音码, input_id as 简码  From "
                        "fz_Pb_CheckSex "),
         QStringLiteral("1000;500;500;"),
         12,
         true,
         {L::Change::Filtering, L::GotFocus::Plain, L::LostFocus::CloseOnly}},
        {QStringLiteral("Txt_Deliveryman"),
         QStringLiteral("SELECT  dr_name as 名称, dr_id as 编码, py as  拼音码, input_id as 简码    From "
                        "fz_wo_view_zdworkman_sort "),
         QStringLiteral("3500;800;800;1400;"),
         12,
         false,
         {L::Change::Filtering, L::GotFocus::Plain, L::LostFocus::Code}},
        {QStringLiteral("Cmb_check_maritalA"),
         QStringLiteral("select a_name as 名称,A_id as 编码,py as  拼音码  ,input_id as 简码 from "
                        "fz_pb_check_marital ORDER BY A_id"),
         QStringLiteral("2000;600;500;"),
         10,
         true,
         {L::Change::None, L::GotFocus::Plain, L::LostFocus::CloseOnly}},
    };
    return lists;
}

const RegistrationList* RegistrationLists::Find(const QString& box) {
    // Exact, case-sensitive match on the box's name; the pointer returned points into the static
    // table and must not be deleted.
    for (const RegistrationList& l : Lists())
        if (l.box == box) return &l;
    return nullptr;
}

std::unique_ptr<db::Recordset> RegistrationLists::Open(db::Connection& cn, const RegistrationList& list) {
    return db::Recordset::Opened(cn, list.sql);
}

std::unique_ptr<db::Recordset> RegistrationLists::Discounts() {
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory({{QStringLiteral("zk"), QMetaType::QString, 3}});
    // Counts down from 100 to 20 inclusive, which gives 17 rows; the longest text, "100", just
    // fills the field's width of 3.
    for (int zk = 100; zk >= 20; zk -= 5)
        rs->AppendRow({QString::number(zk)});
    // Puts the cursor back on "100", so a reader starts at the first row.
    rs->MoveFirst();
    return rs;
}

} // namespace registration
