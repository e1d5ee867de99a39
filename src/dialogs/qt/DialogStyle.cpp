/*
 * Converts TColour values to QColor and writes Qt style-sheet text for the panel, button and list
 * colour sets, with each colour as its #rrggbb name. It also computes how wide a window must be
 * for its title bar to show a title whole, from the title-bar font and room for the icon, buttons
 * and margins.
 */
#include "dialogs/qt/DialogStyle.h"

#include <QApplication>
#include <QFontMetrics>

namespace trevona {

// Reads the channels in 0x00BBGGRR order and drops the high byte, so a value such as kBtnShadow
// comes out as the colour of its low three bytes.
QColor ToQColor(TColour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

namespace {
QString Name(TColour colour) { return ToQColor(colour).name(); }

// The gradient runs top to bottom from face to gradient; without it, the face colour fills alone.
QString Fill(TColour face, TColour gradient, bool useGradient) {
  if (!useGradient) return Name(face);
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
      .arg(Name(face), Name(gradient));
}

// One rule per selector: Light on the top and left edges and Dark on the bottom and right, over a
// one-pixel border in Border.
QString State(const QString& selector, const TButtonStateColours& c, bool useGradient) {
  return QStringLiteral(
             "%1 { background: %2; color: %3; border: 1px solid %4; border-top-color: %5; "
             "border-left-color: %5; border-bottom-color: %6; border-right-color: %6; }\n")
      .arg(selector, Fill(c.Face, c.Gradient, useGradient), Name(c.Text), Name(c.Border), Name(c.Light), Name(c.Dark));
}
}  // namespace

// A panel is always a gradient, unlike a button. The top and left edges keep Light from the border
// shorthand, while the bottom and right take Dark.
QString PanelStyle(const QString& objectName, const TPanelColours& panel) {
  return QStringLiteral(
             "#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3); "
             "border: 1px solid %4; border-bottom-color: %5; border-right-color: %5; }\n")
      .arg(objectName, Name(panel.Face), Name(panel.Gradient), Name(panel.Light), Name(panel.Dark));
}

// Pressed and checked buttons share the Down colours; focus shows as a dotted outline in the Focus
// colour.
QString ButtonStyle(const TButtonColours& b) {
  return State(QStringLiteral("QPushButton"), b.Normal, b.GradientFace) +
         State(QStringLiteral("QPushButton:hover"), b.Over, b.GradientFace) +
         State(QStringLiteral("QPushButton:pressed, QPushButton:checked"), b.Down, b.GradientFace) +
         State(QStringLiteral("QPushButton:disabled"), b.Disabled, b.GradientFace) +
         QStringLiteral("QPushButton:focus { outline: 1px dotted %1; }\n").arg(Name(b.Focus));
}

// Odd fills the alternate rows, which Qt draws only for a list that has alternating row colours
// turned on.
QString ListStyle(const TListColours& l) {
  return QStringLiteral(
             "QListWidget { background: %1; alternate-background-color: %2; color: %3; }\n"
             "QListWidget::item { padding-left: 2px; }\n"
             "QListWidget::item:selected { background: %4; color: %5; }\n")
      .arg(Name(l.Even), Name(l.Odd), Name(l.Text), Name(l.SelectedFace), Name(l.SelectedText));
}

// Given a class name with no font of its own, QApplication::font returns the application font.
QFont TitleBarFont() {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return font;
}

// For a font 13 pixels high, each square is 21 pixels, so 4 * 21 + 16 = 100 pixels go beside the
// caption.
int TitleBarAllowance(const QFontMetrics& metrics) {
  const int button = metrics.height() + 8;
  return 4 * button + 16;
}

// The title is measured in the bold title-bar font, then the allowance for icon, buttons and
// margins is added.
int TitleBarWidth(const QString& title) {
  const QFontMetrics metrics(TitleBarFont());
  return metrics.horizontalAdvance(title) + TitleBarAllowance(metrics);
}

}  // namespace trevona
