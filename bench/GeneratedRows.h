#pragma once

#include <QString>

namespace bench {

// Numbers 1 … n as the rows of "n(i)", for generating a benchmark's rows inside the server; n is the
// statement's first parameter.
inline const QString kNumbers =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");

} // namespace bench
