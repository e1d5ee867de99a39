#pragma once
// A started main window on a copy of the default data folder, with the real
// cabinet model attached and every box, length input and file dialog answered
// from a script from the start on.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

#include "cabinet/CabinetSession.h"
#include "cabinet/UndoStore.h"
#include "cabinet/qt/FractionForm.h"
#include "model/CabinetModel.h"
#include "model/Control3DForm.h"
#include "platform/qt/QtPrinter.h"
#include "platform/scene/Scene.h"
#include "skin/qt/ShadeLists.h"
#include "DataWindow.h"
#include "RealBoxes.h"
#include "support/ByHand.h"
#include "support/PersonsEdit.h"
#include "support/WaitUntil.h"
#include "ui/CabinetPage.h"
#include "ui/MainForm.h"

namespace trevona {

class PagesWindow : public DataWindow {
 protected:
  PagesWindow() : DataWindow("trevona_pages_window_") {}
  void SetUp() override {
    DataWindow::SetUp();
    Form = std::make_unique<TMainForm>();
    Script();
    // The window's own model when it builds one, else one on a scene of ours.
    Model = Form->Control3DForm().Model();
    if (!Model) {
      OwnModel = std::make_unique<TCabinetModel>(Scene.Root(), Form->Session().EditorModelRecord(), Form->Session().State());
      Model = OwnModel.get();
      Form->Control3DForm().AttachModel(Model);
    }
    Form->show();
    ASSERT_TRUE(Form->StartUp());
    if (QuietStart) {
      ASSERT_TRUE(Boxes.Shown.empty()) << LastMessage();
    }
  }
  bool QuietStart = true;  // the start shows no box
  void TearDown() override {
    if (Form && OwnModel) Form->Control3DForm().AttachModel(nullptr);
    OwnModel.reset();
    Form.reset();
    DataWindow::TearDown();
  }
  // Runs the event loop until `timer` has fired; the test fails when the
  // wait's limit passes first.
  static void RunOut(QTimer* timer) { ASSERT_TRUE(test::WaitUntil([timer] { return !timer->isActive(); })); }
  // The working cabinet written to the cabinets folder as `name` and added
  // to the project through "AddCabinets", its load run out.
  void AddCabinetToProject(const char* name) { AddCabinetsToProject({name}); }
  // The same with the cabinet written under each of `names`, all chosen at once.
  void AddCabinetsToProject(std::initializer_list<const char*> names) {
    std::vector<std::pair<const char*, TCabinetRecord>> cabinets;
    for (const char* name : names) cabinets.emplace_back(name, Cab());
    AddCabinetFilesToProject(cabinets);
  }
  // The same with each cabinet written as given under its name.
  void AddCabinetFilesToProject(const std::vector<std::pair<const char*, TCabinetRecord>>& cabinets) {
    std::vector<std::filesystem::path> files;
    for (auto [name, c] : cabinets) {
      c.FileName.Set(name);
      ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
      files.push_back(Data / "Cabinets" / name);
    }
    Files.Selections.push_back(files);
    byhand::Press(Form->findChild<QToolButton*>("AddCabinets"));
    RunOut(Form->SessionTimer("CabinetLoadClock"));
  }
  // `cabinet` written to the cabinets folder as `name` and opened with "Open
  // Cabinet File" from the menu, its deferred load run out: the program reads
  // it and rebuilds the model itself. A question about unsaved changes is
  // answered "No" (open anyway). A cabinet whose layout has no room for
  // something (`noRoom`) says so as it opens; that box is answered OK. A
  // table whose rows differ there (`eitherWay`) answers the box where it
  // comes and checks its words, and asks nothing of it where it does not.
  void OpenCabinetFile(TCabinetRecord cabinet, const char* name, bool noRoom = false, bool eitherWay = false) {
    cabinet.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, cabinet));
    std::size_t shown = Boxes.Shown.size();
    Boxes.Answers.push_back(TBoxButton::No);
    Files.Answers.push_back(Data / "Cabinets" / name);
    ASSERT_TRUE(ByMenu("OpenFile"));
    if (Boxes.Shown.size() == shown) Boxes.Answers.pop_back();  // nothing was asked
    shown = Boxes.Shown.size();
    if (noRoom || eitherWay) Boxes.Answers.push_back(TBoxButton::Ok);
    RunOut(Form->SessionTimer("OpenCabinetClock"));
    ASSERT_EQ(Form->Session().CabinetName, name);
    if (eitherWay) {
      noRoom = Boxes.Shown.size() == shown + 1;
      if (!noRoom) Boxes.Answers.pop_back();
    }
    ASSERT_EQ(Boxes.Shown.size(), shown + (noRoom ? 1 : 0)) << LastMessage();
    if (noRoom) {
      ASSERT_EQ(LastMessage().rfind("The cabinet \"" + std::string(name) + "\" has no room for these:", 0), 0u)
          << LastMessage();
    }
  }
  // The note `box` shows for its entry `row` as a person reads it: the list
  // opened with the mouse, the entry reached with the arrow keys, its hint
  // read, the list closed again with Escape.
  static QString NoteShownFor(QComboBox* box, int row) {
    auto* shaded = qobject_cast<TShadeComboBox*>(box);
    if (!shaded) return QStringLiteral("(not a shaded list)");
    byhand::Press(box);
    QAbstractItemView* view = box->view();
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
    const QString note = shaded->HintText();
    QTest::keyClick(view, Qt::Key_Escape);
    return note;
  }
  // Notes > Attach Note (Cabinet In Project) chosen (or the Notes command
  // `action`); in the note editor that opens, `keys` pressed, then
  // `closeKey`. Gives what the editor showed as it opened; `closed` says
  // whether the key closed it.
  std::string InNoteEditor(const std::function<void(QLineEdit*)>& keys, Qt::Key closeKey, bool& closed,
                           const char* action = "AddNote") {
    QString shown = QStringLiteral("(the note editor did not open)");
    closed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!editor || !editor->isVisible() || editor->windowTitle() != QStringLiteral("Note Editor")) return;
      watch.stop();
      auto* edit = editor->findChild<QLineEdit*>(QStringLiteral("EditWindow"));
      if (!edit) return editor->reject();
      shown = edit->displayText();
      keys(edit);
      QTest::keyClick(edit, closeKey);
      closed = !editor->isVisible();
      if (!closed) editor->reject();
    });
    watch.start(0);
    EXPECT_TRUE(ByMenu(action));
    return shown.toStdString();
  }
  // Attach Note with `note` typed into the editor, then Escape.
  void AttachNote(const QString& note) {
    bool closed = false;
    InNoteEditor([&note](QLineEdit* edit) { byhand::Type(edit, note); }, Qt::Key_Escape, closed);
    ASSERT_TRUE(closed) << "the note window did not close";
  }
  // `item` chosen in the dimension list and `text` typed over what the real
  // length box `box` offers, then Enter; a box still open after Enter
  // refused the text and is closed with Escape. False when no box opened.
  [[nodiscard]] bool TypeSize(TQtFractionWindow& box, const char* item, const QString& text) {
    QComboBox* dims = Form->Cabinet().DimsSort();
    return TypeLength(box, text, [&] { byhand::Choose(dims, dims->findText(QString::fromUtf8(item))); });
  }
  // The same for the length box that `open` (a person's click or choice)
  // brings up.
  [[nodiscard]] bool TypeLength(TQtFractionWindow& box, const QString& text, const std::function<void()>& open) {
    bool typed = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != box.Form() || !box.Form()->isVisible()) return;
      act.stop();
      byhand::Type(box.Form()->Edit1(), text);
      QTest::keyClick(box.Form()->Edit1(), Qt::Key_Return);
      if (box.Form()->isVisible()) QTest::keyClick(box.Form(), Qt::Key_Escape);
      typed = true;
    });
    act.start(0);
    open();
    return typed && !box.Form()->isVisible();
  }
  std::string LastMessage() const { return Boxes.Shown.empty() ? std::string() : Boxes.Shown.back().Message; }
  const TCabinetRecord& Cab() { return Form->Session().Cabinet(); }
  // The record written as an edit of the person's would leave it.
  TCabinetRecord& EditedCab() { return test::PersonsEdit(Form->Session()); }
  // The Project tab's button `name` pressed with the mouse, the tab shown
  // and the button scrolled into sight first.
  void PressOnProjectPage(const char* name) {
    byhand::ShowPage(Form->PageControl(), "ToolBarC");
    auto* button = Form->findChild<QToolButton*>(name);
    ASSERT_TRUE(button) << name;
    byhand::Reveal(button);
    byhand::Press(button);
  }
  // `action` chosen with the mouse from the menu bar, through its sub-menus.
  // A print it commands goes on when the print system answers: the choice
  // returns once that print is done (the next step waits, as a person
  // waits for the status bar), unless a print was under way before it.
  [[nodiscard]] bool ByMenu(QAction* action) {
    const bool idle = PrinterIdle();
    if (!action || !byhand::ChooseMenu(Form->menuBar(), action)) return false;
    return !idle || test::WaitUntil([this] { return PrinterIdle(); });
  }
  bool PrinterIdle() const { return !Form->Printer().Waiting(); }
  [[nodiscard]] bool ByMenu(const char* name) { return ByMenu(Form->SessionAction(name)); }
  int Rebuilds() { return Form->Session().RebuildCount; }
  // "1 Panel" chosen by hand. The template's doors of two panels are filled
  // exactly by their rails in the lower area a partition leaves them, and a
  // panel of 0 is no panel: steps with a partition start here.
  void OnePanelDoors() {
    QComboBox* panels = Form->findChild<QComboBox*>(QStringLiteral("NumberPanels"));
    ASSERT_NE(panels, nullptr);
    byhand::Choose(panels, 0);
    ASSERT_EQ(Cab().NumberPanels, 1);
  }
  // `typed` typed over what the real length box offers for `item`, refused
  // in the words `said`, with Ok pressed on the real box: the cabinet, its
  // rebuilds and its undo steps stay as they were.
  void TypedAndRefused(TQtFractionWindow& box, const char* item, const char* typed, const char* said) {
    const TCabinetRecord before = Form->Session().Cabinet();
    const int rebuilds = Rebuilds(), steps = Form->Session().Interior.UndoStore.Count();
    test::TRealBoxes boxes(&Boxes);
    boxes.Steps.push_back(test::TBoxStep::Ok);
    ASSERT_TRUE(TypeSize(box, item, QString::fromUtf8(typed)));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], said);
    EXPECT_TRUE(std::memcmp(&before, &Form->Session().Cabinet(), sizeof before) == 0) << "the cabinet changed";
    EXPECT_EQ(Rebuilds(), rebuilds);
    EXPECT_EQ(Form->Session().Interior.UndoStore.Count(), steps);
  }
  // With TREVONA_SHOTS naming a folder (a run on an X server), what the
  // screen shows of the window is saved there as `name`.png for a person to
  // look at. Nothing is drawn for it, and no result depends on it.
  void Shot(const char* name) {
    const char* folder = std::getenv("TREVONA_SHOTS");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!folder || !screen || !test::WaitPastPostedEvents()) return;
    const QPoint at = Form->mapToGlobal(QPoint(0, 0));
    screen->grabWindow(0, at.x(), at.y(), Form->width(), Form->height())
        .save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }

  scene::TScene Scene;
  std::unique_ptr<TCabinetModel> OwnModel;
  TCabinetModel* Model = nullptr;
  std::unique_ptr<TMainForm> Form;
};

}  // namespace trevona
