#pragma once
// Numbers as the report and drawing files write them: at most 15 significant
// digits, no trailing zeros, no point for whole numbers, "." whatever the
// locale. Values below 0.00001 or with more than 15 integer digits use the
// exponent form ("1E-6", "1.5E20"). A float widened to double keeps its
// binary value: 1.7f gives "1.70000004768372".
#include <string>

namespace trevona {

std::string FloatText(double value);

// The value a length was stored as. The drawing keeps its sizes in floats,
// and a float widened to double carries the binary tail of its neighbour
// (22.622f is 22.6219997406006...): such a value gives back the decimal the
// float was made from, the shortest text that reads back to the same float
// (22.622). Any other value, and whole sixteenths and thirty-seconds (which a
// float holds exactly), stay as they are.
double StoredValue(double value);
// FloatText of StoredValue: how the cut list, its reports and the parts
// lists write a length.
std::string StoredText(double value);

}  // namespace trevona
