/*
 * Gives fixed integer names to positions in the cabinet record's arrays dims[], thk[], mat[],
 * Parts[] and Milling[], and to the bytes of a section block. Each namespace is its own index
 * space, so the same number means different slots in different namespaces. Two pairs of namespaces
 * share one array at separate ranges. Changing a value changes which slot every use of that name
 * reads and writes.
 */
#pragma once
// Names of the indexes into the cabinet record: the items of the Dimensions,
// Parts and Milling lists, the material categories, the machining values and
// switches kept beside them, and the bytes of a section block. Each name is
// the item's text without spaces and slashes.

namespace trevona {

// Items of the Dimensions list: indexes of dims[].
namespace Dim {
// The values run from 0 to 101, with no gap or repeat, giving 102 dims[] entries.
constexpr int CabinetHeight = 0;
constexpr int CabinetWidth = 1;
constexpr int CabinetDepth = 2;
constexpr int ToekickHeight = 3;
constexpr int ToekickDepth = 4;
constexpr int StileFaceRightWidth = 5;
constexpr int StileFaceLeftWidth = 6;
constexpr int RailFaceTopWidth = 7;
constexpr int RailFaceBottomWidth = 8;
constexpr int BlindCornerDepth = 9;
constexpr int ShelveWidthTrim = 10;
constexpr int ShelveLengthTrim = 11;
constexpr int RailMidWidth = 12;
constexpr int MullionWidth = 13;
// Drawer openings come four per section letter, in a row: index = 14 + 4 × letter + (drawer − 1),
// with A=0, B=1 and C=2. So B3 is 14 + 4 + 2 = 20.
constexpr int OpeningDrawerA1 = 14;  // "Opening/Drawer A1"
constexpr int OpeningDrawerA2 = 15;  // "Opening/Drawer A2"
constexpr int OpeningDrawerA3 = 16;  // "Opening/Drawer A3"
constexpr int OpeningDrawerA4 = 17;  // "Opening/Drawer A4"
constexpr int OpeningDrawerB1 = 18;  // "Opening/Drawer B1"
constexpr int OpeningDrawerB2 = 19;  // "Opening/Drawer B2"
constexpr int OpeningDrawerB3 = 20;  // "Opening/Drawer B3"
constexpr int OpeningDrawerB4 = 21;  // "Opening/Drawer B4"
constexpr int OpeningDrawerC1 = 22;  // "Opening/Drawer C1"
constexpr int OpeningDrawerC2 = 23;  // "Opening/Drawer C2"
constexpr int OpeningDrawerC3 = 24;  // "Opening/Drawer C3"
constexpr int OpeningDrawerC4 = 25;  // "Opening/Drawer C4"
constexpr int DrawerBoxHeightTrim = 26;
constexpr int DrawerDepth = 27;
constexpr int DadoDrawerBottom = 28;
constexpr int DrawerSlider = 29;
constexpr int OverlayDrawerWidth = 30;
constexpr int DoubleDoorSpace = 31;
// There is one opening per letter, A to C, at 32 to 34; the section openings at 65 to 67 keep the
// same A, B, C order.
constexpr int OpeningPartitionA = 32;
constexpr int OpeningPartitionB = 33;
constexpr int OpeningPartitionC = 34;
constexpr int RailPartitionWidth = 35;
constexpr int DadoShelf = 36;
constexpr int NailerWidth = 37;
constexpr int StileDoorLeftWidth = 38;
constexpr int StileDoorRightWidth = 39;
constexpr int RailDoorTopWidth = 40;
constexpr int RailDoorBottomWidth = 41;
constexpr int OverlayDoorWidth = 42;
constexpr int MullionDoorWidth = 43;
constexpr int RailStileDoorMidWidth = 44;  // "Rail/Stile Door Mid Width"
constexpr int MortiseDoor = 45;
constexpr int RailCarcassWidth = 46;
constexpr int OffsetCabinetBottom = 47;
constexpr int RabbetToekick = 48;
constexpr int DadoPartition = 49;
constexpr int RabbetDrawer = 50;
constexpr int InsetDoorPanels = 51;
constexpr int InsetDrawerFaces = 52;
constexpr int OffsetTopCarcass = 53;  // "Offset Top/Carcass"
constexpr int RabbetTop = 54;
constexpr int DadoTopBottom = 55;  // "Dado Top/Bottom"
constexpr int RabbetDadoNailer = 56;  // "Rabbet/Dado Nailer"
constexpr int DadoDivider = 57;
constexpr int RabbetCarcassRail = 58;
constexpr int DadoCarcassRail = 59;
constexpr int MortiseSlackDoor = 60;
constexpr int OverlayTopLength = 61;
constexpr int OverlayTopWidth = 62;
constexpr int ScribeLeft = 63;
constexpr int OffsetDrawerBottom = 64;
constexpr int OpeningSectionA = 65;
constexpr int OpeningSectionB = 66;
constexpr int OpeningSectionC = 67;
constexpr int MullionDrawerWidth = 68;
constexpr int DadoDrawerDivider = 69;
// The P openings come three per letter, not four: index = 70 + 3 × letter + (drawer − 1). So PB2
// is 70 + 3 + 1 = 74.
constexpr int OpeningDrawerPA1 = 70;  // "Opening/Drawer PA1"
constexpr int OpeningDrawerPA2 = 71;  // "Opening/Drawer PA2"
constexpr int OpeningDrawerPA3 = 72;  // "Opening/Drawer PA3"
constexpr int OpeningDrawerPB1 = 73;  // "Opening/Drawer PB1"
constexpr int OpeningDrawerPB2 = 74;  // "Opening/Drawer PB2"
constexpr int OpeningDrawerPB3 = 75;  // "Opening/Drawer PB3"
constexpr int OpeningDrawerPC1 = 76;  // "Opening/Drawer PC1"
constexpr int OpeningDrawerPC2 = 77;  // "Opening/Drawer PC2"
constexpr int OpeningDrawerPC3 = 78;  // "Opening/Drawer PC3"
// The side frame widths take 79 to 82 and the back frame widths take 83 to 86, stile pair first,
// then rail pair.
constexpr int StileSideRearWidth = 79;
constexpr int StileSideFrontWidth = 80;
constexpr int RailSideTopWidth = 81;
constexpr int RailSideBottomWidth = 82;
constexpr int StileBackLeftWidth = 83;
constexpr int StileBackRightWidth = 84;
constexpr int RailBackTopWidth = 85;
constexpr int RailBackBottomWidth = 86;
constexpr int RabbetDadoBack = 87;  // "Rabbet/Dado Back"
constexpr int OverlayDrawerHeight = 88;
constexpr int OverlayDoorHeight = 89;
constexpr int MortiseFace = 90;
constexpr int MortiseDrawer = 91;
constexpr int MortiseSlackDrawer = 92;
constexpr int RailDrawerFrameWidth = 93;
constexpr int MortiseBackSides = 94;  // "Mortise Back/Sides"
constexpr int MortiseSlackBackSides = 95;  // "Mortise Slack Back/Sides"
constexpr int InsetBackCabinet = 96;
constexpr int ScribeRight = 97;
constexpr int RabbetDadoFace = 98;  // "Rabbet/Dado Face"
constexpr int StileDrawerFrameWidth = 99;
constexpr int ScribeBack = 100;
// At 101, this is the highest dims[] index named here.
constexpr int PullOutShelveSpacing = 101;
}  // namespace Dim

// Material categories: indexes of thk[] and mat[], and the category of a part.
namespace Category {
// The values run from 0 to 21 with no gap. Machining also indexes thk[], starting at 43, so a
// category added here must stay below that.
constexpr int CabinetTop = 0;
constexpr int CabinetBottom = 1;
constexpr int CabinetSideLeft = 2;
constexpr int CabinetSideRight = 3;
constexpr int CabinetBack = 4;
constexpr int CabinetNailers = 5;
constexpr int CabinetToekick = 6;
constexpr int CabinetFaceFrame = 7;
constexpr int CabinetShelves = 8;
constexpr int CabinetRailCarcass = 9;
constexpr int CabinetBlindPanel = 10;
constexpr int CabinetSideFrame = 11;
constexpr int CabinetBackFrame = 12;
constexpr int PartitionsDividers = 13;  // "Partitions/Dividers"
constexpr int DrawerFront = 14;
constexpr int DrawerBack = 15;
constexpr int DrawerSides = 16;
constexpr int DrawerBottom = 17;
constexpr int DrawerFace = 18;
constexpr int DrawerFaceFrame = 19;
constexpr int DoorFaceFrame = 20;
constexpr int DoorPanel = 21;
}  // namespace Category

// Items of the Parts list: indexes of Parts[].
namespace PartsItem {
// The 71 item indexes, 0 to 70, follow the alphabetical order of the item texts, so an item placed
// by that order moves the index of every item after it.
constexpr int CabinetBack = 0;
constexpr int CabinetTop = 1;
constexpr int CarcassRail = 2;
constexpr int DividerA = 3;
constexpr int DividerB = 4;
constexpr int DividerDrawer = 5;
constexpr int DoorPanelsA = 6;
constexpr int DoorPanelsB = 7;
constexpr int DoorPanelsC = 8;
constexpr int DoorPanelsPA = 9;
constexpr int DoorPanelsPB = 10;
constexpr int DoorPanelsPC = 11;
// Drawer boxes A1 to C4 come four per letter from 12: box = 12 + 4 × letter + (drawer − 1), so C4
// is 12 + 8 + 3 = 23. The P boxes follow from 24, three per letter.
constexpr int DrawerBoxA1 = 12;
constexpr int DrawerBoxA2 = 13;
constexpr int DrawerBoxA3 = 14;
constexpr int DrawerBoxA4 = 15;
constexpr int DrawerBoxB1 = 16;
constexpr int DrawerBoxB2 = 17;
constexpr int DrawerBoxB3 = 18;
constexpr int DrawerBoxB4 = 19;
constexpr int DrawerBoxC1 = 20;
constexpr int DrawerBoxC2 = 21;
constexpr int DrawerBoxC3 = 22;
constexpr int DrawerBoxC4 = 23;
constexpr int DrawerBoxPA1 = 24;
constexpr int DrawerBoxPA2 = 25;
constexpr int DrawerBoxPA3 = 26;
constexpr int DrawerBoxPB1 = 27;
constexpr int DrawerBoxPB2 = 28;
constexpr int DrawerBoxPB3 = 29;
constexpr int DrawerBoxPC1 = 30;
constexpr int DrawerBoxPC2 = 31;
constexpr int DrawerBoxPC3 = 32;
// Each drawer face sits 21 after its drawer box, in both groups: A1 is 12 + 21 = 33 and PA1 is 24
// + 21 = 45.
constexpr int DrawerFaceA1 = 33;
constexpr int DrawerFaceA2 = 34;
constexpr int DrawerFaceA3 = 35;
constexpr int DrawerFaceA4 = 36;
constexpr int DrawerFaceB1 = 37;
constexpr int DrawerFaceB2 = 38;
constexpr int DrawerFaceB3 = 39;
constexpr int DrawerFaceB4 = 40;
constexpr int DrawerFaceC1 = 41;
constexpr int DrawerFaceC2 = 42;
constexpr int DrawerFaceC3 = 43;
constexpr int DrawerFaceC4 = 44;
constexpr int DrawerFacePA1 = 45;
constexpr int DrawerFacePA2 = 46;
constexpr int DrawerFacePA3 = 47;
constexpr int DrawerFacePB1 = 48;
constexpr int DrawerFacePB2 = 49;
constexpr int DrawerFacePB3 = 50;
constexpr int DrawerFacePC1 = 51;
constexpr int DrawerFacePC2 = 52;
constexpr int DrawerFacePC3 = 53;
constexpr int FaceBottomRail = 54;
constexpr int MullionDoor = 55;
constexpr int Nailers = 56;
constexpr int Partitions = 57;
constexpr int PartitionsDrawerA = 58;
constexpr int PartitionsDrawerB = 59;
constexpr int PartitionsDrawerC = 60;
constexpr int PartitionsRailA = 61;
constexpr int PartitionsRailB = 62;
constexpr int PartitionsRailC = 63;
constexpr int RaisedCabinetBack = 64;
constexpr int RaisedCabinetLeftSide = 65;
constexpr int RaisedCabinetRightSide = 66;
constexpr int RaisedDoor = 67;
constexpr int RaisedDoorMultiPanels = 68;
constexpr int RaisedDrawerFace = 69;
// At 70, Toekick is the highest Parts item index.
constexpr int Toekick = 70;
}  // namespace PartsItem

// Items of the Milling list: indexes of Milling[].
namespace MillingItem {
// Indexes 0 to 43 follow the alphabetical order of the item texts, with a space sorting before a
// slash: "Dado Top" (15) comes before "Dado/Rabbet Bottom" (16).
constexpr int BackInside = 0;
constexpr int BackSplit = 1;
constexpr int Corner45 = 2;
constexpr int Corner90Left = 3;
constexpr int Corner90Mate = 4;
constexpr int Corner90Right = 5;
constexpr int DadoBack = 6;
constexpr int DadoCarcassRail = 7;
constexpr int DadoDividers = 8;
constexpr int DadoDrawerBacks = 9;
constexpr int DadoDrawerDividers = 10;
constexpr int DadoDrawerFronts = 11;
constexpr int DadoDrawerSides = 12;
constexpr int DadoPartitions = 13;
constexpr int DadoShelves = 14;
constexpr int DadoTop = 15;
constexpr int DadoRabbetBottom = 16;  // "Dado/Rabbet Bottom"
constexpr int DividerAFlushToLeft = 17;
constexpr int DividerAFlushToRight = 18;
constexpr int DividerBFlushToLeft = 19;
constexpr int DividerBFlushToRight = 20;
constexpr int InsetDoors = 21;
constexpr int InsetDrawers = 22;
constexpr int MortiseFaceFrame = 23;
constexpr int NotchDividers = 24;
constexpr int RabbetBackFull = 25;
constexpr int RabbetBackHalf = 26;
constexpr int RabbetCarcassRail = 27;
constexpr int RabbetDrawerFrontBack = 28;  // "Rabbet Drawer Front/Back"
constexpr int RabbetNailers = 29;
constexpr int RabbetToekickLeft = 30;
constexpr int RabbetToekickRight = 31;
constexpr int RabbetTop = 32;
constexpr int RabbetDadoFace = 33;  // "Rabbet/Dado Face"
constexpr int ScribeBack = 34;
constexpr int ScribeLeft = 35;
constexpr int ScribeRight = 36;
constexpr int ShelvesAdjustable = 37;
constexpr int ToekickDetached = 38;
constexpr int ToekickInset = 39;
constexpr int ToekickIsland = 40;
constexpr int ToekickSleeperLeft = 41;
constexpr int ToekickSleeperRight = 42;
// At 43, this is the last Milling list item. The switches at 66 to 70 also sit in Milling[] but
// are not list items.
constexpr int VerticalDoorMidRailStile = 43;  // "Vertical Door Mid Rail/Stile"
}  // namespace MillingItem
// Machining values kept in thk[] after the material categories.
namespace Machining {
// These indexes reach into thk[], not Milling[]; OverCut's 43 matches VerticalDoorMidRailStile
// only in number.
constexpr int OverCut = 43;
constexpr int BlindEndPoint = 44;
constexpr int HoleSpacing = 45;
constexpr int HoleDepth = 46;
constexpr int SecondHole = 47;
constexpr int FirstHole = 48;
constexpr int HoleDiameter = 49;
// At 50, this is the highest thk[] index named here.
constexpr int GlassThickness = 50;
}  // namespace Machining

// Further switches kept in Milling[66..70].
namespace MillingSwitch {
// These five switches take Milling[66] to Milling[70], above the list items 0 to 43, so no named
// switch shares a slot with a check-list item.
constexpr int SpaceBallsOff = 66;  // stored inverted
constexpr int FiftyPercentDado = 67;
constexpr int LineBoreEnable = 68;
constexpr int OneCarcassRail = 69;
constexpr int OneNailer = 70;
}  // namespace MillingSwitch

// Byte indexes inside a 50-byte section block.
namespace SectionByte {
// These are offsets within one 50-byte block; every named offset is below 22.
constexpr int LowerShelves = 0;
constexpr int LowerDrawers = 1;
constexpr int BankedDrawers = 2;
constexpr int LowerDoors = 3;
constexpr int WidthFixed = 4;
constexpr int Partition = 5;
constexpr int PartitionUp = 6;
constexpr int PartitionDown = 7;
constexpr int UpperShelves = 8;
constexpr int UpperDoors = 9;
constexpr int LowerOpenings = 10;
constexpr int UpperOpenings = 11;
constexpr int PullOuts = 12;
constexpr int PullOutDoors = 13;
// Bytes 14 to 17 carry no name here, so UpperDrawers is 18 rather than the byte right after
// PullOutDoors.
constexpr int UpperDrawers = 18;
// Drawer n's flag is byte 18 + n: drawer 1 is 19 and drawer 3 is 21, the highest byte named here.
constexpr int UpperDrawer1Fixed = 19;  // 19, 20, 21 for drawers 1-3
}  // namespace SectionByte

}  // namespace trevona
