#pragma once

#include <QDate>

namespace shell {

// The day every window takes as today: ServerDate as a date, else the day of ServerNow() (the workstation's
// day before the first reading of the server clock).
QDate ServerDay();

} // namespace shell
