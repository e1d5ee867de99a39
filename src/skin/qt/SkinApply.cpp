/*
 * Colours an existing window from the skin's current scheme. It visits every descendant widget
 * once, and each widget's type decides which scheme entries it receives; the tab widgets' style
 * sheets are built only once, on the first tab widget found. Independently of its type, any widget
 * that is a tab page gets a vertical gradient. Last, the window's own background is set, and so is
 * the application-wide tooltip palette.
 */
#include "skin/qt/SkinApply.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

#include "skin/SkinScheme.h"
#include "dialogs/XiDialog.h"
#include "skin/qt/XiWidgets.h"
#include "platform/qt/FileBytes.h"

namespace trevona {

namespace {

QString Name(TColour c) { return SkinQColor(c).name(); }

// A tab picture of the skin folder; a missing one is reported (when the
// skin reports them) and left out.
QString TabPicture(TXiGradient& skin, const std::string& name) {
  // An empty name, an unsafe name, or a file that is not there all give an empty string, meaning
  // no picture. A report is shown first when BitmapMessages is set. The error_code form makes a
  // filesystem error count as missing instead of throwing.
  const fs::path path = skin.SkinFolder / name;
  std::error_code ec;
  if (!name.empty() && IsPlainFileName(name) && fs::is_regular_file(path, ec))
    return QtFileName(path).value_or(QString());
  if (skin.BitmapMessages) {
    IMessagePresenter* p = skin.Standard ? skin.Standard : DefaultMessagePresenter();
    if (p) p->ShowStandardMessage("This file is not at the path shown: " + path.string());
  }
  return {};
}

bool IsTabPage(const QWidget* w) {
  // A tab widget keeps its pages in a stacked widget, so a page is a widget whose parent is such a
  // stack inside a tab widget.
  const QWidget* stack = w->parentWidget();
  return stack && qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

void SetWindowBrush(QWidget* w, const QBrush& brush) {
  QPalette palette = w->palette();
  palette.setBrush(QPalette::Window, brush);
  w->setPalette(palette);
  // Without auto-fill the palette brush would not be painted behind the widget.
  w->setAutoFillBackground(true);
}

}  // namespace

void PaintMenuBar(QMenuBar* bar, const TXiGradient& skin) {
  const TSchemeRecord& s = skin.SkinScheme;
  QPalette palette = bar->palette();
  // ThemeActive of "1" takes Face[0]; any other value takes Face[5].
  palette.setColor(QPalette::Window, SkinQColor(skin.ThemeActive == "1" ? s.Face[0] : s.Face[5]));
  palette.setColor(QPalette::Button, SkinQColor(s.Shade[5]));
  palette.setColor(QPalette::Light, SkinQColor(s.Light[5]));
  palette.setColor(QPalette::HighlightedText, SkinQColor(s.Dark[5]));
  palette.setColor(QPalette::ButtonText, SkinQColor(s.Text[5]));
  palette.setColor(QPalette::WindowText, SkinQColor(s.Text[5]));
  palette.setColor(QPalette::Highlight, SkinQColor(s.Border[5]));
  bar->setPalette(palette);
  bar->setAutoFillBackground(true);
}

void ApplyToForm(QWidget* form, TXiGradient& skin) {
  // No desktop theme setting to read here: ThemeActive keeps its value.
  const TSchemeRecord& s = skin.SkinScheme;
  const auto buttonColours = ButtonColoursOfScheme(s);
  // The tab pictures are looked up (and a missing one reported) once per apply.
  bool picturesLooked = false;
  QString tab, active;
  // The search is recursive. Only the first matching type in this chain applies, while the
  // tab-page step below runs for every widget.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (auto* panel = qobject_cast<TXiPanel*>(w)) {
      panel->SetIndexedColor(0, s.Face[0]);
      panel->SetIndexedColor(1, s.Shade[0]);
      panel->SetIndexedColor(2, s.Light[0]);
      panel->SetIndexedColor(3, s.Dark[0]);
    } else if (auto* pages = qobject_cast<QTabWidget*>(w)) {
      // Looked up lazily, so a window without tab widgets never checks for the pictures.
      if (!picturesLooked) {
        tab = TabPicture(skin, skin.TabBMP);
        active = TabPicture(skin, skin.TabActiveBMP);
        picturesLooked = true;
      }
      QString sheet = QStringLiteral("QTabBar::tab { background: %1; border: 1px solid %2; padding: 3px 6px; }\n")
                          .arg(Name(s.Shade[0]), Name(s.Light[0]));
      // The picture rules come after the base rule, so they take precedence over its background;
      // the selected tab uses the active picture.
      if (!tab.isEmpty()) sheet += QStringLiteral("QTabBar::tab { border-image: url(\"%1\"); }\n").arg(tab);
      if (!active.isEmpty()) sheet += QStringLiteral("QTabBar::tab:selected { border-image: url(\"%1\"); }\n").arg(active);
      sheet += QStringLiteral("QTabWidget::pane { border: 1px solid %1; }\n").arg(Name(s.Dark[0]));
      pages->setStyleSheet(sheet);
      pages->setProperty("TabBackgroundColor", SkinQColor(s.Shade[0]));
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      PaintMenuBar(bar, skin);
    } else if (auto* status = qobject_cast<QStatusBar*>(w)) {
      SetWindowBrush(status, SkinQColor(s.Border[0]));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      // A caption greyed with the control it names is drawn greyed as
      // that control is, not in the scheme's text colour.
      QPalette palette = label->palette();
      palette.setColor(QPalette::Active, QPalette::WindowText, SkinQColor(s.Text[0]));
      palette.setColor(QPalette::Inactive, QPalette::WindowText, SkinQColor(s.Text[0]));
      palette.setColor(QPalette::Disabled, QPalette::WindowText,
                       QApplication::palette(label).color(QPalette::Disabled, QPalette::WindowText));
      label->setPalette(palette);
    } else if (auto* speed = qobject_cast<TXiGroupButton*>(w)) {
      const std::string name = speed->objectName().toStdString();
      // Buttons named in ToolButtons keep their own colours and, because of continue, also skip
      // the tab-page step.
      if (std::find(skin.ToolButtons.begin(), skin.ToolButtons.end(), name) != skin.ToolButtons.end()) continue;
      for (const TIndexedColour& c : buttonColours) speed->SetIndexedColor(c.Index, c.Colour);
    } else if (auto* push = qobject_cast<TXiButton*>(w)) {
      for (const TIndexedColour& c : buttonColours) push->SetIndexedColor(c.Index, c.Colour);
      // Push buttons also take the focus-rectangle colour at index 24.
      push->SetIndexedColor(24, skin.FocusRectColor);
    } else if (auto* progress = qobject_cast<TXiProgressBar*>(w)) {
      progress->SetIndexedColor(10, s.Text[6]);
      progress->SetIndexedColor(11, s.Light[6]);
      progress->SetIndexedColor(20, s.Shade[6]);
      progress->SetIndexedColor(21, s.Dark[6]);
      progress->SetIndexedColor(0, s.Border[6]);
    }
    if (IsTabPage(w)) {
      // The page's gradient runs from the tab colour to its end colour.
      const std::string name = w->objectName().toStdString();
      const bool toolBar = std::find(skin.ToolBars.begin(), skin.ToolBars.end(), name) != skin.ToolBars.end();
      QLinearGradient gradient(0, 0, 0, 1);
      // Object-mode coordinates 0 to 1 stretch the gradient from the page's top to its bottom at
      // any size. Pages named in ToolBars start and end on Shade[0], so they are flat.
      gradient.setCoordinateMode(QGradient::ObjectMode);
      gradient.setColorAt(0, SkinQColor(s.Shade[0]));
      gradient.setColorAt(1, SkinQColor(toolBar ? s.Shade[0] : s.Face[0]));
      SetWindowBrush(w, QBrush(gradient));
      w->setProperty("SheetColor", SkinQColor(s.Shade[0]));
    }
  }
  SetWindowBrush(form, SkinQColor(s.Face[0]));
  // The hints of the whole program take the "Hints" face.
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, SkinQColor(s.Face[8]));
  hints.setColor(QPalette::ToolTipText, SkinQColor(s.Text[8]));
  // The tooltip palette is global, so every tooltip in the program changes, not only this
  // window's.
  QToolTip::setPalette(hints);
}

}  // namespace trevona
