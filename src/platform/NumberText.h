#pragma once
// Numbers as the report and drawing files write them: at most 15 significant
// digits, no trailing zeros, no point for whole numbers, "." whatever the
// locale. Values below 0.00001 or with more than 15 integer digits use the
// exponent form ("1E-6", "1.5E20"). A float widened to double keeps its
// binary value: 1.7f gives "1.70000004768372".
#include <string>

namespace trevona {

std::string FloatText(double value);

// A length as the single-precision arithmetic of the drawing meant it. The
// drawing keeps its sizes in floats and works a part out from the cabinet's
// own sizes, so a size lands a hair beside the length it means (8.35 as
// 8.3499999, 12.05 as 12.049999, 10 7/8 as 10.874999). A value within that
// error (1e-7 of the size or of 64 in., whichever is more) of a decimal of at
// most four places is that decimal, the fewest places first; else one within
// it of a whole 1/1024 of an inch is that fraction; else one within a float
// step of a five-place decimal (thirty-seconds, millimetres) is that decimal.
// Whole 1/1024ths below 100000 and any other value stay as they are (a true
// 14 3/16 stays 14.1875, which two decimals still cut to 14.18), and a length
// that is not 0 never becomes 0.
// `inchesPerUnit` gives the unit `value` is in (0.03937 for millimetres).
// Every writer of a length snaps it so, so one length is cut, rounded and
// written one way.
double SnappedLength(double value, double inchesPerUnit = 1);
// The value a length was stored as: SnappedLength, and for a float widened to
// double that is not snapped, the decimal the float was made from, the
// shortest text that reads back to the same float (3.3333333).
double StoredValue(double value);
// FloatText of StoredValue: how the cut list, its reports, the parts lists
// and the part drawings write a length.
std::string StoredText(double value);
// FloatText of SnappedLength: how the part drawings write their points, in
// all the digits of what is not snapped.
std::string SnappedText(double value);
// StoredValue of a value that is no length (a money amount): only a float
// widened to double gives back the decimal it was made from.
double FloatStoredValue(double value);

}  // namespace trevona
