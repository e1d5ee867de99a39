#pragma once
// Numbers as the report and drawing files write them: at most 15 significant
// digits, no trailing zeros, no point for whole numbers, "." whatever the
// locale. Values below 0.00001 or with more than 15 integer digits use the
// exponent form ("1E-6", "1.5E20"). A float widened to double keeps its
// binary value: 1.7f gives "1.70000004768372".
#include <string>

namespace trevona {

std::string FloatText(double value);

}  // namespace trevona
