#pragma once
// The cabinets the benchmarks time: the default face-frame template and the
// same template widened to a three-section cabinet with a bit of everything.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/CabinetRecord.h"

namespace trevona::bench {

inline TCabinetRecord Template() {
  TCabinetRecord r{};
  const auto path = std::filesystem::path(TREVONA_TEST_DATA) / "FFCab.dat";
  if (!ReadCabinetFile(path, r)) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    std::exit(1);
  }
  return r;
}

// The template widened to three sections: four drawers (two banked) in A;
// a partition area with three drawers over two glazed doors and two shelves
// in B; two drawers over a pull-out behind two doors, two doors and a shelf
// in C. The doors are the template's raised two-panel doors.
inline TCabinetRecord ThreeSections() {
  TCabinetRecord r = Template();
  r.dims[1] = 60;
  r.SectionCount = 3;
  for (int i = 12; i <= 53; ++i) r.Parts[i] = 1;  // drawer boxes and faces
  r.Parts[69] = 1;                                // raised drawer faces
  std::uint8_t* a = r.Sections[0];
  std::uint8_t* b = r.Sections[1];
  std::uint8_t* c = r.Sections[2];
  a[SectionByte::LowerDrawers] = 4;
  a[SectionByte::BankedDrawers] = 2;
  a[SectionByte::LowerDoors] = 0;
  b[SectionByte::Partition] = 1;
  b[SectionByte::UpperDrawers] = 3;
  b[SectionByte::LowerDoors] = 2;
  b[SectionByte::LowerShelves] = 2;
  c[SectionByte::LowerDrawers] = 3;
  c[SectionByte::PullOuts] = 1;
  c[SectionByte::LowerDoors] = 2;
  c[SectionByte::LowerShelves] = 1;
  c[SectionByte::PullOutDoors] = 2;
  r.Parts[43] = 0;  // no face on the pull-out C3
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;   // door panels
  r.Parts[7] = 0;                                             // glass in the lower doors of B
  for (int item = 61; item <= 63; ++item) r.Parts[item] = 1;  // partition rails
  return r;
}

}  // namespace trevona::bench
