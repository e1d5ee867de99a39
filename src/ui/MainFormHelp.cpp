// The Help menu's "Contents" and "Index" and F1: the help folder beside the
// executable, shown in one THelpForm.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>

#include "dialogs/qt/HelpForm.h"
#include "ui/MainForm.h"

namespace trevona {

void TMainForm::CreateHelp() {
  // The executable's folder as the system names it: its name need not be
  // UTF-8 text. Qt's own answer is the stand-in where the link cannot be read.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  HelpFolder = (ec ? fs::path(QCoreApplication::applicationDirPath().toStdString()) : self.parent_path()) / "help";
  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("HelpMenu"));
  if (!menu) {
    menu = menuBar()->addMenu(QStringLiteral("Help"));
    menu->setObjectName(QStringLiteral("HelpMenu"));
  }
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  for (auto [name, caption, handler] : {std::tuple{"HelpContents", "Contents", &TMainForm::HelpContentsExecute},
                                        std::tuple{"HelpIndex", "Index", &TMainForm::HelpIndexExecute}}) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    menu->insertAction(first, action);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
  }
  if (first) menu->insertSeparator(first);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setObjectName(QStringLiteral("HelpKey"));
  connect(f1, &QShortcut::activated, this, &TMainForm::HelpForActiveTab);
}

THelpForm* TMainForm::HelpForm() {
  // The folder is read again when it changed since the viewer was made.
  const fs::path& folder = HelpFolder;
  if (HelpForm_ && HelpForm_->Resolver().Folder() != folder) {
    delete HelpForm_;
    HelpForm_ = nullptr;
  }
  if (!HelpForm_) {
    HelpForm_ = new THelpForm(THelpResolver(folder), this);
    if (OpenUrl) HelpForm_->OpenUrl = OpenUrl;
    HelpForm_->ReportMissing = [this](const std::string& message) { XiDialog1_.ShowErrorBox(message); };
  }
  return HelpForm_;
}

void TMainForm::HelpContentsExecute() { HelpForm()->ShowContents(); }

void TMainForm::HelpIndexExecute() { HelpForm()->ShowIndex(); }

void TMainForm::HelpForActiveTab() {
  // The main tabs have context numbers 1-7 in their order.
  HelpForm()->ShowContext(PageControl_->currentIndex() + 1);
}

}  // namespace trevona
