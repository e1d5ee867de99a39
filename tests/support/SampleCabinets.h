#pragma once
// The sample cabinets the tests and benchmarks build: the templates of the
// default data folder, the face-frame template widened to a three-section
// cabinet with a bit of everything, and two hand-set 36 in. face-frame base
// cabinets whose parts the model tests work out by hand.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "cabinet/RecordIndex.h"

namespace trevona::test {

// A cabinet file of the default data folder. A file that cannot be read
// throws: the test (or benchmark) fails there with the reason, rather than
// going on with an empty cabinet.
inline TCabinetRecord DataFolderCabinet(std::string_view file) {
  TCabinetRecord r{};
  const auto path = std::filesystem::path(TREVONA_TEST_DATA) / file;
  if (const FileResult read = ReadCabinetFile(path, r); !read)
    throw std::runtime_error("sample cabinet " + path.string() + ": " + read.Error);
  return r;
}

// The default face-frame base cabinet, 34 1/2 in. high, 24 in. deep.
inline TCabinetRecord FaceFrameTemplate() { return DataFolderCabinet("FFCab.dat"); }
// Its frameless twin.
inline TCabinetRecord FramelessTemplate() { return DataFolderCabinet("FLCab.dat"); }

// One value of the record: which one (its named index) and the value.
struct TRecordValue {
  int Index;
  double Value;
};

inline void SetDims(TCabinetRecord& r, std::initializer_list<TRecordValue> values) {
  for (const TRecordValue& v : values) r.dims[v.Index] = v.Value;
}
inline void SetThicknesses(TCabinetRecord& r, std::initializer_list<TRecordValue> values) {
  for (const TRecordValue& v : values) r.thk[v.Index] = v.Value;
}

// Switches the items from `first` to `last` (named indexes of one list) on.
inline void SwitchOn(std::uint8_t* items, int first, int last) { std::fill(items + first, items + last + 1, 1); }

// One byte of a section block: the section (0 is A), which byte
// (SectionByte), and its value.
struct TSectionSetting {
  int Section, Byte, Value;
};

// Sets the listed bytes of the cabinet's section blocks.
inline void SetSections(TCabinetRecord& r, std::initializer_list<TSectionSetting> settings) {
  for (const TSectionSetting& s : settings) r.Sections[s.Section][s.Byte] = static_cast<std::uint8_t>(s.Value);
}

// The item of a list named `name` switched on or off; an unknown name
// throws, as a misspelt item would otherwise leave the cabinet as it was.
template <class Bytes, class Names>
void SwitchNamed(Bytes& bytes, const Names& names, std::string_view name, bool on = true) {
  const auto it = std::find(std::begin(names), std::end(names), name);
  if (it == std::end(names)) throw std::runtime_error("sample cabinet: no item " + std::string(name));
  bytes[it - std::begin(names)] = on ? 1 : 0;
}

// The face-frame template widened to three sections: four drawers (two banked) in A;
// a partition area with three drawers over two glazed doors and two shelves
// in B; two drawers over a pull-out behind two doors, two doors and a shelf
// in C. The doors are the template's raised two-panel doors.
inline TCabinetRecord ThreeSections() {
  TCabinetRecord r = FaceFrameTemplate();
  r.dims[Dim::CabinetWidth] = 60;
  r.SectionCount = 3;
  SwitchOn(r.Parts, PartsItem::DrawerBoxA1, PartsItem::DrawerFacePC3);  // drawer boxes and faces
  r.Parts[PartsItem::RaisedDrawerFace] = 1;  // raised drawer faces
  using namespace SectionByte;
  SetSections(r, {{0, LowerDrawers, 4}, {0, BankedDrawers, 2}, {0, LowerDoors, 0},
                  {1, Partition, 1}, {1, UpperDrawers, 3}, {1, LowerDoors, 2}, {1, LowerShelves, 2},
                  {2, LowerDrawers, 3}, {2, PullOuts, 1}, {2, LowerDoors, 2}, {2, LowerShelves, 1},
                  {2, PullOutDoors, 2}});
  r.Parts[PartsItem::DrawerFaceC3] = 0;  // no face on the pull-out C3
  SwitchOn(r.Parts, PartsItem::DoorPanelsA, PartsItem::DoorPanelsPC);  // door panels
  r.Parts[PartsItem::DoorPanelsB] = 0;  // glass in the lower doors of B
  SwitchOn(r.Parts, PartsItem::PartitionsRailA, PartsItem::PartitionsRailC);  // partition rails
  return r;
}

// The face-frame template made the preset sink base at `width`: three
// sections, B a fixed 32 in. opening with a drawer over two doors, A and C a
// drawer over a door and a shelf each.
inline TCabinetRecord SinkBase(double width) {
  TCabinetRecord r = FaceFrameTemplate();
  r.dims[Dim::CabinetWidth] = width;
  r.dims[Dim::OpeningSectionB] = 32;
  r.SectionCount = 3;
  using namespace SectionByte;
  SetSections(r, {{0, LowerShelves, 1}, {0, LowerDrawers, 1}, {0, LowerDoors, 1},
                  {1, LowerDrawers, 1}, {1, LowerDoors, 2}, {1, WidthFixed, 1},
                  {2, LowerShelves, 1}, {2, LowerDrawers, 1}, {2, LowerDoors, 1}});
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
  for (std::string_view name :
       {"Dado Back", "Dado Carcass Rail", "Dado Dividers", "Dado Drawer Dividers", "Dado Partitions", "Dado Shelves",
        "Dado Top", "Dado/Rabbet Bottom", "Rabbet Back Half", "Rabbet Nailers", "Rabbet Toekick Left",
        "Rabbet Toekick Right", "Rabbet Drawer Front/Back", "Rabbet/Dado Face", "Scribe Left", "Scribe Right",
        "Scribe Back"})
    SwitchNamed(r.Milling, kMillingItemNames, name);
  SwitchNamed(r.Milling, kMillingItemNames, "Shelves Adjustable", false);  // pins take no dados
  for (std::string_view name : {"Cabinet Top", "Raised Cabinet Left Side", "Raised Cabinet Right Side", "Raised Door"})
    SwitchNamed(r.Parts, kPartsItemNames, name);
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

// What the two hand-set cabinets below share: a one-section face-frame base
// cabinet, 34 1/2 in. high, 36 in. wide, 24 in. deep, on a 4 1/2 in. kick
// set back 3 in., with a top and a toekick; a 1 1/2 in. right stile, top
// rail and partition rail.
inline void HandSetBase(TCabinetRecord& r) {
  SetDims(r, {{Dim::CabinetHeight, 34.5}, {Dim::CabinetWidth, 36.0}, {Dim::CabinetDepth, 24.0},
              {Dim::ToekickHeight, 4.5}, {Dim::ToekickDepth, 3.0}, {Dim::BlindCornerDepth, 24.0},
              {Dim::StileFaceRightWidth, 1.5}, {Dim::RailFaceTopWidth, 1.5}, {Dim::RailPartitionWidth, 1.5}});
  r.SectionCount = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[PartsItem::CabinetTop] = 1;
  r.Parts[PartsItem::Toekick] = 1;
}

// The hand-set base cabinet with equal stiles, rails, sides and back rails,
// so the box is symmetric unless a test makes it otherwise; every value it
// does not name is 0. For the carcass and base tests.
inline TCabinetRecord SymmetricBaseCabinet() {
  TCabinetRecord r{};
  HandSetBase(r);
  SetDims(r, {{Dim::StileFaceLeftWidth, 1.5},     {Dim::RailFaceBottomWidth, 1.5},  {Dim::MullionWidth, 1.5},
              {Dim::NailerWidth, 3.5},            {Dim::RailCarcassWidth, 3.5},     {Dim::OffsetTopCarcass, 0.25},
              {Dim::OverlayTopLength, 1.0},       {Dim::OverlayTopWidth, 0.5},      {Dim::ScribeLeft, 0.5},
              {Dim::StileSideRearWidth, 2.5},     {Dim::StileSideFrontWidth, 2.5},  {Dim::RailSideTopWidth, 2.5},
              {Dim::RailSideBottomWidth, 2.5},    {Dim::StileBackLeftWidth, 2.5},   {Dim::StileBackRightWidth, 2.5},
              {Dim::RailBackTopWidth, 2.5},       {Dim::RailBackBottomWidth, 2.5},  {Dim::RabbetDadoBack, 0.375},
              {Dim::InsetBackCabinet, 0.5},       {Dim::ScribeRight, 0.5},          {Dim::ScribeBack, 0.5}});
  SetThicknesses(r, {{Category::CabinetTop, 0.75},         {Category::CabinetBottom, 0.5},
                     {Category::CabinetSideLeft, 0.75},    {Category::CabinetSideRight, 0.75},
                     {Category::CabinetBack, 0.25},        {Category::CabinetNailers, 0.5},
                     {Category::CabinetToekick, 0.5},      {Category::CabinetFaceFrame, 0.75},
                     {Category::CabinetShelves, 0.75},     {Category::CabinetRailCarcass, 0.625},
                     {Category::CabinetBlindPanel, 0.75},  {Category::CabinetSideFrame, 0.875},
                     {Category::CabinetBackFrame, 0.875},  {Category::PartitionsDividers, 0.75}});
  r.Parts[PartsItem::CabinetBack] = 1;
  r.Parts[PartsItem::FaceBottomRail] = 1;
  r.Milling[MillingItem::BackInside] = 1;
  r.NumberPanels = 1;
  return r;
}

// The hand-set base cabinet with a distinct width for every stile, rail,
// opening and door member, so that a left/right or one-for-another mix-up
// shows; every other length 1/2 in., every thickness 3/4 in. but the back
// frame's 7/8 in. For the layout and rebuild tests.
inline TCabinetRecord DistinctWidthsCabinet() {
  TCabinetRecord r{};
  std::fill(std::begin(r.dims), std::end(r.dims), 0.5);
  std::fill(std::begin(r.thk), std::end(r.thk), 0.75);
  HandSetBase(r);
  SetDims(r, {{Dim::StileFaceLeftWidth, 1.75}, {Dim::RailFaceBottomWidth, 1.25}, {Dim::RailMidWidth, 1.5},
              {Dim::MullionWidth, 2.0}});
  for (int i = Dim::OpeningDrawerA1; i <= Dim::OpeningDrawerC4; ++i) r.dims[i] = 6.0 + (i - Dim::OpeningDrawerA1) * 0.125;
  SetDims(r, {{Dim::DoubleDoorSpace, 0.125}, {Dim::MullionDrawerWidth, 1.25},
              {Dim::OpeningPartitionA, 10.0}, {Dim::OpeningPartitionB, 11.0}, {Dim::OpeningPartitionC, 12.0},
              {Dim::OpeningSectionA, 9.0}, {Dim::OpeningSectionB, 10.5}, {Dim::OpeningSectionC, 8.25}});
  // The doors' stiles, rails, overlay and mullion.
  SetDims(r, {{Dim::StileDoorLeftWidth, 2.25}, {Dim::StileDoorRightWidth, 2.5}, {Dim::RailDoorTopWidth, 2.75},
              {Dim::RailDoorBottomWidth, 3.0}, {Dim::RailStileDoorMidWidth, 2.0}, {Dim::OverlayDoorWidth, 0.375},
              {Dim::MullionDoorWidth, 1.0}});
  for (int i = Dim::OpeningDrawerPA1; i <= Dim::OpeningDrawerPC3; ++i) r.dims[i] = 7.0 + (i - Dim::OpeningDrawerPA1) * 0.5;
  SetDims(r, {{Dim::OverlayDoorHeight, 0.375}, {Dim::PullOutShelveSpacing, 3.0}});
  r.thk[Category::CabinetBackFrame] = 0.875;
  r.NumberPanels = 2;
  return r;
}

// The distinct-widths cabinet with every face member 1 1/2 in. wide and
// 3/4 in. thick, a 3/4 in. top on the sides, a 1/4 in. back, no bottom
// offset, a bottom rail and dividers A and B: the cabinet whose frame and
// interior the rebuild tests work out by hand.
inline TCabinetRecord EvenFaceFrameCabinet() {
  TCabinetRecord r = DistinctWidthsCabinet();
  std::fill(std::begin(r.thk), std::end(r.thk), 0.75);
  r.thk[Category::CabinetBack] = 0.25;
  for (int face : {Dim::StileFaceRightWidth, Dim::StileFaceLeftWidth, Dim::RailFaceTopWidth, Dim::RailFaceBottomWidth,
                   Dim::RailPartitionWidth})
    r.dims[face] = 1.5;
  r.dims[Dim::OffsetCabinetBottom] = 0;
  r.Parts[PartsItem::CabinetBack] = 1;
  r.Parts[PartsItem::FaceBottomRail] = 1;
  r.Parts[PartsItem::DividerA] = r.Parts[PartsItem::DividerB] = 1;
  return r;
}

}  // namespace trevona::test
