/*
 * Builds the SQL text and bound value for a department lookup list without running it: DISTINCT is
 * spliced into the text, while the sort pattern 1% travels as the parameter for LIKE.
 */
#include "services/LookupLists.h"

namespace services {

ListStatement ExaminationDepartments(bool distinct) {
    return {QStringLiteral("SELECT ") + (distinct ? QStringLiteral("DISTINCT ") : QString()) +
                QStringLiteral("office_name AS 名称, office_id AS 编码, input_id AS 简码, py AS 拼音码, wb, "
                               "office_sort_id, office_sort_name, if_use, UserDate, UserId, UserManage, "
                               "UserManageName FROM fz_pb_view_office_sort WHERE office_sort_id LIKE ? "
                               "ORDER BY office_sort_id, office_id"),
            {QStringLiteral("1%")}};
}

} // namespace services
