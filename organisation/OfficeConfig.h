#pragma once

#include "dictionaries/TreePanelConfig.h"

#include <QString>

namespace db {
class Connection;
}

namespace organisation {

// The person-list window over the departments: "科室管理", the departments of the areas under "1", edited
// in the grid and saved into fz_pb_office; a new department without a code takes the next number.
dictionaries::TreePanelConfig ManageOfficeConfig();

// The code of the next new department, inside the caller's transaction: "1" and the stepped counter
// fz_pb_Office_Max_Id in seven digits at least ("10000005").
QString NextOfficeCode(db::Connection& cn);

} // namespace organisation
