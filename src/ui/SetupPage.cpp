/*
 * Builds the Setup tab's library row (a label and the library combo) and its Open and Save buttons
 * inside the page widget named "ToolBarA", and turns their use into session calls. Each command
 * asks the session to act and then has the host show the session's controls again. When the
 * session answers TDeferred::Armed, ArmDeferred shows the busy caption and starts a named clock
 * that runs the load later. Show reads a TSessionControls back into the combo, its hints and
 * whether the library widgets take commands.
 */
#include "ui/SetupPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "projects/ProjectSession.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/XiWidgets.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"
#include "ui/SkinControls.h"
#include "ui/ViewArea.h"

namespace trevona {

TSetupPage::TSetupPage(IPageHost& host) : Host_(host) {
  // The page is looked up by object name, so a widget named "ToolBarA" must already sit under the
  // page control before this constructor runs.
  auto* setup = Host_.PageControl()->findChild<QWidget*>(QStringLiteral("ToolBarA"));
  auto* setupBox = new QVBoxLayout(setup);
  auto* libraryRow = new QHBoxLayout;
  Label11_ = new QLabel(QStringLiteral("Library:"), setup);
  Label11_->setObjectName(QStringLiteral("Label11"));
  LibraryListing_ = new TShadeComboBox(setup);
  LibraryListing_->setObjectName(QStringLiteral("LibraryListing"));
  LibraryListing_->setMaxVisibleItems(35);
  OpenFile2_ = new TXiGroupButton(setup);
  OpenFile2_->setObjectName(QStringLiteral("OpenFile2"));
  OpenFile2_->setText(QStringLiteral("Open"));
  OpenFile2_->setToolTip(QStringLiteral("Open Cabinet File"));
  QuickSave_ = new TXiGroupButton(setup);
  QuickSave_->setObjectName(QStringLiteral("QuickSave"));
  QuickSave_->setText(QStringLiteral("Save"));
  QuickSave_->setToolTip(QStringLiteral("Save To Library (Quick Save)"));
  libraryRow->addWidget(Label11_);
  libraryRow->addWidget(LibraryListing_, 1);
  setupBox->addLayout(libraryRow);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OpenFile2_);
  buttons->addWidget(QuickSave_);
  buttons->addStretch(1);
  setupBox->addLayout(buttons);
  setupBox->addStretch(1);
  connect(LibraryListing_, &QComboBox::activated, this, &TSetupPage::LibraryListingActivated);
  connect(OpenFile2_, &QToolButton::clicked, this, &TSetupPage::OpenFileExecute);
  connect(QuickSave_, &QToolButton::clicked, this, [this] {
    // The cabinet's project origin is read before the save, so the project list is told what held
    // when Save was pressed.
    const bool fromProject = Host_.Session().CabinetFromProject();
    Host_.Session().QuickSaveClick();
    Host_.Projects().SelectNoSlotIfSavedElsewhere(fromProject);
    Host_.ShowSessionControls();
  });
}

void TSetupPage::ArmDeferred(QTimer* loadClock, bool withReEnable) {
  // The caption is set first, then the wait clock and the load clock are started; ReEnableGL is
  // started only when the caller took the view's input away.
  Host_.Window().setWindowTitle(Q(BusyCaption()));
  Host_.SessionTimer("RenderMessageWaitClock")->start();
  loadClock->start();
  if (withReEnable) Host_.SessionTimer("ReEnableGL")->start();
}

void TSetupPage::OpenFileExecute() {
  TCabinetSession& session = Host_.Session();
  QTabWidget* pages = Host_.PageControl();
  // With the library disabled, the Setup page is brought to the front before the file command
  // runs.
  if (!session.Controls.LibraryEnabled) pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("ToolBarA")));
  // The view takes no input while the command runs. It gets input back here only when nothing is
  // armed; otherwise the ReEnableGL clock started by ArmDeferred returns it.
  Host_.MainView().TakeInput(false);
  const TDeferred result = session.OpenFileExecute();
  Host_.ShowSessionControls();
  if (result == TDeferred::Armed)
    ArmDeferred(Host_.SessionTimer("OpenCabinetClock"), true);
  else
    Host_.MainView().TakeInput(true);
}

void TSetupPage::LibraryListingActivated(int index) {
  // Activations are ignored while Host_.Showing() is true.
  if (Host_.Showing()) return;
  const TDeferred result = Host_.Session().LibraryListingChange(index);
  Host_.ShowSessionControls();
  // A library load never took the view's input, so no ReEnableGL is started.
  if (result == TDeferred::Armed) ArmDeferred(Host_.SessionTimer("LibraryLoadClock"), false);
}

void TSetupPage::Show(const TSessionControls& c) {
  // The library combo: file name, icon by note, the note with the entry.
  bool same = LibraryListing_->count() == static_cast<int>(c.LibraryListing.size());
  for (int i = 0; same && i < LibraryListing_->count(); ++i)
    same = LibraryListing_->itemText(i) == Q(c.LibraryListing[i].FileName) &&
           static_cast<TShadeComboBox*>(LibraryListing_)->NoteOf(i) == Q(c.LibraryListing[i].Note);
  if (!same) {
    LibraryListing_->clear();
    for (const auto& item : c.LibraryListing)
      static_cast<TShadeComboBox*>(LibraryListing_)
          ->AddItemWithNote(Q(item.FileName), Host_.Skin().Glyph(item.Image), Q(item.Note));
  }
  // The index is set after any refill, because clear() leaves no item selected.
  LibraryListing_->setCurrentIndex(c.LibraryIndex);
  // An empty hint keeps the tooltip already shown instead of blanking it.
  if (!c.LibraryHint.empty()) LibraryListing_->setToolTip(Q(c.LibraryHint));
  if (!c.QuickSaveHint.empty()) QuickSave_->setToolTip(Q(c.QuickSaveHint));
  // The label, the combo and both buttons follow the one LibraryEnabled switch.
  for (QWidget* w : {static_cast<QWidget*>(OpenFile2_), static_cast<QWidget*>(QuickSave_),
                     static_cast<QWidget*>(LibraryListing_), static_cast<QWidget*>(Label11_)})
    w->setEnabled(c.LibraryEnabled);
}

}  // namespace trevona

