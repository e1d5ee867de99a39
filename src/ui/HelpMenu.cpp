/*
 * Puts Contents and Index at the top of the Help menu, binds F1 to help for the main tab in front,
 * and shows About in a box. One help viewer is made on first use and made again when HelpFolder
 * changes. Its links go to the host and its missing-topic reports go to an error box. The help
 * folder is the help folder beside the running program.
 */
#include "ui/HelpMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <tuple>

#include "cabinet/CabinetSession.h"
#include "dialogs/XiDialog.h"
#include "dialogs/qt/HelpForm.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"

namespace trevona {

fs::path ProgramFolder() {
  std::error_code ec;
  // /proc/self/exe links to the running executable. If it cannot be read, the folder Qt reports
  // for the application is used instead.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) : self.parent_path();
}

THelpMenu::THelpMenu(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
  HelpFolder = ProgramFolder() / "help";
  QMenu* menu = FindOrAddMenu(window.menuBar(), "HelpMenu", "Help");
  // Entries are inserted before the menu's first action, giving Contents, Index, a separator, then
  // the existing items. On an empty menu they are appended and no separator is added.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  for (auto [name, caption, handler] : {std::tuple{"HelpContents", "Contents", &THelpMenu::HelpContentsExecute},
                                        std::tuple{"HelpIndex", "Index", &THelpMenu::HelpIndexExecute}}) {
    auto* action = new QAction(QString::fromUtf8(caption), &window);
    action->setObjectName(QString::fromUtf8(name));
    menu->insertAction(first, action);
    window.addAction(action);
    connect(action, &QAction::triggered, this, handler);
  }
  if (first) menu->insertSeparator(first);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  f1->setObjectName(QStringLiteral("HelpKey"));
  connect(f1, &QShortcut::activated, this, &THelpMenu::HelpForActiveTab);
  connect(Host_.SessionAction("About"), &QAction::triggered, this, &THelpMenu::AboutExecute);
}

THelpForm* THelpMenu::HelpForm() {
  // The folder is read again when it changed since the viewer was made.
  const fs::path& folder = HelpFolder;
  // A viewer made for another folder is deleted, so the next lines build one for the current
  // folder.
  if (HelpForm_ && HelpForm_->Resolver().Folder() != folder) {
    delete HelpForm_;
    HelpForm_ = nullptr;
  }
  if (!HelpForm_) {
    HelpForm_ = new THelpForm(THelpResolver(folder), &Host_.Window());
    HelpForm_->OpenUrl = [this](const QUrl& url) { Host_.OpenLink(url); };
    HelpForm_->ReportMissing = [this](const std::string& message) { Host_.XiDialog1().ShowErrorBox(message); };
  }
  return HelpForm_;
}

void THelpMenu::HelpContentsExecute() { HelpForm()->ShowContents(); }

void THelpMenu::HelpIndexExecute() { HelpForm()->ShowIndex(); }

void THelpMenu::AboutExecute() {
  Host_.XiDialog1().ShowOkBox(NormalCaption() + "\rTechnical support: " + std::string(kSupportAddress));
}

void THelpMenu::HelpForActiveTab() {
  // The main tabs have context numbers 1-7 in their order; a request that
  // fails names the tab by its caption.
  QTabWidget* tabs = Host_.PageControl();
  const int tab = tabs->currentIndex();
  // Tab index 0 asks for context 1. A failed request names the tab by its trimmed caption, for
  // example "the Room tab".
  HelpForm()->ShowContext(tab + 1, "the " + tabs->tabText(tab).trimmed().toStdString() + " tab");
}

}  // namespace trevona
