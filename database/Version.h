#pragma once

namespace database {

// The version of this build's databases (fz_pb_version_woorbook, module health_check), which is also the
// version of its client: a database is made with it, and a desk of this build writes it into a database of an
// earlier build once that is brought up to it, from when on a desk of an earlier build is refused at start.
// The shipped row (database/seed) says the same. Each build steps it (yyyymmdd of the build, after the build
// before's, which then goes into EarlierVersions), so that a desk of the build before is refused once a desk
// of this one has brought the database up.
inline constexpr const char* kDatabaseVersion = "v20261218";

} // namespace database
