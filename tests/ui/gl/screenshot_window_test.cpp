// The view printed and shot under xvfb-run: the print frame has the print
// look (white background), the screen shot what the screen shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <unistd.h>

#include <memory>

#include "core/XiDialog.h"
#include "cutlist/Cut.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "platform/qt/GLViewer.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include <QTimer>
#include "GlApp.h"
#include "ui/MainForm.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

using test::App;
using test::SettleUntil;

class TOkPresenter : public IMessagePresenter {
 public:
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    Shown.push_back(box.Message);
    return TBoxButton::Ok;
  }
  void ShowStandardMessage(const std::string& text) override { Shown.push_back(text); }
  std::vector<std::string> Shown;
};

// Keeps the last picture printed.
class TPicturePrinter : public TRecordingPrinter {
 public:
  TImage Last;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override {
    Last = picture;
    TRecordingPrinter::StretchDraw(rect, picture);
  }
};

// Each test works in its own copy of the data folder; the folder, the
// working folder and the message boxes are put back however the test ends.
class ScreenShotWindow : public ::testing::Test {
 protected:
  void Enter(const std::string& tag) {
    App();
    Dir = fs::temp_directory_path() / (tag + "-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::copy(TREVONA_TEST_DATA, Dir, fs::copy_options::recursive);
    Previous = fs::current_path();
    fs::current_path(Dir);
  }
  // A shown main window on the copy, its printing caught by Printer.
  bool Open(const std::string& tag) {
    Enter(tag);
    Form = std::make_unique<TMainForm>();
    SetDefaultMessagePresenter(&Boxes);  // the form set its own
    Form->resize(900, 650);
    Form->show();
    if (!Form->StartUp()) return false;
    Form->Cut1().Printer = &Printer;
    return true;
  }
  void TearDown() override {
    if (Form) Form->Cut1().Printer = nullptr;
    Form.reset();
    SetDefaultMessagePresenter(nullptr);
    if (Dir.empty()) return;
    fs::current_path(Previous);
    fs::remove_all(Dir);
  }

  TOkPresenter Boxes;
  fs::path Dir, Previous;
  TPicturePrinter Printer;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(ScreenShotWindow, TheScreenShotHasTheScreensLookAndThePrintTheWhiteOne) {
  ASSERT_TRUE(Open("trevona-screenshot"));
  TMainForm& form = *Form;
  TPicturePrinter& printer = Printer;
  QString opened;
  form.OpenFileExternally = [&](const QString& path) { opened = path; };

  form.SessionAction("CabinetViewOnly")->trigger();
  ASSERT_TRUE(SettleUntil([&] { return printer.Documents.size() == 1; }));
  ASSERT_GT(printer.Last.Width, 10);
  EXPECT_EQ(printer.Last.RgbAt(2, 2), 0xFFFFFFu);  // the print look
  EXPECT_TRUE(printer.Documents[0].Texts.empty());

  form.SessionAction("PrintPaintView")->trigger();
  ASSERT_TRUE(SettleUntil([&] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened, form.ScreenShotPath());
  const QImage shot(opened, "BMP");
  ASSERT_FALSE(shot.isNull());
  const QRgb background = form.ScreenColor.rgb() & 0xFFFFFF;
  EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, background);
  EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3) & 0xFFFFFF, background);
}

TEST_F(ScreenShotWindow, AJobPrintsEveryCabinetOfTheProjectWithItsPictureAndList) {
  ASSERT_TRUE(Open("trevona-jobprint"));
  TMainForm& form = *Form;
  TPicturePrinter& printer = Printer;
  TProjectRecord& p = form.Projects().Project();
  p.CabinetCount = 3;
  for (int i = 0; i < 3; ++i) {
    TCabinetRecord c = form.Session().CurrentCabinet;
    c.dims[1] = 18 + 6 * i;
    c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
    ASSERT_TRUE(CopyCabinetToSlot(c, p, i, TSlotCopy::All));
  }
  form.Projects().FillCabinetList();
  // The job's clocks, quicker than the shop's two seconds.
  for (const char* name : {"JobPrintingA", "JobPrintingB"}) form.SessionTimer(name)->setInterval(30);

  form.SessionAction("AllCabinetsJobCutList")->trigger();
  ASSERT_TRUE(form.PrintCommands().JobRunning);
  // A printed page is a document: each cabinet's starts with its picture
  // and goes on with its list. The last one prints after the job's end.
  auto pictures = [&] {
    std::size_t n = 0;
    for (const auto& doc : printer.Documents) n += doc.Pictures.size();
    return n;
  };
  ASSERT_TRUE(SettleUntil([&] { return !form.PrintCommands().JobRunning && pictures() == 3; }, 30000))
      << pictures();
  std::vector<std::string> named;
  for (const auto& doc : printer.Documents) {
    EXPECT_FALSE(doc.Texts.empty());
    for (const auto& t : doc.Texts)
      if (t.Text.rfind("Cabinet Name: ", 0) == 0 && (named.empty() || named.back() != t.Text.substr(0, 22)))
        named.push_back(t.Text.substr(0, 22));
  }
  EXPECT_EQ(named, (std::vector<std::string>{"Cabinet Name: Cab1.k3D", "Cabinet Name: Cab2.k3D",
                                             "Cabinet Name: Cab3.k3D"}));
  EXPECT_EQ(printer.Documents.front().Pictures.size(), 1u);
  // The last cabinet stays in the editor.
  EXPECT_EQ(form.Session().CurrentCabinet.FileName.Get(), "Cab3.k3D");
}

}  // namespace
}  // namespace trevona
