#pragma once

#include <QString>
#include <QVariantList>

namespace services {

// A lookup box's list: its statement and the values it binds.
struct ListStatement {
    QString sql;
    QVariantList params;
};

// The examination departments the department boxes list: the offices whose sort lies under "1", in sort
// and office order. distinct: each row once even where the view repeats it.
ListStatement ExaminationDepartments(bool distinct = true);

} // namespace services
