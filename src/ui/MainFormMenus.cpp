// The main menu bar: its seven menus and where each action of the window
// stands in them. The actions are made by the parts of the window that own
// them; this file only places them, so a new action gets one row here.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/MainForm.h"

namespace trevona {

namespace {

struct TMenuSpec {
  TMainMenu Menu;
  const char* Name;   // object name of the menu
  const char* Title;
};

// In the order of the bar.
constexpr TMenuSpec kMainMenus[] = {
    {TMainMenu::File, "FileMenu", "File"},
    {TMainMenu::Cabinet, "CabinetMenu", "Cabinet"},
    {TMainMenu::Machining, "MachiningMenu", "Machining"},
    {TMainMenu::Views, "Views", "Views"},
    {TMainMenu::CutList, "CutListMenu", "Cut List"},
    {TMainMenu::Room, "RoomMenu", "Room"},
    {TMainMenu::Help, "HelpMenu", "Help"},
};

constexpr const char* kSeparator = "-";

struct TMenuItem {
  TMainMenu Menu;
  const char* Action;  // object name of the action, or kSeparator
};

// Each menu's items in order. The cabinet-lighting item is the fifth of
// "Views" and About the fifth of "Help". An action that does not exist (yet)
// is left out; a separator with nothing after it is not shown.
constexpr TMenuItem kMenuItems[] = {
    {TMainMenu::File, "OpenFile"},
    {TMainMenu::File, "SaveFile"},
    {TMainMenu::File, kSeparator},
    {TMainMenu::File, "LoadFaceFrame"},
    {TMainMenu::File, "LoadFrameLess"},
    {TMainMenu::File, kSeparator},
    {TMainMenu::File, "ExitProgram"},

    {TMainMenu::Cabinet, "EmptyCabinet"},
    {TMainMenu::Cabinet, kSeparator},
    {TMainMenu::Cabinet, "BuildUpper2Dr"},
    {TMainMenu::Cabinet, "Build45Upper2DoorMPGlass"},
    {TMainMenu::Cabinet, "Upper2Dr3Po2DwMPGlass"},
    {TMainMenu::Cabinet, "BuildBase2Dr2Dw"},
    {TMainMenu::Cabinet, "BuildBase3Dw3DrMPGlass"},
    {TMainMenu::Cabinet, "BaseIsland3Dw2Dr"},
    {TMainMenu::Cabinet, "BuildSink4Dr3Dw"},
    {TMainMenu::Cabinet, "Build45Base"},

    {TMainMenu::Machining, "NailerCut1"},
    {TMainMenu::Machining, "NailerCut2"},
    {TMainMenu::Machining, "CarcassCut1"},
    {TMainMenu::Machining, "CarcassCut2"},
    {TMainMenu::Machining, kSeparator},
    {TMainMenu::Machining, "LineBoreEnable"},
    {TMainMenu::Machining, "FiftyPercentDado"},
    {TMainMenu::Machining, "SpaceBalls"},
    {TMainMenu::Machining, kSeparator},
    {TMainMenu::Machining, "GlassThick"},
    {TMainMenu::Machining, "HoleRadius"},
    {TMainMenu::Machining, "HoleToFront"},
    {TMainMenu::Machining, "HoleToBack"},
    {TMainMenu::Machining, "HoleDepth"},
    {TMainMenu::Machining, "HoleSpace"},
    {TMainMenu::Machining, "EdgeBanding"},
    {TMainMenu::Machining, "DadoRabbetOverCut"},
    {TMainMenu::Machining, "RouterBitSize"},
    {TMainMenu::Machining, "KerfSetting"},

    {TMainMenu::Views, "FractionSelect"},
    {TMainMenu::Views, "DecimalOn"},
    {TMainMenu::Views, "Resolution"},
    {TMainMenu::Views, "CabinetLock"},
    {TMainMenu::Views, "OverHeadLight"},
    {TMainMenu::Views, kSeparator},
    {TMainMenu::Views, "TextSizeUp"},

    {TMainMenu::CutList, "ViewCutListFont"},
    {TMainMenu::CutList, kSeparator},
    {TMainMenu::CutList, "PrintCutListFontUp"},
    {TMainMenu::CutList, "TextSpacingUp"},
    {TMainMenu::CutList, "PrintZoomUp"},

    {TMainMenu::Help, "HelpContents"},
    {TMainMenu::Help, kSeparator},
    {TMainMenu::Help, "EmailSend"},
    {TMainMenu::Help, kSeparator},
    {TMainMenu::Help, "About"},
};

const TMenuSpec& Spec(TMainMenu menu) {
  return *std::find_if(std::begin(kMainMenus), std::end(kMainMenus),
                       [menu](const TMenuSpec& s) { return s.Menu == menu; });
}

}  // namespace

void TMainForm::CreateMainMenus() {
  for (const TMenuSpec& spec : kMainMenus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(spec.Title));
    menu->setObjectName(QString::fromUtf8(spec.Name));
  }
  auto* contents = new QAction(QStringLiteral("Help Contents"), this);
  contents->setObjectName(QStringLiteral("HelpContents"));
  addAction(contents);
  connect(contents, &QAction::triggered, this, &TMainForm::HelpContentsExecute);
}

QMenu* TMainForm::MainMenu(TMainMenu menu) const {
  return menuBar()->findChild<QMenu*>(QString::fromUtf8(Spec(menu).Name), Qt::FindDirectChildrenOnly);
}

void TMainForm::PlaceMenuActions() {
  for (const TMenuSpec& spec : kMainMenus) {
    QMenu* menu = MainMenu(spec.Menu);
    // Actions their owners put in this menu themselves keep a place, after
    // the listed ones.
    std::vector<QAction*> extra;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) extra.push_back(a);
    menu->clear();
    bool separatorDue = false;
    for (const TMenuItem& item : kMenuItems) {
      if (item.Menu != spec.Menu) continue;
      if (std::string_view(item.Action) == kSeparator) {
        separatorDue = !menu->actions().isEmpty();
        continue;
      }
      QAction* action = findChild<QAction*>(QString::fromUtf8(item.Action));
      if (!action) continue;
      if (separatorDue) menu->addSeparator();
      separatorDue = false;
      menu->addAction(action);
      extra.erase(std::remove(extra.begin(), extra.end(), action), extra.end());
    }
    if (!extra.empty() && !menu->actions().isEmpty()) menu->addSeparator();
    for (QAction* a : extra) menu->addAction(a);
    menu->menuAction()->setEnabled(!menu->actions().isEmpty());
  }
}

void TMainForm::HelpContentsExecute() {
  // Only a help file that exists is opened; otherwise the request does nothing.
  if (!QFile::exists(HelpFile_) || !OpenUrl) return;
  OpenUrl(QUrl::fromLocalFile(HelpFile_));
}

}  // namespace trevona
