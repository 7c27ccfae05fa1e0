#pragma once

#include <QString>

namespace services {

// An amount in yuan in Chinese upper-case money words, as receipts and guide sheets print it:
// 1234.56 → "壹仟贰佰叁拾肆元伍角陆分", 10 → "壹拾元整", 0 → "零整", -5.5 → "负伍元伍角整". The amount is
// rounded to the cent; more than 12 integer digits (11 for a negative amount) give "金额数值过大".
QString numer_to(double ad_number);

} // namespace services
