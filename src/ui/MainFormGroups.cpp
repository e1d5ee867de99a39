// The window's side of the Project page and the cut-list, output and CNC
// menu groups: the engine objects they own that every page reaches through
// the window, and the desktop's program for a link, or what to open by hand
// where there is none.
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/MainForm.h"
#include "ui/ProjectPage.h"

namespace trevona {

// The lists are made anew on every engine change, so the page holds them.
TProjectCalculation& TMainForm::ProjectLists() { return Own_.ProjectPage->Lists(); }

TCutListCommands& TMainForm::CutListCommands() { return Own_.CutListMenu->Commands(); }

namespace {

// What the user can open by hand when the desktop has no program for a link.
std::string WhatToOpenInstead(const QUrl& url) {
  if (url.scheme() == QStringLiteral("mailto")) {
    const QString subject = QUrlQuery(url).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded);
    std::string text = "No mail program could be started on this computer.\rWrite to " +
                       url.path(QUrl::FullyDecoded).toStdString();
    if (!subject.isEmpty()) text += "\rwith the subject: " + subject.toStdString();
    return text;
  }
  if (url.isLocalFile())
    return "No program could be started on this computer to open this file. Open it yourself:\r" + FilePathBytes(url);
  return "No web browser could be started on this computer. Open this address yourself:\r" +
         url.toString().toStdString();
}

}  // namespace

void TMainForm::OpenLink(const QUrl& url) {
  const bool opened = OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url);
  if (!opened) Own_.XiDialog1.ShowOkBox(WhatToOpenInstead(url));
}

}  // namespace trevona
