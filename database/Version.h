#pragma once

namespace database {

// The version of this build's databases (fz_pb_version_woorbook, module health_check), which is also the
// version of its client: a database is made with it, and a desk of this build writes it into a database of an
// earlier build once that is brought up to it, from when on a desk of an earlier build is refused at start.
// The shipped row (database/seed) says the same.
inline constexpr const char* kDatabaseVersion = "v20261217";

} // namespace database
