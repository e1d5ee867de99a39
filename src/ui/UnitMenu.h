#pragma once
// The unit actions of the "Views" menu: "Fractions/Metric", "Decimals" and
// the fraction resolution. Their check marks follow the unit switches the
// session reads; a change of unit mode is handed on so every shown length
// is made again.
#include <QObject>
#include <functional>

#include "cabinet/Fraction.h"

class QAction;

namespace trevona {

class IPageHost;

class TUnitMenu : public QObject {
 public:
  // `modeChanged` gets the estimate's new divisor after a change of mode.
  TUnitMenu(IPageHost& host, std::function<void(double)> modeChanged);

  QAction* FractionSelect() const { return FractionSelect_; }
  QAction* DecimalOn() const { return DecimalOn_; }
  QAction* Resolution() const { return Resolution_; }
  // The switches the session works on; the marks follow them at Show().
  TUnitActions& State() { return State_; }
  void FractionSelectExecute();
  void DecimalOnExecute();
  void ResolutionExecute();
  void Show();

 private:
  IPageHost& Host_;
  std::function<void(double)> ModeChanged_;
  TUnitActions State_;
  QAction* FractionSelect_ = nullptr;
  QAction* DecimalOn_ = nullptr;
  QAction* Resolution_ = nullptr;
};

}  // namespace trevona
