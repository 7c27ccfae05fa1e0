#pragma once

#include <QString>

namespace http {

// The percent-encoding of a statement in the request body: a character the code page 936 holds in two
// bytes passes unchanged (it travels as UTF-8), ASCII letters and digits pass, every other character becomes
// "%" and the two upper-case hex digits of its one-byte code ('?' for a character the code page lacks).
QString URLEncode(const QString& strURL);

// Backslash escapes of a text value placed in a statement for the external system: backslash doubled,
// carriage return as "\r\n", double quote and apostrophe both as backslash and double quote.
QString EscapeSqlText(const QString& text);

} // namespace http
