// The main window closed as a window manager closes it (Alt+F4, the title
// bar's close: a WM_DELETE_WINDOW message from X) while a DXF run's box is
// open. Qt drops a close to a window a box holds; the program keeps it, and
// once the person has answered the run's boxes and is done with what they
// opened, it closes as File > Exit does, with the unsaved cabinet's
// question. Real boxes on a real X screen, answered with the mouse.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cabinet/RecordIndex.h"
#include "cnc/qt/NestForm.h"
#include "support/WaitUntil.h"
#include "ui/CncMenus.h"
#include "ui/PagesWindow.h"
#include "ui/RealBoxes.h"

namespace trevona {
namespace {

constexpr const char* kProcessing =
    "Please allow time for procressing. The mouse will be disabled during writing of DXF files and building of the "
    "nest.\n\nAre you ready to continue?";
constexpr const char* kRunDone =
    "DXF folders with files have been created for cutlist selected. Do not quit the program or the files will be "
    "deleted.";
constexpr const char* kNotSaved = "This cabinet has not been saved, do you wish to save it?";

std::uint32_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Counts the window manager's closes that reach the program for a window.
class TCloseWatch : public QAbstractNativeEventFilter {
 public:
  TCloseWatch(std::uint32_t protocols, std::uint32_t deleteWindow, std::uint32_t window)
      : Protocols_(protocols), Delete_(deleteWindow), Window_(window) {
    qApp->installNativeEventFilter(this);
  }
  ~TCloseWatch() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_client_message_event_t*>(message);
    if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && e->type == Protocols_ && e->data.data32[0] == Delete_ &&
        e->window == Window_)
      ++Seen;
    return false;
  }
  int Seen = 0;

 private:
  std::uint32_t Protocols_, Delete_, Window_;
};

class HeldCloseWindow : public PagesWindow {
 protected:
  // A length typed in and not saved: the close asks about the cabinet.
  void SetUp() override {
    PagesWindow::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Depth = Cab().dims[Dim::CabinetDepth];
    EditedCab().dims[Dim::CabinetDepth] = 21;
  }
  double Depth = 0;  // the template's, before the edit
  // WM_DELETE_WINDOW sent to the main window from a connection of its own,
  // as a window manager sends it; returns once the program has read it
  // (Qt has then taken or dropped it).
  void CloseAsTheWindowManager() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const std::uint32_t protocols = Atom(c, "WM_PROTOCOLS"), deleteWindow = Atom(c, "WM_DELETE_WINDOW");
    const auto window = static_cast<std::uint32_t>(Form->winId());
    TCloseWatch watch(protocols, deleteWindow, window);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = protocols;
    e.data.data32[0] = deleteWindow;
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    ASSERT_TRUE(test::WaitUntil([&] { return watch.Seen == 1; })) << "the program never read the close";
  }
  static bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }
  TNestForm* Nest() { return Form->CncMenus().MadeNestForm(); }
};

struct TCloseCase {
  const char* Name;
  std::size_t CloseAtBox;  // 0: the processing question, 1: "See Nest"/"Continue"
  test::TBoxStep Nest;     // the answer to "See Nest"/"Continue"
  test::TBoxStep Asked;    // the answer to the cabinet's question
  bool Closes;
};
// Named by the case in the test's name, which stays the same from build to build.
void PrintTo(const TCloseCase& c, std::ostream* out) { *out << c.Name; }

class HeldCloseRun : public HeldCloseWindow, public ::testing::WithParamInterface<TCloseCase> {};

// The close given while the run's box is open (the processing question or
// the closing "See Nest"/"Continue"), then the boxes answered: the close
// comes when the run has ended, with the unsaved cabinet's question; "No"
// to it ends the program, Escape keeps it with nothing lost. "See Nest"
// shows the nest first (its files are removed when the program closes):
// the close comes when the person closes the nest window.
TEST_P(HeldCloseRun, AWindowManagersCloseDuringADxfRunComesOnceTheRunsBoxesAreAnswered) {
  const TCloseCase& c = GetParam();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Yes, c.Nest, c.Asked};
  bool sent = false;
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() != c.CloseAtBox + 1 || sent) return;
    sent = true;
    ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  };
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2; })) << "the run asked nothing";
  ASSERT_TRUE(sent);
  EXPECT_EQ(boxes.Shown[0], kProcessing);
  EXPECT_TRUE(StartsWith(boxes.Shown[1], kRunDone)) << boxes.Shown[1];
  if (c.Nest == test::TBoxStep::Yes) {
    // The nest the person asked to see stays until they close it.
    ASSERT_TRUE(test::WaitUntil([&] { return Nest() && Nest()->isVisible(); }));
    ASSERT_TRUE(test::WaitPastPostedEvents());
    EXPECT_EQ(boxes.Shown.size(), 2u) << boxes.Shown.back();
    EXPECT_TRUE(Form->isVisible());
    QTest::keyClick(Nest(), Qt::Key_Escape);
  }
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 3; })) << "the close was lost";
  EXPECT_EQ(boxes.Shown[2], kNotSaved);
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown.size(), 3u) << "asked again: " << boxes.Shown.back();
  EXPECT_TRUE(boxes.Steps.empty());
  EXPECT_EQ(Form->isVisible(), !c.Closes);
  EXPECT_EQ(Form->Closed(), c.Closes);
  EXPECT_DOUBLE_EQ(Cab().dims[Dim::CabinetDepth], 21.0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HeldCloseRun,
    ::testing::Values(TCloseCase{"AtTheProcessingQuestionThenContinueThenEscape", 0, test::TBoxStep::No,
                                 test::TBoxStep::Escape, false},
                      TCloseCase{"AtSeeNestThenContinueThenNo", 1, test::TBoxStep::No, test::TBoxStep::No, true},
                      TCloseCase{"AtSeeNestThenSeeNestThenNo", 1, test::TBoxStep::Yes, test::TBoxStep::No, true}),
    [](const ::testing::TestParamInfo<TCloseCase>& info) { return std::string(info.param.Name); });

// Any box of the program holds the close the same way: here the word of a
// Machining switch that cannot be set. Ok, then the cabinet's question.
TEST_F(HeldCloseWindow, AWindowManagersCloseDuringAnyBoxComesOnceItIsAnswered) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Ok, test::TBoxStep::Escape};
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() == 1) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
  };
  EditedCab().Milling[MillingItem::ShelvesAdjustable] = 0;
  ASSERT_TRUE(ByMenu(Form->CncMenus().Action("LineBoreEnable")));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 2; }))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back());
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown,
            (std::vector<std::string>{
                "For this operation to work please select shelves adjustable in milling on the right.", kNotSaved}));
  EXPECT_TRUE(Form->isVisible());
}

// The project's DXF run of three cabinets holds the close the same way,
// until its nest's question is answered; with nothing unsaved the program
// then ends without a question.
TEST_F(HeldCloseWindow, AWindowManagersCloseDuringAProjectDxfRunComesOnceItsBoxesAreAnswered) {
  EditedCab().dims[Dim::CabinetDepth] = Depth;
  Boxes.Answers = {TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes, TBoxButton::Yes};
  ASSERT_NO_FATAL_FAILURE(AddCabinetsToProject({"Sink.k3D", "Drawers.k3D", "Filler.k3D"}));
  Boxes.Answers.clear();
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::No};
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() == 1) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
  };
  ASSERT_TRUE(ByMenu("ProjectAllCabinetsDXF"));
  ASSERT_TRUE(test::WaitUntil([&] { return Form->Closed(); }))
      << "the close was lost: " << (boxes.Shown.empty() ? std::string("no box") : boxes.Shown.back());
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0], kProcessing);
  EXPECT_TRUE(StartsWith(boxes.Shown[1], kRunDone)) << boxes.Shown[1];
  EXPECT_FALSE(Form->isVisible());
}

// A nest window left open from an earlier run holds no close: given while
// a box is open over the window, the close comes once the box is answered,
// the nest window still shown.
TEST_F(HeldCloseWindow, ANestWindowOpenBeforeTheCloseDoesNotHoldIt) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Yes, test::TBoxStep::Yes, test::TBoxStep::Ok, test::TBoxStep::Escape};
  boxes.WhileOpen = [&] {
    if (boxes.Shown.size() == 3) {
      ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
    }
  };
  ASSERT_TRUE(ByMenu("CutListDXFSingle"));
  ASSERT_TRUE(test::WaitUntil([&] { return Nest() && Nest()->isVisible(); }));
  EditedCab().Milling[MillingItem::ShelvesAdjustable] = 0;
  ASSERT_TRUE(ByMenu(Form->CncMenus().Action("LineBoreEnable")));
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 4; }))
      << "the close was lost: " << boxes.Shown.back();
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown[3], kNotSaved);
  EXPECT_EQ(boxes.Shown.size(), 4u);
  EXPECT_TRUE(Nest()->isVisible());
  EXPECT_TRUE(Form->isVisible());
}

// With no box open the close is Qt's own: the question comes at once and
// once only, and Escape leaves the window as it was.
TEST_F(HeldCloseWindow, AWindowManagersCloseWithNoBoxOpenAsksOnce) {
  test::TRealBoxes boxes(&Boxes);
  boxes.Steps = {test::TBoxStep::Escape};
  ASSERT_NO_FATAL_FAILURE(CloseAsTheWindowManager());
  ASSERT_TRUE(test::WaitUntil([&] { return boxes.Shown.size() >= 1; })) << "the close was lost";
  ASSERT_TRUE(test::WaitPastPostedEvents());
  EXPECT_EQ(boxes.Shown, std::vector<std::string>{kNotSaved});
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->Closed());
}

}  // namespace
}  // namespace trevona
