#pragma once
// A length past the longest the program takes, typed in each unit, and the
// words a person reads for it: one table for every place that takes a length.
#include "cabinet/Fraction.h"

namespace trevona::test {

struct TPastTheLongest {
  TUnitMode Mode;
  const char* Typed;
  const char* Says;
};

inline constexpr TPastTheLongest kPastTheLongest[] = {
    // The box opens on the longest, four digits: it takes four.
    {TUnitMode::Fractions, "3938",
     "\"3938\" is longer than 3937 inch, the longest length the program takes. Nothing was changed."},
    {TUnitMode::Decimals, "3937.01",
     "\"3937.01\" is longer than 3937.00 inch, the longest length the program takes. Nothing was changed."},
    {TUnitMode::Millimetres, "1e9",
     "\"1e9\" is longer than 100000 mm, the longest length the program takes. Nothing was changed."},
    {TUnitMode::Millimetres, "100001",
     "\"100001\" is longer than 100000 mm, the longest length the program takes. Nothing was changed."},
};

}  // namespace trevona::test
