/*
 * Makes three checkable window actions for the unit switches, stores the desktop's unit switches
 * in Fraction1, then shows the marks. Each handler passes State_, Fraction1 and the desktop to the
 * namespace function of the same name, then redraws the marks from State_. Only the two mode
 * handlers then pass Fraction1's new unit divisor to the callback.
 */
#include "ui/UnitMenu.h"

#include <QAction>
#include <QMainWindow>

#include "ui/PageHost.h"

namespace trevona {

TUnitMenu::TUnitMenu(IPageHost& host, std::function<void(double)> modeChanged)
    : Host_(host), ModeChanged_(std::move(modeChanged)) {
  QMainWindow& window = Host_.Window();
  auto unitAction = [&](const char* name, const char* caption, void (TUnitMenu::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), &window);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(true);
    // Qt flips the check mark on trigger, but Show() then sets it again from State_, so the mark
    // shows what the switch function decided.
    connect(action, &QAction::triggered, this, handler);
    window.addAction(action);
    return action;
  };
  FractionSelect_ = unitAction("FractionSelect", "Fractions/Metric", &TUnitMenu::FractionSelectExecute);
  DecimalOn_ = unitAction("DecimalOn", "Decimals", &TUnitMenu::DecimalOnExecute);
  Resolution_ = unitAction("Resolution", "Resolution Low/High (Detail 16 Or 32)", &TUnitMenu::ResolutionExecute);
  Host_.Fraction1().StoreUnitSwitches(Host_.Desktop());
  Show();
}

void TUnitMenu::Show() {
  FractionSelect_->setChecked(State_.FractionSelectChecked);
  DecimalOn_->setChecked(State_.DecimalOnChecked);
  Resolution_->setChecked(State_.ResolutionChecked);
  // Resolution can be greyed out whatever its mark.
  Resolution_->setEnabled(State_.ResolutionEnabled);
}

void TUnitMenu::FractionSelectExecute() {
  trevona::FractionSelectExecute(State_, Host_.Fraction1(), Host_.Desktop());
  Show();
  ModeChanged_(Host_.Fraction1().UnitDivisor());
}

void TUnitMenu::DecimalOnExecute() {
  trevona::DecimalOnExecute(State_, Host_.Fraction1(), Host_.Desktop());
  Show();
  ModeChanged_(Host_.Fraction1().UnitDivisor());
}

void TUnitMenu::ResolutionExecute() {
  trevona::ResolutionExecute(State_, Host_.Fraction1(), Host_.Desktop());
  // A resolution change does not call ModeChanged_; only the two mode switches do.
  Show();
}

}  // namespace trevona
