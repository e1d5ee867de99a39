// The main menu bar: its seven menus and where each action of the window
// stands in them. The actions are made by the parts of the window that own
// them; this file only places them, so a new action gets one row here.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/MainForm.h"

namespace trevona {

namespace {

struct TMenuRow {
  TMainMenu Menu;
  const char* Name;   // object name of the menu
  const char* Title;
};

// In the order of the bar. The marked letter opens the menu with Alt, as in
// the skin designer; each menu has its own.
constexpr TMenuRow kMainMenus[] = {
    {TMainMenu::File, "FileMenu", "&File"},
    {TMainMenu::Cabinet, "CabinetMenu", "&Cabinet"},
    {TMainMenu::Builder, "BuilderMenu", "&Builder"},
    {TMainMenu::Views, "Views", "&Views"},
    {TMainMenu::CutList, "CutListMenu", "Cut &List"},
    {TMainMenu::Project, "ProjectMenu", "&Project"},
    {TMainMenu::Help, "HelpMenu", "&Help"},
};

constexpr const char* kSeparator = "-";

struct TMenuItem {
  TMainMenu Menu;
  const char* Sub;     // title of a submenu, or nullptr
  const char* Action;  // object name of the action, or kSeparator
};

// Each menu's items in order. The cabinet-lighting item is the fifth of
// "Views" and About the fifth of "Help". Every action named here is one the
// window makes; a separator is shown only between items.
constexpr TMenuItem kMenuItems[] = {
    {TMainMenu::File, nullptr, "OpenFile"},
    {TMainMenu::File, nullptr, "SaveFile"},
    {TMainMenu::File, nullptr, kSeparator},
    {TMainMenu::File, nullptr, "NewJobOrAdd"},
    {TMainMenu::File, nullptr, "OpenJobFile"},
    {TMainMenu::File, nullptr, "SaveJobAs"},
    {TMainMenu::File, nullptr, "CloseProject"},
    {TMainMenu::File, nullptr, kSeparator},
    {TMainMenu::File, nullptr, "LoadFaceFrame"},
    {TMainMenu::File, nullptr, "LoadFrameLess"},
    {TMainMenu::File, nullptr, kSeparator},
    {TMainMenu::File, nullptr, "ExitProgram"},

    {TMainMenu::Cabinet, nullptr, "EmptyCabinet"},
    {TMainMenu::Cabinet, nullptr, kSeparator},
    {TMainMenu::Cabinet, "Machining", "NailerCut1"},
    {TMainMenu::Cabinet, "Machining", "NailerCut2"},
    {TMainMenu::Cabinet, "Machining", "CarcassCut1"},
    {TMainMenu::Cabinet, "Machining", "CarcassCut2"},
    {TMainMenu::Cabinet, "Machining", kSeparator},
    {TMainMenu::Cabinet, "Machining", "LineBoreEnable"},
    {TMainMenu::Cabinet, "Machining", "FiftyPercentDado"},
    {TMainMenu::Cabinet, "Machining", "SpaceBalls"},
    {TMainMenu::Cabinet, "Machining", kSeparator},
    {TMainMenu::Cabinet, "Machining", "GlassThick"},
    {TMainMenu::Cabinet, "Machining", "HoleRadius"},
    {TMainMenu::Cabinet, "Machining", "HoleToFront"},
    {TMainMenu::Cabinet, "Machining", "HoleToBack"},
    {TMainMenu::Cabinet, "Machining", "HoleDepth"},
    {TMainMenu::Cabinet, "Machining", "HoleSpace"},
    {TMainMenu::Cabinet, "Machining", "EdgeBanding"},
    {TMainMenu::Cabinet, "Machining", "DadoRabbetOverCut"},
    {TMainMenu::Cabinet, "Machining", "RouterBitSize"},
    {TMainMenu::Cabinet, "Machining", "KerfSetting"},

    {TMainMenu::Builder, nullptr, "BuildUpper2Dr"},
    {TMainMenu::Builder, nullptr, "Build45Upper2DoorMPGlass"},
    {TMainMenu::Builder, nullptr, "Upper2Dr3Po2DwMPGlass"},
    {TMainMenu::Builder, nullptr, "BuildBase2Dr2Dw"},
    {TMainMenu::Builder, nullptr, "BuildBase3Dw3DrMPGlass"},
    {TMainMenu::Builder, nullptr, "BaseIsland3Dw2Dr"},
    {TMainMenu::Builder, nullptr, "BuildSink4Dr3Dw"},
    {TMainMenu::Builder, nullptr, "Build45Base"},
    {TMainMenu::Builder, nullptr, kSeparator},
    {TMainMenu::Builder, nullptr, "BuilderMessage"},
    {TMainMenu::Builder, nullptr, "SpeedSlow"},
    {TMainMenu::Builder, nullptr, "SpeedFast"},

    {TMainMenu::Views, nullptr, "FractionSelect"},
    {TMainMenu::Views, nullptr, "DecimalOn"},
    {TMainMenu::Views, nullptr, "Resolution"},
    {TMainMenu::Views, nullptr, "CabinetLock"},
    {TMainMenu::Views, nullptr, "OverHeadLight"},
    {TMainMenu::Views, nullptr, kSeparator},
    {TMainMenu::Views, nullptr, "TextSizeUp"},
    {TMainMenu::Views, nullptr, "TextSizeDown"},
    {TMainMenu::Views, nullptr, "Text3DColor"},
    {TMainMenu::Views, nullptr, kSeparator},
    {TMainMenu::Views, nullptr, "ViewDims"},
    {TMainMenu::Views, nullptr, "OpeningsView"},
    {TMainMenu::Views, nullptr, "ExplodeM"},
    {TMainMenu::Views, nullptr, "OpenDrawer"},
    {TMainMenu::Views, nullptr, "InsideView"},
    {TMainMenu::Views, nullptr, "FaceFrameView"},
    {TMainMenu::Views, nullptr, "WireFrameMode"},
    {TMainMenu::Views, nullptr, "ShopDrawing"},
    {TMainMenu::Views, "Dimension Arrow Colors", "GreenArrows"},
    {TMainMenu::Views, "Dimension Arrow Colors", "BlueArrows"},
    {TMainMenu::Views, "Dimension Arrow Colors", "RedArrows"},
    {TMainMenu::Views, "Dimension Arrow Colors", "YellowArrows"},
    {TMainMenu::Views, "Dimension Arrow Colors", "BlackArrows"},
    {TMainMenu::Views, "Dimension Arrow Colors", "WhiteArrows"},
    {TMainMenu::Views, nullptr, kSeparator},
    {TMainMenu::Views, nullptr, "CustomColors"},

    {TMainMenu::CutList, nullptr, "CutSingleCabinet"},
    {TMainMenu::CutList, nullptr, "FaceCutList"},
    {TMainMenu::CutList, nullptr, "BodyCutList"},
    {TMainMenu::CutList, nullptr, "DrawerCutList"},
    {TMainMenu::CutList, nullptr, "DoorCutList"},
    {TMainMenu::CutList, nullptr, "DoorSizeCutlist"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, nullptr, "ShowCutList"},
    {TMainMenu::CutList, nullptr, "ExportCutList"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, nullptr, "ViewCutListFont"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, nullptr, "LinearFeet"},
    {TMainMenu::CutList, nullptr, "ExactLinearFeet"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, "DXF Single Cabinet", "CutListDXFSingle"},
    {TMainMenu::CutList, "DXF Single Cabinet", "CutListDXFFace"},
    {TMainMenu::CutList, "DXF Single Cabinet", "CutListDXFBody"},
    {TMainMenu::CutList, "DXF Single Cabinet", "CutListDXFDrawers"},
    {TMainMenu::CutList, "DXF Single Cabinet", "CutListDXFDoors"},
    {TMainMenu::CutList, nullptr, "DXFTextEnable"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, "Print", "PrintCutList"},
    {TMainMenu::CutList, "Print", "PrintViewCutList"},
    {TMainMenu::CutList, "Print", "CabinetViewOnly"},
    {TMainMenu::CutList, "Print", kSeparator},
    {TMainMenu::CutList, "Print", "PrintSetup"},
    {TMainMenu::CutList, "Print", "PrintPaintView"},
    {TMainMenu::CutList, "Spacing/Font/Zoom", "PrintCutListFontUp"},
    {TMainMenu::CutList, "Spacing/Font/Zoom", "TextSpacingUp"},
    {TMainMenu::CutList, "Spacing/Font/Zoom", "TextSpacingDown"},
    {TMainMenu::CutList, "Spacing/Font/Zoom", "PrintZoomUp"},
    {TMainMenu::CutList, "Spacing/Font/Zoom", "PrintZoomDown"},
    {TMainMenu::CutList, nullptr, kSeparator},
    {TMainMenu::CutList, nullptr, "PrintSheetLables"},
    {TMainMenu::CutList, nullptr, "EditLableFormat"},
    {TMainMenu::CutList, nullptr, "DXFNestPath"},

    {TMainMenu::Project, "DXF Project", "ProjectAllCabinetsDXF"},
    {TMainMenu::Project, "DXF Project", "ProjectAllFacesDXF"},
    {TMainMenu::Project, "DXF Project", "ProjectAllBodiesDXF"},
    {TMainMenu::Project, "DXF Project", "ProjectAllDoorsDXF"},
    {TMainMenu::Project, "DXF Project", "ProjectAllDrawersDXF"},
    {TMainMenu::Project, "Project Printing", "PrintQuoteForm"},
    {TMainMenu::Project, "Project Printing", "AllCabinetsJobCutList"},
    {TMainMenu::Project, "Project Printing", "CabinetViewsOnly"},

    {TMainMenu::Help, nullptr, "HelpContents"},
    {TMainMenu::Help, nullptr, "HelpIndex"},
    {TMainMenu::Help, nullptr, kSeparator},
    {TMainMenu::Help, nullptr, "EmailSend"},
    {TMainMenu::Help, nullptr, "About"},
};

// Menus a page of the window builds whole, with their own order, and the
// main menu they stand in as a submenu.
struct TSubmenuRow {
  const char* Name;  // object name of the owner's menu
  TMainMenu Into;
};
constexpr TSubmenuRow kOwnedMenus[] = {
    {"NotesMenu", TMainMenu::Project},
    {"ProjectCutlists", TMainMenu::Project},
};

const TSubmenuRow* OwnedMenu(const QMenu* menu) {
  for (const TSubmenuRow& row : kOwnedMenus)
    if (menu->objectName() == QString::fromUtf8(row.Name)) return &row;
  return nullptr;
}

const TMenuRow& MenuRow(TMainMenu menu) {
  return *std::find_if(std::begin(kMainMenus), std::end(kMainMenus),
                       [menu](const TMenuRow& s) { return s.Menu == menu; });
}

// Appends `action` to `menu`, after a separator when one is due.
void Append(QMenu* menu, QAction* action, bool& separatorDue) {
  if (separatorDue && !menu->actions().isEmpty()) menu->addSeparator();
  separatorDue = false;
  menu->addAction(action);
}

// The controls of `w` that Tab reaches, shown and enabled, each once: a
// control with parts of its own (a list, a combo box) stands for them all.
void TabStops(QWidget* w, std::vector<QWidget*>& into) {
  if (!w->isVisible() || !w->isEnabled()) return;
  // A scrolling page's frame is no control: its contents are.
  const bool frame = qobject_cast<QScrollArea*>(w) != nullptr;
  if (!frame && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
    into.push_back(w);
    return;
  }
  for (QObject* child : w->children())
    if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow()) TabStops(c, into);
}

// The controls of `page` as a person reads them: rows from the top, each
// row from the left. A control whose middle lies within the first one's
// height joins that control's row.
std::vector<QWidget*> ReadingOrder(QWidget* page) {
  std::vector<QWidget*> stops;
  for (QObject* child : page->children())
    if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow()) TabStops(c, stops);
  auto rect = [page](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
  std::stable_sort(stops.begin(), stops.end(),
                   [&](QWidget* a, QWidget* b) { return rect(a).center().y() < rect(b).center().y(); });
  std::vector<QWidget*> order;
  for (std::size_t first = 0; first < stops.size();) {
    const QRect lead = rect(stops[first]);
    std::size_t end = first + 1;
    while (end < stops.size() && rect(stops[end]).center().y() <= lead.bottom()) ++end;
    std::stable_sort(stops.begin() + first, stops.begin() + end,
                     [&](QWidget* a, QWidget* b) { return rect(a).left() < rect(b).left(); });
    order.insert(order.end(), stops.begin() + first, stops.begin() + end);
    first = end;
  }
  return order;
}

}  // namespace

bool TMainForm::focusNextPrevChild(bool next) {
  QWidget* page = Own_.PageControl ? Own_.PageControl->currentWidget() : nullptr;
  QWidget* focus = QApplication::focusWidget();
  QTabBar* tabs = Own_.PageControl ? Own_.PageControl->tabBar() : nullptr;
  if (!page || !focus || !(focus == page || focus == tabs || page->isAncestorOf(focus)))
    return QMainWindow::focusNextPrevChild(next);
  // The page's tab, then its controls, round again.
  std::vector<QWidget*> order{tabs};
  for (QWidget* w : ReadingOrder(page)) order.push_back(w);
  auto at = std::find_if(order.begin(), order.end(), [focus](QWidget* w) { return w == focus || w->isAncestorOf(focus); });
  std::size_t index = 0;
  const std::size_t n = order.size();
  if (at == order.end())
    index = next ? (n > 1 ? 1 : 0) : n - 1;  // from the page itself: its first or last control
  else
    index = (static_cast<std::size_t>(at - order.begin()) + (next ? 1 : n - 1)) % n;
  QWidget* target = order[index];
  for (QWidget* up = target->parentWidget(); up && up != page; up = up->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(target);
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void TMainForm::CreateMainMenus() {
  for (const TMenuRow& row : kMainMenus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(row.Title));
    menu->setObjectName(QString::fromUtf8(row.Name));
  }
  // F10 opens the first menu that can open, from wherever the focus is.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setObjectName(QStringLiteral("MenuKey"));
  f10->setContext(Qt::WindowShortcut);
  connect(f10, &QShortcut::activated, this, [this] {
    for (QAction* top : menuBar()->actions())
      if (top->menu() && top->isEnabled() && top->isVisible()) return menuBar()->setActiveAction(top);
  });
}

std::vector<const char*> TMainForm::MenuTableActions() {
  std::vector<const char*> names;
  for (const TMenuItem& item : kMenuItems)
    if (std::string_view(item.Action) != kSeparator) names.push_back(item.Action);
  return names;
}

QMenu* TMainForm::MainMenu(TMainMenu menu) const {
  return menuBar()->findChild<QMenu*>(QString::fromUtf8(MenuRow(menu).Name), Qt::FindDirectChildrenOnly);
}

void TMainForm::PlaceMenuActions() {
  // What the window's parts put in menus themselves, in their order; a
  // listed action moves to its listed place, the others stay with the menu
  // they were put in, after the listed ones.
  std::vector<std::pair<QMenu*, std::vector<QAction*>>> unlisted;
  std::vector<QMenu*> ownedMenus;
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    if (OwnedMenu(menu)) {
      ownedMenus.push_back(menu);
      continue;
    }
    std::vector<QAction*> own;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && !a->menu()) own.push_back(a);
    menu->clear();
    unlisted.emplace_back(menu, std::move(own));
  }
  auto forget = [&unlisted](QAction* action) {
    for (auto& [menu, own] : unlisted) own.erase(std::remove(own.begin(), own.end(), action), own.end());
  };

  for (const TMenuRow& row : kMainMenus) {
    QMenu* menu = MainMenu(row.Menu);
    bool separatorDue = false;
    QMenu* sub = nullptr;
    bool subSeparatorDue = false;
    for (const TMenuItem& item : kMenuItems) {
      if (item.Menu != row.Menu) continue;
      const bool separator = std::string_view(item.Action) == kSeparator;
      if (item.Sub) {
        if (!sub || sub->title() != QString::fromUtf8(item.Sub)) {
          sub = new QMenu(QString::fromUtf8(item.Sub), menu);
          sub->setObjectName(QString::fromUtf8(item.Sub) + QStringLiteral("Menu"));
          Append(menu, sub->menuAction(), separatorDue);
          subSeparatorDue = false;
        }
        if (separator) {
          subSeparatorDue = true;
        } else {
          QAction* action = SessionAction(item.Action);
          Append(sub, action, subSeparatorDue);
          forget(action);
        }
        continue;
      }
      sub = nullptr;
      if (separator) {
        separatorDue = true;
      } else {
        QAction* action = SessionAction(item.Action);
        Append(menu, action, separatorDue);
        forget(action);
      }
    }
  }

  for (auto& [menu, own] : unlisted) {
    bool separatorDue = !menu->actions().isEmpty();
    for (QAction* a : own) Append(menu, a, separatorDue);
  }
  for (QMenu* owned : ownedMenus) {
    menuBar()->removeAction(owned->menuAction());
    MainMenu(OwnedMenu(owned)->Into)->addMenu(owned);
  }
  // A menu with nothing in it (yet) leaves the bar; the seven keep their
  // places and show greyed while empty.
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu || !menu->actions().isEmpty()) continue;
    const bool ours = std::any_of(std::begin(kMainMenus), std::end(kMainMenus),
                                  [menu](const TMenuRow& s) { return menu->objectName() == QString::fromUtf8(s.Name); });
    if (ours)
      top->setEnabled(false);
    else
      delete menu;
  }
}

}  // namespace trevona
