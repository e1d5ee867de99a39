#pragma once
// Numbers as the report and drawing files write them: at most 15 significant
// digits, no trailing zeros, no point for whole numbers, "." whatever the
// locale. Values below 0.00001 or with more than 15 integer digits use the
// exponent form ("1E-6", "1.5E20"). A float widened to double keeps its
// binary value: 1.7f gives "1.70000004768372".
#include <string>

namespace trevona {

std::string FloatText(double value);

// A length as the model holds it. The scene keeps every size in a float
// and a part is read back from it, sometimes with a tenon or an offset
// added in double: a size is the decimal of fewest places that reads back
// to the same float (within half a float's step of the value), so 8.35 kept
// as 8.3500004 or worked out as 8.3499999 is 8.35, a millimetre size typed
// as 40.38574 stays 40.38574, a half millimetre typed (843.5 mm, 33.208595
// in.) stays as typed where its float is no shorter decimal's, and what is
// made of a person's own digits is never moved to a grid they did not type
// in. A size worked out a float step
// or two beside a short decimal is that decimal (16.3075 worked out as
// 16.307499). Whole sixty-fourths below 128 in. are their own shortest
// decimal and stay as they are, and so does a fine fraction such as 1/1024
// that its float writes in all its digits; what lies below 0.00001 and is
// no float keeps all its digits, and a length that is not 0 never becomes 0.
// Every writer and every unit's text of a length starts from this value, so
// a list says in any unit what its files say.
double SnappedLength(double value);
// FloatText of SnappedLength: how the cut list, its reports, the parts lists
// and the part drawings write a length.
std::string SnappedText(double value);
// The same value and text, by the names the part table's writers use.
inline double StoredValue(double value) { return SnappedLength(value); }
inline std::string StoredText(double value) { return SnappedText(value); }
// How near arithmetic on a cabinet's sizes lands to what it means: a float
// step of the sizes it is worked out of (some tens of inches, 32 to 64, so
// 2^-18 in.), or of `size` when that is larger. A length within it of a
// short decimal is that decimal; an opening or part within it of 0 is 0, to
// every check of room and to the rule that says whether a door or drawer is
// made.
inline constexpr double kLengthTolerance = 1.0 / (1 << 18);
double LengthTolerance(double size);
// The decimal a float widened to double was made from, for a value that is
// no length (a money amount); any other value stays as it is.
double FloatStoredValue(double value);

}  // namespace trevona
