#pragma once
// The cabinets the benchmarks time and the output tests check: the default
// face-frame template and the same template widened to a three-section
// cabinet with a bit of everything.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "cabinet/CabinetRecord.h"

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

// One byte of a section block: the section (0 is A), which byte
// (SectionByte), and its value.
struct TSectionSetting {
  int Section, Byte, Value;
};

// Sets the listed bytes of the cabinet's section blocks.
inline void SetSections(TCabinetRecord& r, std::initializer_list<TSectionSetting> settings) {
  for (const TSectionSetting& s : settings) r.Sections[s.Section][s.Byte] = static_cast<std::uint8_t>(s.Value);
}

// The template widened to three sections: four drawers (two banked) in A;
// a partition area with three drawers over two glazed doors and two shelves
// in B; two drawers over a pull-out behind two doors, two doors and a shelf
// in C. The doors are the template's raised two-panel doors.
inline TCabinetRecord ThreeSections() {
  TCabinetRecord r = Template();
  r.dims[Dim::CabinetWidth] = 60;
  r.SectionCount = 3;
  for (int i = 12; i <= 53; ++i) r.Parts[i] = 1;  // drawer boxes and faces
  r.Parts[PartsItem::RaisedDrawerFace] = 1;  // raised drawer faces
  using namespace SectionByte;
  SetSections(r, {{0, LowerDrawers, 4}, {0, BankedDrawers, 2}, {0, LowerDoors, 0},
                  {1, Partition, 1}, {1, UpperDrawers, 3}, {1, LowerDoors, 2}, {1, LowerShelves, 2},
                  {2, LowerDrawers, 3}, {2, PullOuts, 1}, {2, LowerDoors, 2}, {2, LowerShelves, 1},
                  {2, PullOutDoors, 2}});
  r.Parts[PartsItem::DrawerFaceC3] = 0;  // no face on the pull-out C3
  for (int item = 6; item <= 11; ++item) r.Parts[item] = 1;   // door panels
  r.Parts[PartsItem::DoorPanelsB] = 0;  // glass in the lower doors of B
  for (int item = 61; item <= 63; ++item) r.Parts[item] = 1;  // partition rails
  return r;
}

// The three-section cabinet, two drawers over a shelf in A, with its
// joinery on: a top, dadoed shelves (not
// adjustable), partitions, dividers, drawer dividers, top, bottom, back and
// carcass rail, rabbeted nailers, toekick and drawer boxes, a half-rabbeted
// back, raised sides and scribes on both sides and the back.
inline TCabinetRecord ThreeSectionsMilled() {
  TCabinetRecord r = ThreeSections();
  r.FileName.Set("Three Section.k3D");
  // Two drawers in A leave room below them for A's shelf.
  r.Sections[0][SectionByte::LowerDrawers] = 2;
  r.Sections[0][SectionByte::BankedDrawers] = 0;
  const auto set = [](auto& bytes, const auto& names, std::string_view name, bool on = true) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
      std::fprintf(stderr, "no item %.*s\n", static_cast<int>(name.size()), name.data());
      std::exit(1);
    }
    bytes[it - names.begin()] = on ? 1 : 0;
  };
  for (std::string_view name :
       {"Dado Back", "Dado Carcass Rail", "Dado Dividers", "Dado Drawer Dividers", "Dado Partitions", "Dado Shelves",
        "Dado Top", "Dado/Rabbet Bottom", "Rabbet Back Half", "Rabbet Nailers", "Rabbet Toekick Left",
        "Rabbet Toekick Right", "Rabbet Drawer Front/Back", "Rabbet/Dado Face", "Scribe Left", "Scribe Right",
        "Scribe Back"})
    set(r.Milling, kMillingItemNames, name);
  set(r.Milling, kMillingItemNames, "Shelves Adjustable", false);  // pins take no dados
  for (std::string_view name : {"Cabinet Top", "Raised Cabinet Left Side", "Raised Cabinet Right Side", "Raised Door"})
    set(r.Parts, kPartsItemNames, name);
  return r;
}

// The three-section cabinet without its doors over C's pull-out: those are
// too low for their two panels and the mid rail between, and the panels are
// left out. Every part of this one has a size, so a project of it passes
// its size check.
inline TCabinetRecord ThreeSectionsWhole() {
  TCabinetRecord r = ThreeSections();
  r.Sections[2][SectionByte::PullOutDoors] = 0;
  return r;
}

}  // namespace trevona::bench
