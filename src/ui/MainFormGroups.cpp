// The window's side of the Project page and the cut-list, output and CNC
// menu groups: the engine objects they own that every page reaches through
// the window, and the desktop's program for a link.
#include <QDesktopServices>
#include <QUrl>

#include "ui/CutListMenu.h"
#include "ui/MainForm.h"
#include "ui/ProjectPage.h"

namespace trevona {

// The lists are made anew on every engine change, so the page holds them.
TProjectCalculation& TMainForm::ProjectLists() { return Own_.ProjectPage->Lists(); }

TCutListCommands& TMainForm::CutListCommands() { return Own_.CutListMenu->Commands(); }

void TMainForm::OpenLink(const QUrl& url) {
  if (OpenUrl)
    OpenUrl(url);
  else
    QDesktopServices::openUrl(url);
}

}  // namespace trevona
