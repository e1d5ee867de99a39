#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include <unistd.h>

#include "dialogs/XiDialog.h"
#include "dialogs/qt/DialogStyle.h"
#include "dialogs/qt/FileForms.h"
#include "dialogs/qt/MessageForm.h"
#include "skin/qt/XiWidgets.h"
#include "support/App.h"
#include "support/Environment.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

using test::App;

// Runs `act` on the form once it is up; a watchdog closes a form still
// open after a minute so a broken test fails instead of hanging. The
// watchdog lives as long as the OnForm: one per showing, in its own scope.
class OnForm {
 public:
  OnForm(bool save, std::function<void(TFileForm&)> act) {
    App();
    QTimer::singleShot(0, [save, act = std::move(act)] {
      TFileForm* form = TFileDialogForms::Form(save);
      ASSERT_NE(form, nullptr);
      act(*form);
    });
    Watchdog_.setSingleShot(true);
    QObject::connect(&Watchdog_, &QTimer::timeout, [save] {
      ADD_FAILURE() << "the file form was still open; closed by the watchdog";
      if (TFileForm* form = TFileDialogForms::Form(save)) form->done(0);
    });
    Watchdog_.start(60000);
  }

 private:
  QTimer Watchdog_;
};

void Click(TShellListBox* list, const QString& text, bool twice = false, Qt::KeyboardModifiers keys = {}) {
  list->doItemsLayout();
  auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << text.toStdString();
  const QPoint at = list->visualItemRect(items.front()).center();
  // A double click is a click, then the second press.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, at);
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  // The list acts on a click once the click is over, in a deferred step.
  ASSERT_TRUE(test::WaitPastPostedEvents());
}

// The box's words as it draws them: empty when their label is hidden, cut
// off by the box or blank in the box's own picture of it.
std::string DrawnWords(const TMessageForm& box) {
  const auto* mess = box.findChild<QLabel*>(QStringLiteral("Mess"));
  if (!mess || !mess->isVisible() || mess->text().isEmpty()) return {};
  if (!box.rect().contains(QRect(mess->mapTo(&box, QPoint(0, 0)), mess->size()))) return {};
  if (!(QRegion(mess->rect()) - mess->visibleRegion()).isEmpty()) return {};
  const QImage picture = const_cast<TMessageForm&>(box).grab(QRect(mess->mapTo(&box, QPoint(0, 0)), mess->size()))
                             .toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb ground = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != ground) return mess->text().toStdString();
  return {};
}

// Puts up the real message boxes; reads each as it shows, words and
// picture, and closes it with a mouse click on its Ok button, as a person
// would.
class BoxReader {
 public:
  BoxReader() {
    SetDefaultMessagePresenter(&Shown_);
    Watch_.setInterval(10);
    QObject::connect(&Watch_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<TMessageForm*>(w); box && box->isVisible() && !box->property("read").toBool()) {
          box->setProperty("read", true);
          Icon = box->IconLabel()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
          Warning = box->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Icon.size()).toImage()
                        .convertToFormat(QImage::Format_ARGB32);
          Messages.push_back(DrawnWords(*box));
          QTest::mouseClick(box->Button(TBoxButton::Ok), Qt::LeftButton);
          return;
        }
    });
  }
  ~BoxReader() { SetDefaultMessagePresenter(nullptr); }
  // Every box shown from now on is read and closed.
  void Expect() { Watch_.start(); }

  std::vector<std::string> Messages;
  QImage Icon, Warning;

 private:
  TQtMessagePresenter Shown_;
  QTimer Watch_;
};

class FileForms : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Root = fs::temp_directory_path() / ("trevona_file_forms_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root / "Jobs");
    for (const char* f : {"Kitchen.k3D", "Jobs/Base.k3D", "Jobs/Wall.k3D", "Jobs/Tall.k3D"})
      std::ofstream(Root / f) << f;
    SetDefaultMessagePresenter(&Boxes);
  }
  void TearDown() override {
    SetDefaultMessagePresenter(nullptr);
    fs::remove_all(Root);
  }
  template <class D>
  D Prepared(D d) {
    d.InitialDir = Root;
    d.Presenter = &Forms;
    return d;
  }

  fs::path Root;
  TFileDialogForms Forms;
  TScriptedMessages Boxes;
};

TEST_F(FileForms, SaveOverAnExistingFileAsksAndNoReturnsFalse) {
  TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
  for (TBoxButton answer : {TBoxButton::No, TBoxButton::Yes}) {
    Boxes.Shown.clear();
    Boxes.Answers = {answer};
    OnForm on(true, [](TFileForm& form) {
      EXPECT_EQ(form.size(), QSize(563, 363));
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Save Cabinet File As..."));
      EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("*.k3D*"));
      form.ComboBox1->setEditText(QStringLiteral("Kitchen"));
      form.AcceptButton->click();
    });
    EXPECT_EQ(d.Execute(), answer == TBoxButton::Yes);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Caption, "Warning File Overwrite");
    EXPECT_EQ(Boxes.Shown[0].Message.rfind("Do you wish to overwrite this file?", 0), 0u);
  }
  EXPECT_EQ(d.FilePath, Root / "Kitchen.k3D");
}

// The drive box names the folder the list shows; a name with a space is
// refused in a box that shows the warning picture.
TEST_F(FileForms, TheFolderIsNamedAndARefusedNameIsWarnedOf) {
  BoxReader boxes;
  TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
  OnForm on(true, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    // The whole path, or its end when the box is too narrow for it.
    auto names = [&] {
      const QString shown = form.ShellDriveBox1->currentText();
      const QString folder = QString::fromStdString(list->Model.Directory());
      return shown == folder || (shown.startsWith(QChar(0x2026)) && folder.endsWith(shown.mid(1)));
    };
    EXPECT_TRUE(names()) << form.ShellDriveBox1->currentText().toStdString();
    Click(list, QStringLiteral("Jobs"), true);
    EXPECT_NE(list->Model.Directory().find("Jobs"), std::string::npos);
    EXPECT_TRUE(names()) << form.ShellDriveBox1->currentText().toStdString();
    EXPECT_TRUE(form.ShellDriveBox1->currentText().endsWith(QStringLiteral("Jobs")));
    form.ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form.ComboBox1->lineEdit(), "Miller Kitchen");
    boxes.Expect();
    QTest::mouseClick(form.AcceptButton, Qt::LeftButton);
    // The form stays after the box, the refused name selected: the next
    // keys replace it, and Enter saves under the corrected name.
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.focusWidget() == form.ComboBox1 || form.focusWidget() == form.ComboBox1->lineEdit());
    EXPECT_EQ(form.ComboBox1->lineEdit()->selectedText(), QStringLiteral("Miller Kitchen"));
    QTest::keyClicks(form.focusWidget(), "MillerKitchen");
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(d.Execute());
  ASSERT_EQ(boxes.Messages.size(), 1u);
  EXPECT_EQ(boxes.Messages[0].rfind("Filename cannot have these symbols", 0), 0u) << boxes.Messages[0];
  ASSERT_FALSE(boxes.Icon.isNull());
  EXPECT_TRUE(boxes.Icon == boxes.Warning);
  EXPECT_EQ(d.FilePath, Root / "Jobs" / "MillerKitchen.k3D");
}

// Save pressed with the name box emptied, by the mouse and then by Enter:
// the box says the name is missing, not that the name holds a wrong symbol.
// Keys go where a person's keys go, to the widget with the focus.
TEST_F(FileForms, AnEmptyNameIsToldItIsMissing) {
  BoxReader boxes;
  TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
  OnForm on(true, [&](TFileForm& form) {
    QLineEdit* name = form.ComboBox1->lineEdit();
    ASSERT_FALSE(name->text().isEmpty());  // the proposed name
    ASSERT_TRUE(form.focusWidget() == form.ComboBox1 || form.focusWidget() == name);
    QTest::keyClick(form.focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.focusWidget(), Qt::Key_Delete);
    ASSERT_TRUE(name->text().isEmpty());
    boxes.Expect();
    QTest::mouseClick(form.AcceptButton, Qt::LeftButton);
    ASSERT_TRUE(form.isVisible());
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form.isVisible());
    QTest::keyClicks(form.focusWidget(), "Galley");
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(d.Execute());
  ASSERT_EQ(boxes.Messages.size(), 2u);
  for (const std::string& message : boxes.Messages) {
    EXPECT_EQ(message, "The file has no name.\n\nPlease type a name for the file in the \"File name:\" box, without "
                       "the extension.");
    EXPECT_EQ(message.find("symbols"), std::string::npos);
  }
  EXPECT_TRUE(boxes.Icon == boxes.Warning);
  EXPECT_EQ(d.FilePath, Root / "Galley.k3D");
}

// The nest folder's form takes the path of a folder typed in its name box
// and Enter: whole, or from the folder listed; a path of no folder is told
// in words about folders, not file names, and the form stays for another.
TEST_F(FileForms, TheNestFolderFormTakesATypedFolder) {
  BoxReader boxes;
  boxes.Expect();
  struct Case {
    std::string typed;
    fs::path chosen;
  };
  for (const Case& c : {Case{(Root / "Jobs").string(), Root / "Jobs"}, Case{"Jobs/", Root / "Jobs"},
                        Case{Root.string(), Root}}) {
    SCOPED_TRACE(c.typed);
    TXiSaveDialog d = Prepared(MakeDXFNestSaveDialog());
    OnForm on(true, [&](TFileForm& form) {
      ASSERT_TRUE(form.focusWidget() == form.ComboBox1 || form.focusWidget() == form.ComboBox1->lineEdit());
      QTest::keyClicks(form.focusWidget(), QString::fromStdString(c.typed));
      QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.Directory, c.chosen);
  }
  EXPECT_TRUE(boxes.Messages.empty()) << boxes.Messages.front();

  const std::string nowhere = (Root / "Nowhere").string();
  TXiSaveDialog d = Prepared(MakeDXFNestSaveDialog());
  OnForm on(true, [&](TFileForm& form) {
    QTest::keyClicks(form.focusWidget(), QString::fromStdString(nowhere));
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form.isVisible());
    QTest::keyClicks(form.focusWidget(), QString::fromStdString((Root / "Jobs").string()));
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(d.Execute());
  ASSERT_EQ(boxes.Messages.size(), 1u) << boxes.Messages.back();
  EXPECT_EQ(boxes.Messages[0], "There is no folder \"" + nowhere +
                                   "\".\n\nChoose the folder in the list, or type the path of a folder, then press "
                                   "Save.");
  EXPECT_EQ(d.Directory, Root / "Jobs");
}

// A default extension given without its dot ("tbf", as the colour scheme
// dialogs give it) is added with the dot, and a name typed with it is taken.
TEST_F(FileForms, ADefaultExtensionWithoutItsDotIsAddedWithIt) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  for (const Case& c : {Case{"MyShop", "MyShop.tbf"}, Case{"MyShop2.tbf", "MyShop2.tbf"}}) {
    SCOPED_TRACE(c.typed);
    TXiSaveDialog d = Prepared(TXiSaveDialog{});
    d.Mask = "*.tbf";
    d.DefaultExt = "tbf";
    d.FileName = "Untitled.tbf";
    OnForm on(true, [&](TFileForm& form) {
      form.ComboBox1->lineEdit()->selectAll();
      QTest::keyClicks(form.ComboBox1->lineEdit(), c.typed);
      QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(d.FilePath, Root / c.saved);
  }
}

TEST_F(FileForms, OpenFormEntersFoldersAndAcceptsAFileWithEnter) {
  TXiOpenDialog d = Prepared(MakeOpenCabinetDialog());
  OnForm on(false, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Untitled.k3D"));
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    Click(list, QStringLiteral("Jobs"), true);  // a double click on a folder only enters it
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(list->Model.Directory(), (Root / "Jobs").string());
    form.ButtonRec->click();  // no recent-files folder here: the list stays
    EXPECT_EQ(list->Model.Directory(), (Root / "Jobs").string());
    Click(list, QStringLiteral("Wall.k3D"));
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Wall.k3D"));
    QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
  });
  ASSERT_TRUE(d.Execute());
  EXPECT_EQ(d.FilePath, Root / "Jobs" / "Wall.k3D");
  EXPECT_EQ(TFileForm::LastFolder(false), Root / "Jobs");
}

// A path typed whole into the name box, then Enter: the form opens that
// file and hands back its folder and its bare name apart, as a pick in the
// list does (a project opened so is saved again under its name). An
// absolute path, one within the folder shown, and one that climbs out of
// it; the name without its extension gets the default one.
TEST_F(FileForms, APathTypedWholeGivesItsFolderAndItsName) {
  fs::create_directories(Root / "Jobs" / "Old");
  std::ofstream(Root / "Jobs" / "Kitchen.kpJ") << "job";
  std::ofstream(Root / "Jobs" / "Old" / "Bath.kpJ") << "job";
  struct Case {
    std::string typed;
    fs::path folder;
    const char* name;
  };
  const Case cases[] = {{(Root / "Jobs" / "Kitchen.kpJ").string(), Root / "Jobs", "Kitchen.kpJ"},
                        {"Jobs/Old/Bath", Root / "Jobs" / "Old", "Bath.kpJ"},
                        {(Root / "Jobs" / "Old" / ".." / "Kitchen.kpJ").string(), Root / "Jobs", "Kitchen.kpJ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TXiOpenDialog d = Prepared(MakeOpenJobDialog());
    OnForm on(false, [&](TFileForm& form) {
      form.ComboBox1->lineEdit()->selectAll();
      QTest::keyClicks(form.ComboBox1->lineEdit(), QString::fromStdString(c.typed));
      QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, c.name);
    EXPECT_EQ(d.Directory, c.folder);
    EXPECT_EQ(d.FilePath, c.folder / c.name);
  }
}

// Folder and file names that are no UTF-8 text show with stand-in
// characters, and what the form hands back is still their own bytes: the
// folder entered, the file opened, the files picked.
TEST_F(FileForms, NamesInBytesThatAreNoTextComeBackAsTheirBytes) {
  const std::string folder = "Jobs\xff", file = "K\xfc" "che.k3D", other = "Bad\xe9.k3D";
  fs::create_directories(Root / folder);
  for (const std::string& f : {file, other}) std::ofstream(Root / folder / f) << f;
  TXiOpenDialog d = Prepared(MakeOpenCabinetDialog());
  {
    OnForm on(false, [&](TFileForm& form) {
      Click(form.ShellListBox1, QString::fromStdString(folder), true);
      EXPECT_EQ(form.ShellListBox1->Model.Directory(), (Root / folder).string());
      Click(form.ShellListBox1, QString::fromStdString(file));
      QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(d.Execute());
  }
  EXPECT_EQ(d.FilePath, Root / folder / file);
  EXPECT_TRUE(fs::exists(d.FilePath));

  TXiOpenDialog many = Prepared(MakeGetCabinetsDialog());
  many.InitialDir = Root / folder;
  OnForm on(false, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    list->doItemsLayout();
    for (const std::string& name : {file, other}) {
      const auto items = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(items.front()).center());
      ASSERT_TRUE(test::WaitPastPostedEvents());
    }
    QTest::mouseClick(form.AcceptButton, Qt::LeftButton);
  });
  ASSERT_TRUE(many.Execute());
  EXPECT_EQ(many.Files, (std::vector<std::string>{other, file}));
}

// A rename left as the name was shown changes nothing, though the name is
// no UTF-8 text and shows with stand-in characters.
TEST_F(FileForms, ARenameLeftAsShownKeepsANameInBytesThatAreNoText) {
  const std::string file = "K\xfc" "che.k3D";
  std::ofstream(Root / "Jobs" / file) << file;
  TXiOpenDialog d = Prepared(MakeOpenCabinetDialog());
  d.InitialDir = Root / "Jobs";
  OnForm on(false, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    Click(list, QString::fromStdString(file));
    QTest::mouseClick(form.EditButton, Qt::LeftButton);
    ASSERT_NE(list->RenameEditor(), nullptr);
    QTest::keyClick(list->RenameEditor(), Qt::Key_Return);
    EXPECT_EQ(list->RenameEditor(), nullptr);
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  });
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(fs::exists(Root / "Jobs" / file));
  EXPECT_FALSE(fs::exists(Root / "Jobs" / QString::fromStdString(file).toStdString()));
  EXPECT_TRUE(Boxes.Shown.empty());
}

// A home folder named in bytes that are no UTF-8 text: the place buttons
// and the drive box go to it and its folders by their bytes, and the form
// still keeps it from being deleted, in a box that names it readably.
TEST_F(FileForms, AHomeFolderNamedInBytesThatAreNoTextIsTheFormsHome) {
  const fs::path home = Root / "Heim\xff";
  for (const char* folder : {"Desktop", "Documents"}) fs::create_directories(home / folder);
  const test::TSetEnvironment homeVariable("HOME", home.string());
  const test::TSetEnvironment settings("XDG_CONFIG_HOME", (home / ".config").string());
  TXiOpenDialog d = Prepared(MakeOpenCabinetDialog());
  OnForm on(false, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    Click(list, QString::fromStdString(home.filename().string()), true);
    ASSERT_EQ(list->Model.Directory(), home.string());
    Boxes.Answers = {TBoxButton::None};
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Message, "Cannot delete this folder: " + (Root / "Heim?").string());

    QTest::mouseClick(form.ButtonDesk, Qt::LeftButton);
    EXPECT_EQ(list->Model.Directory(), (home / "Desktop").string());
    QTest::mouseClick(form.ButtonDocs, Qt::LeftButton);
    EXPECT_EQ(list->Model.Directory(), (home / "Documents").string());
    // The drive box shows the folder under its drive, the home folder.
    QTest::keyClick(form.ShellDriveBox1, Qt::Key_Up);
    EXPECT_EQ(list->Model.Directory(), home.string());
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  });
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(fs::is_directory(home / "Desktop"));
}

TEST_F(FileForms, MultiSelectAndTheCloseBox) {
  TXiOpenDialog d = Prepared(MakeGetCabinetsDialog());
  d.InitialDir = Root / "Jobs";
  {
    OnForm on(false, [&](TFileForm& form) {
      EXPECT_FALSE(form.DeleteButton->isEnabled());
      TShellListBox* list = form.ShellListBox1;
      for (const char* name : {"Wall.k3D", "Base.k3D"}) list->findItems(name, Qt::MatchExactly).front()->setSelected(true);
      form.AcceptButton->click();
      ASSERT_EQ(form.ComboBox1->count(), 2);
      EXPECT_EQ(form.ComboBox1->itemText(0), QStringLiteral("Base.k3D"));
    });
    ASSERT_TRUE(d.Execute());
  }
  EXPECT_EQ(d.Files, (std::vector<std::string>{"Base.k3D", "Wall.k3D"}));  // list order
  EXPECT_EQ(d.FileName, "Untitled.k3D");

  // The close box: nothing chosen, and the last folder stays where a button
  // last closed the form.
  const fs::path last = TFileForm::LastFolder(false);
  TXiOpenDialog open = Prepared(MakeOpenCabinetDialog());
  {
    OnForm close(false, [](TFileForm& form) {
      form.ShellListBox1->Model.ChangeDir(form.ShellListBox1->Model.Directory() + "/Jobs");
      form.close();  // the window's close box
    });
    EXPECT_FALSE(open.Execute());
  }
  EXPECT_EQ(open.Directory, Root);
  EXPECT_EQ(TFileForm::LastFolder(false), last);

  // The next showing goes back there with the last-folder button.
  OnForm back(false, [&](TFileForm& form) {
    form.LastFolderVisit->click();
    EXPECT_EQ(form.ShellListBox1->Model.Directory(), last.string());
    form.AcceptButton->click();
  });
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.Directory, last);
}

// Files picked with Ctrl-clicks are named in the name box as they are
// picked, each in quotes when there are several; nothing picked, nothing named.
TEST_F(FileForms, PickedFilesAreNamedInTheNameBox) {
  TXiOpenDialog d = Prepared(MakeGetCabinetsDialog());
  d.InitialDir = Root / "Jobs";
  {
    OnForm on(false, [&](TFileForm& form) {
      TShellListBox* list = form.ShellListBox1;
      const auto named = [&] { return form.ComboBox1->currentText().toStdString(); };
      EXPECT_EQ(named(), "");
      Click(list, QStringLiteral("Wall.k3D"));
      EXPECT_EQ(named(), "Wall.k3D");
      Click(list, QStringLiteral("Base.k3D"), false, Qt::ControlModifier);
      EXPECT_EQ(named(), "\"Base.k3D\" \"Wall.k3D\"");
      Click(list, QStringLiteral("Tall.k3D"), false, Qt::ControlModifier);
      EXPECT_EQ(named(), "\"Base.k3D\" \"Tall.k3D\" \"Wall.k3D\"");
      // With TREVONA_SHOTS naming a folder (a run on an X server), what the
      // screen shows of the form is saved for a person to look at.
      if (const char* folder = std::getenv("TREVONA_SHOTS"); folder && test::WaitPastPostedEvents()) {
        const QPoint at = form.mapToGlobal(QPoint(0, 0));
        QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), form.width(), form.height())
            .save(QString::fromLocal8Bit(folder) + QStringLiteral("/file-form-picked.png"));
      }
      Click(list, QStringLiteral("Wall.k3D"), false, Qt::ControlModifier);
      EXPECT_EQ(named(), "\"Base.k3D\" \"Tall.k3D\"");
      QTest::mouseClick(form.AcceptButton, Qt::LeftButton);
    });
    ASSERT_TRUE(d.Execute());
  }
  EXPECT_EQ(d.Files, (std::vector<std::string>{"Base.k3D", "Tall.k3D"}));
}

// Each of the main window's file forms, the one that asks for the cabinets
// of a new project first, is wide enough for its whole title in a title bar
// (the caption in the bar's bold font beside the bar's icon and buttons),
// the list and the name boxes taking the room, and no control outside the
// form or over another. Cancel is pressed with the mouse.
TEST_F(FileForms, EachFormIsWideEnoughForItsWholeTitle) {
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  struct TShown {
    QString title;
    QRect form;
    std::vector<std::pair<QString, QRect>> controls;
  };
  auto look = [](TShown& shown) {
    return [&shown](TFileForm& form) {
      shown.title = form.windowTitle();
      shown.form = form.rect();
      for (QWidget* w : std::initializer_list<QWidget*>{form.ShellDriveBox1, form.LastFolderVisit, form.History,
                                                         form.MakeFolder, form.EditButton, form.DeleteButton,
                                                         form.ShellListBox1, form.ComboBox1, form.ComboBox2,
                                                         form.AcceptButton, form.CancelButton})
        shown.controls.emplace_back(w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className())
                                                               : w->objectName(),
                                    QRect(w->mapTo(&form, QPoint(0, 0)), w->size()));
      QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    };
  };
  auto check = [&](const TShown& shown, const std::string& expected) {
    ASSERT_EQ(shown.title.toStdString(), expected) << "the form did not open";
    const int needs = title.horizontalAdvance(shown.title) + TitleBarAllowance(title);
    EXPECT_GE(shown.form.width(), needs) << "\"" << expected << "\" needs " << title.horizontalAdvance(shown.title)
                                         << " px in the title bar's font and the bar's icon and buttons "
                                         << TitleBarAllowance(title) << " px; the form is " << shown.form.width()
                                         << " px wide";
    for (std::size_t i = 0; i < shown.controls.size(); ++i) {
      const auto& [name, rect] = shown.controls[i];
      EXPECT_TRUE(shown.form.contains(rect)) << name.toStdString() << " lies outside the form";
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(rect.intersects(shown.controls[j].second))
            << name.toStdString() << " lies over " << shown.controls[j].first.toStdString();
    }
    const QRect list = shown.controls[6].second;
    EXPECT_LE(shown.form.right() - list.right(), 12) << "the list leaves the form's right side empty";
  };
  for (TXiOpenDialog d : {MakeGetCabinetsDialog(), MakeOpenCabinetDialog(), MakeOpenJobDialog()}) {
    d = Prepared(d);
    TShown shown;
    {
      OnForm on(false, look(shown));
      EXPECT_FALSE(d.Execute());
    }
    check(shown, d.Title);
  }
  for (TXiSaveDialog d : {MakeDXFNestSaveDialog(), MakeSaveCabinetDialog(), MakeSaveJobDialog()}) {
    d = Prepared(d);
    TShown shown;
    {
      OnForm on(true, look(shown));
      EXPECT_FALSE(d.Execute());
    }
    check(shown, d.Title);
  }
}

TEST_F(FileForms, ColoursComeFromTheSkinElseFromTheSchemeSetLast) {
  TXiOpenDialog a = Prepared(MakeOpenCabinetDialog()), b = Prepared(MakeOpenCabinetDialog());
  a.WriteButtonScheme(TButtonScheme::bsNeoSky);
  b.WriteButtonScheme(TButtonScheme::bsSilver);
  a.WriteDialogScheme(TDialogScheme::dsSky);
  TPanelColours panel;
  TButtonColours buttons;
  auto look = [&](TFileForm& form) {
    panel = form.XiPanel1->Colours();
    buttons = static_cast<TXiButton*>(form.AcceptButton)->Look().Colours;
    form.CancelButton->click();
  };
  {
    OnForm on(false, look);
    EXPECT_FALSE(a.Execute());
  }
  EXPECT_EQ(buttons.Normal.Face, 0xE0E0E0u);  // bsSilver, set last, on the other dialog
  EXPECT_FALSE(buttons.GradientFace);
  EXPECT_EQ(panel.Gradient, 0xFFE0C1u);

  TSkinColours skin;
  skin.Panel.Face = 0x123456;
  skin.Buttons.Over.Text = 0x654321;
  a.Gradient = &skin;
  {
    OnForm on(false, look);
    EXPECT_FALSE(a.Execute());
  }
  EXPECT_EQ(panel.Face, 0x123456u);
  EXPECT_EQ(buttons.Over.Text, 0x654321u);
}

TEST_F(FileForms, RenameInPlaceAndTheDriveBox) {
  TXiOpenDialog d = Prepared(MakeOpenCabinetDialog());
  d.InitialDir = Root / "Jobs";
  OnForm on(false, [&](TFileForm& form) {
    TShellListBox* list = form.ShellListBox1;
    Click(list, QStringLiteral("Wall.k3D"));
    form.EditButton->click();
    ASSERT_NE(list->RenameEditor(), nullptr);
    EXPECT_EQ(list->RenameEditor()->text(), QStringLiteral("Wall.k3D"));
    list->RenameEditor()->setText(QStringLiteral("Side.k3D"));
    QTest::keyClick(list->RenameEditor(), Qt::Key_Return);
    EXPECT_EQ(list->RenameEditor(), nullptr);
    EXPECT_EQ(list->findItems(QStringLiteral("Side.k3D"), Qt::MatchExactly).size(), 1);

    // A rename dropped by a click elsewhere changes nothing.
    Click(list, QStringLiteral("Base.k3D"));
    form.EditButton->click();
    ASSERT_NE(list->RenameEditor(), nullptr);
    list->RenameEditor()->setText(QStringLiteral("Lost.k3D"));
    Click(list, QStringLiteral("Tall.k3D"));
    EXPECT_EQ(list->RenameEditor(), nullptr);

    // Choosing the home folder in the drive box lists it and keeps it chosen.
    const auto& drives = form.ShellDriveBox1->Drives();
    int home = -1;
    for (std::size_t i = 0; i < drives.size(); ++i)
      if (drives[i].Path == QDir::homePath().toStdString()) home = static_cast<int>(i);
    ASSERT_GE(home, 0);
    form.ShellDriveBox1->ChooseDrive(home);
    EXPECT_EQ(list->Model.Directory(), QDir::homePath().toStdString());
    EXPECT_EQ(form.ShellDriveBox1->currentIndex(), home);
    form.CancelButton->click();
  });
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(fs::exists(Root / "Jobs" / "Side.k3D"));
  EXPECT_FALSE(fs::exists(Root / "Jobs" / "Wall.k3D"));
  EXPECT_TRUE(fs::exists(Root / "Jobs" / "Base.k3D"));
  EXPECT_FALSE(fs::exists(Root / "Jobs" / "Lost.k3D"));
}

}  // namespace
}  // namespace trevona
