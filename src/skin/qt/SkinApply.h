#pragma once
// Colours a window's controls from the current scheme: the gradient panels,
// the page controls with their tab pictures, tab pages, the menu bar,
// standard status bars, labels, the speed buttons (but those named in
// ToolButtons), the push buttons and progress bars; then the window itself.
class QWidget;
class QMenuBar;

namespace trevona {

class TXiGradient;

void ApplyToForm(QWidget* form, TXiGradient& skin);
// The menu bar's colours: "Menus", or "Tool Bars" face while a desktop
// theme is active.
void PaintMenuBar(QMenuBar* bar, const TXiGradient& skin);

}  // namespace trevona
