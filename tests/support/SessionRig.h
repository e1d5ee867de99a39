#pragma once
// The cabinet editor's session and what it is made on, as the main window
// holds them, for tests and fuzz targets without a window. A fixture takes
// it as a base so that its cases name the parts as the window does; what
// answers the boxes and the data folder stay the fixture's own.
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "dialogs/XiDialog.h"

namespace trevona::test {

struct TSessionRig {
  TFraction Fraction1;
  TXiDialog Dialog;
  TDesktopRecord Desktop{};
  TUnitActions Units;
  TWoodForm Wood;
  TCabinetSession Session{Fraction1, Dialog, Desktop, Units, Wood};
};

}  // namespace trevona::test
