#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "cabinet/qt/FractionForm.h"
#include "dialogs/qt/MessageForm.h"
#include "support/App.h"
#include "support/DataCopy.h"
#include "platform/Files.h"

namespace trevona {
namespace {

using test::App;

// Runs `act` once the modal window is up. A watchdog ends any modal window
// still open after a few seconds, so a broken test fails instead of hanging.
class WhenShown {
 public:
  explicit WhenShown(std::function<void()> act) {
    App();
    QTimer::singleShot(0, std::move(act));
    Watchdog_.setSingleShot(true);
    QObject::connect(&Watchdog_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window was still open; closed by the watchdog";
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    Watchdog_.start(5000);
  }

 private:
  QTimer Watchdog_;
};

void ClickItem(QListWidget* list, const QString& text) {
  auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << text.toStdString();
  QRect rect = list->visualItemRect(items.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The Fraction Helper on its real window, titled as the width's.
struct TFractionRig {
  TFractionRig() {
    App();
    fraction.SetWindow(&window);
    fraction.SetInput(&input);
    fraction.Title = "Cabinet Width";
  }
  TScriptedMessages messages;
  TQtFractionWindow window{&messages};
  TFractionInput input;
  TFraction fraction;
};

TEST(DialogWindows, FractionHelperAsksAndAnswers) {
  TFractionRig rig;
  TQtFractionWindow& window = rig.window;
  TScriptedMessages& messages = rig.messages;
  TFraction& fraction = rig.fraction;
  fraction.DataWhole = 32;
  fraction.DataFraction = 0.5;

  {  // Enter keeps the preselected 1/2.
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Cabinet Width"));
      EXPECT_GE(form->width(), TFractionForm::ClientWidth);
      EXPECT_GE(form->height(), 287);
      EXPECT_EQ(form->Measure()->text(), QStringLiteral("Inches:"));
      EXPECT_EQ(form->Edit1()->text(), QStringLiteral("32"));
      EXPECT_EQ(form->Edit1()->toolTip(),
                QStringLiteral("Type whole number here then select fraction from list below."));
      EXPECT_EQ(form->FractionListing()->count(), 15);
      ASSERT_NE(form->FractionListing()->currentItem(), nullptr);
      EXPECT_EQ(form->FractionListing()->currentItem()->text(), QStringLiteral("1/2"));
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
    });
    ASSERT_TRUE(fraction.Execute());
    EXPECT_DOUBLE_EQ(fraction.RealValue, 32.5);
    EXPECT_EQ(fraction.ReturnData, "32 1/2");
  }

  {  // Down in the whole-number box moves to the next fraction.
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      QTest::keyClick(form->Edit1(), Qt::Key_Down);
      EXPECT_EQ(form->FractionListing()->currentItem()->text(), QStringLiteral("9/16"));
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
    });
    ASSERT_TRUE(fraction.Execute());
    EXPECT_EQ(fraction.ReturnData, "32 9/16");
  }

  {  // A typed whole number and a click on 3/4.
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      form->Edit1()->selectAll();
      QTest::keyClicks(form->Edit1(), "30");
      ClickItem(form->FractionListing(), QStringLiteral("3/4"));
    });
    ASSERT_TRUE(fraction.Execute());
    EXPECT_EQ(fraction.ReturnData, "30 3/4");
  }

  {  // The 1/32 toggle, then a word typed and the window closed: nothing stored.
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      QTest::mouseClick(form->StyleList(), Qt::LeftButton);
      EXPECT_TRUE(form->StyleList()->isChecked());
      EXPECT_EQ(form->FractionListing()->count(), 31);
      form->Edit1()->selectAll();
      QTest::keyClicks(form->Edit1(), "x");
      QTest::keyClick(form->Edit1(), Qt::Key_Return);  // refused: the window stays
      EXPECT_TRUE(form->isVisible());
      QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(fraction.Execute());
    EXPECT_EQ(fraction.ReturnData, "30 3/4");
    ASSERT_FALSE(messages.StandardMessages.empty());
    EXPECT_EQ(messages.StandardMessages.front(), TFractionInput::WholeNumberMessage);
  }

  {  // A long dimension name is shown whole above the box; "30 1/2" typed is
     // refused as it stands, not cut to "30".
    fraction.Title = "Opening Section A Partition Drawer Height";
    messages.StandardMessages.clear();
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      QLabel* heading = form->Heading();
      EXPECT_TRUE(heading->isVisible());
      EXPECT_EQ(heading->text(), QString::fromStdString(fraction.Title));
      const QRect needed =
          heading->fontMetrics().boundingRect(QRect(0, 0, heading->width(), 1 << 16), Qt::TextWordWrap, heading->text());
      EXPECT_LE(needed.width(), heading->width());
      EXPECT_LE(needed.height(), heading->height());
      EXPECT_TRUE(form->rect().contains(heading->geometry()));
      EXPECT_LE(heading->geometry().bottom(), form->Measure()->geometry().top());
      EXPECT_TRUE(form->rect().contains(form->FractionAbort()->geometry()));
      form->Edit1()->selectAll();
      QTest::keyClicks(form->Edit1(), "30 1/2");
      EXPECT_EQ(form->Edit1()->text(), QStringLiteral("30 1/2"));
      QTest::keyClick(form->Edit1(), Qt::Key_Return);  // refused: the window stays
      EXPECT_TRUE(form->isVisible());
      form->Edit1()->selectAll();
      QTest::keyClicks(form->Edit1(), "1000");  // a whole number, but longer than the box takes
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
      EXPECT_TRUE(form->isVisible());
      QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(fraction.Execute());
    EXPECT_EQ(fraction.ReturnData, "30 3/4");
    ASSERT_FALSE(messages.StandardMessages.empty());
    for (const std::string& m : messages.StandardMessages) EXPECT_EQ(m, TFractionInput::WholeNumberMessage);
    EXPECT_EQ(messages.StandardMessages.back(), TFractionInput::WholeNumberMessage);
    fraction.Title = "Cabinet Width";
  }

  {  // Decimals: the list is hidden; an untouched value goes back exactly.
    fraction.FractionOn = false;
    fraction.DecimalOn = true;
    fraction.DataWhole = 12;
    fraction.DataFraction = 0.3456;
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      EXPECT_EQ(form->Measure()->text(), QStringLiteral("Decimals:"));
      EXPECT_EQ(form->Edit1()->text(), QStringLiteral("12.34"));
      EXPECT_FALSE(form->FractionListing()->isVisible());
      EXPECT_FALSE(form->FractionAbort()->isEnabled());
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
    });
    ASSERT_TRUE(fraction.Execute());
    EXPECT_DOUBLE_EQ(fraction.RealValue, 12.3456);
    EXPECT_EQ(fraction.ReturnData, "12.34");
  }

  {  // Millimetres with a decimal comma: Enter is refused with its reason, and
     // Escape then leaves without telling it again. A text not yet refused is
     // told once as the window closes.
    fraction.FractionOn = false;
    fraction.DecimalOn = false;
    struct TCase {
      const char* what;
      bool enterFirst;
    };
    for (const TCase& c : {TCase{"Enter, then Escape", true}, TCase{"Escape alone", false}}) {
      SCOPED_TRACE(c.what);
      messages.StandardMessages.clear();
      WhenShown when([&] {
        TFractionForm* form = window.Form();
        form->Edit1()->selectAll();
        QTest::keyClicks(form->Edit1(), "595,5");
        if (c.enterFirst) {
          QTest::keyClick(form->Edit1(), Qt::Key_Return);  // refused: the window stays
          EXPECT_TRUE(form->isVisible());
        }
        QTest::keyClick(form, Qt::Key_Escape);
      });
      EXPECT_FALSE(fraction.Execute());
      EXPECT_EQ(fraction.ReturnData, "12.34");
      ASSERT_EQ(messages.StandardMessages.size(), 1u) << "the refusal was told "
                                                      << messages.StandardMessages.size() << " times";
      EXPECT_EQ(messages.StandardMessages[0].rfind("\"595,5\" is not a number.", 0), 0u)
          << messages.StandardMessages[0];
    }
  }
}

// Whether the list's row `text` lies wholly inside what the list shows.
bool RowInSight(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  return items.size() == 1 && list->viewport()->rect().contains(list->visualItemRect(items.front()));
}

// Whether the list draws the row with `text` apart from the other rows in
// sight: on a ground of a colour no other row has (the others alternate).
bool DrawnChosen(QListWidget* list, const QString& text) {
  const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::vector<std::pair<QString, QRgb>> rows;
  std::map<QRgb, int> grounds;
  for (int i = 0; i < list->count(); ++i) {
    const QRect row = list->visualItemRect(list->item(i));
    if (!shot.rect().contains(row)) continue;
    // The right end of a row is ground: the fractions are short and stand left.
    const QRgb ground = shot.pixel(row.right() - 2, row.center().y());
    rows.emplace_back(list->item(i)->text(), ground);
    ++grounds[ground];
  }
  int apart = 0;
  bool itsOwn = false;
  for (const auto& [shown, ground] : rows)
    if (grounds[ground] == 1) ++apart, itsOwn = itsOwn || shown == text;
  return rows.size() > 3 && apart == 1 && itsOwn;
}

// The fraction the window preselects is in sight, however the list was
// scrolled before: after the 1/32 list at its end and a switch back to the
// 1/16 list, its first rows show, and the next opening shows its own pick.
TEST(DialogWindows, FractionHelperShowsThePreselectedFraction) {
  TFractionRig rig;
  TQtFractionWindow& window = rig.window;
  TFraction& fraction = rig.fraction;
  fraction.DataWhole = 30;
  fraction.HighResolve = true;  // 31/32 is a fraction of its own
  const struct {
    double Fraction;
    const char* Shown;   // the preselected row on opening
    bool SwitchTo16;     // the 1/32 toggle pressed back to the 1/16 list
  } cases[] = {{31.0 / 32, "31/32", true}, {1.0 / 16, "1/16", false}, {29.0 / 32, "29/32", true}, {1.0 / 8, "1/8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    fraction.DataFraction = c.Fraction;
    WhenShown when([&] {
      TFractionForm* form = window.Form();
      QListWidget* list = form->FractionListing();
      ASSERT_NE(list->currentItem(), nullptr);
      EXPECT_EQ(list->currentItem()->text(), QString::fromLatin1(c.Shown));
      EXPECT_TRUE(RowInSight(list, QString::fromLatin1(c.Shown)));
      EXPECT_TRUE(DrawnChosen(list, QString::fromLatin1(c.Shown)));
      if (c.SwitchTo16) {
        QTest::mouseClick(form->StyleList(), Qt::LeftButton);
        ASSERT_EQ(list->count(), 15);
        EXPECT_TRUE(RowInSight(list, QStringLiteral("1/16")));
        // Back to 1/32, the toggle's list opens at its top too.
        QTest::mouseClick(form->StyleList(), Qt::LeftButton);
        ASSERT_EQ(list->count(), 31);
        EXPECT_TRUE(RowInSight(list, QStringLiteral("1/32")));
        QTest::mouseClick(form->StyleList(), Qt::LeftButton);
      }
      QTest::keyClick(form->Edit1(), Qt::Key_Return);
    });
    ASSERT_TRUE(fraction.Execute());
  }
}

TEST(DialogWindows, MessageBoxShowsItsTextsAndAnswers) {
  App();
  TQtMessagePresenter presenter;
  TXiDialog dialog(&presenter);
  dialog.TitleYesNo = "Please Make A Selection";
  dialog.DialogWidth = 430;
  dialog.ButtonYes = "Move";
  dialog.ButtonCancel = "Measure";
  dialog.ButtonNo = "Delete";
  const std::string message =
      "This cabinet is placed in the room. Choose what to do with it: move it along the wall, measure it "
      "against its neighbours, or delete it from the room. A long text wraps inside the box.";

  {
    WhenShown when([&] {
      auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Please Make A Selection"));
      EXPECT_EQ(form->MessageLabel()->text(), QString::fromStdString(message));
      EXPECT_TRUE(form->MessageLabel()->wordWrap());
      EXPECT_EQ(form->MessageLabel()->geometry(), QRect(60, 15, 345, 75));
      EXPECT_EQ(form->size(), QSize(424, 140));  // the box does not grow
      ASSERT_NE(form->Button(TBoxButton::Yes), nullptr);
      EXPECT_EQ(form->Button(TBoxButton::Yes)->text(), QStringLiteral("Move"));
      EXPECT_EQ(form->Button(TBoxButton::Ok)->text(), QStringLiteral("Measure"));
      EXPECT_EQ(form->Button(TBoxButton::No)->text(), QStringLiteral("Delete"));
      EXPECT_EQ(form->Button(TBoxButton::No)->geometry(), QRect(262, 98, 75, 25));
      QTest::mouseClick(form->Button(TBoxButton::Ok), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.ShowYesNoCancelBox(message));
    EXPECT_FALSE(dialog.Yes);
    EXPECT_TRUE(dialog.Cancel);
    EXPECT_EQ(dialog.ButtonYes, "Yes");
  }

  {  // The information box: Enter presses its button and the box answers true.
    WhenShown when([&] {
      auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("User Information."));
      EXPECT_EQ(form->Button(TBoxButton::Ok)->text(), QStringLiteral("Ok"));
      EXPECT_EQ(form->Button(TBoxButton::Yes), nullptr);
      QTest::keyClick(form, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.ShowOkBox("Saved."));
  }
}

// A message taller than the screen (the warnings of a DXF run whose router
// bit is wider than most parts): the box stays on the screen with its button
// where a click reaches it, and the message scrolls with the wheel down to
// its last line.
TEST(DialogWindows, AMessageTallerThanTheScreenScrollsAndItsButtonStaysOnTheScreen) {
  App();
  TQtMessagePresenter presenter;
  TXiDialog dialog(&presenter);
  std::string message;
  for (int i = 1; i <= 80; ++i)
    message += (i > 1 ? "\r\r" : "") + std::string("Base1.k3D: Top Rail(s) A") + std::to_string(i) +
               " (1 1/2 inch wide) is narrower than the router bit (10 inch).";
  bool closed = false;
  WhenShown when([&] {
    auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form->frameGeometry())) << form->height() << " high on a screen " << screen.height();
    QPushButton* ok = form->Button(TBoxButton::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(form->rect().contains(QRect(ok->mapTo(form, QPoint(0, 0)), ok->size())));
    QLabel* text = form->MessageLabel();
    auto* scroll = form->findChild<QAbstractScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* view = scroll->viewport();
    const auto bottomShown = [&] { return text->mapTo(view, QPoint(0, text->height())).y() <= view->height(); };
    EXPECT_FALSE(bottomShown());
    for (int i = 0; i < 500 && !bottomShown(); ++i) {
      const QPointF at = QPointF(view->rect().center());
      QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(view, &wheel);
    }
    EXPECT_TRUE(bottomShown()) << "the last line cannot be reached";
    QTest::mouseClick(ok, Qt::LeftButton);
    closed = !form->isVisible();
  });
  dialog.ShowWarningBox(message);
  EXPECT_TRUE(closed);
}

// The box's picture in a folder whose name is no UTF-8 text is read by its
// bytes: the box shows it, not the standard icon.
TEST(DialogWindows, ABoxShowsItsPictureFromAFolderNamedInBytesThatAreNoText) {
  App();
  test::TTempFolder root("trevona-box-picture-");
  const fs::path odd = root.Root / "d\xe4ta\xff";
  fs::create_directories(odd);
  QImage red(32, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
  ASSERT_TRUE(WriteFileAtomic(odd / "Error.png", std::string_view(png.constData(), std::size_t(png.size()))));
  TQtMessagePresenter presenter;
  TXiDialog dialog(&presenter);
  dialog.IconError = (odd / "Error.png").native();
  WhenShown when([&] {
    auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    const QImage shown = form->IconLabel()->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2).name().toStdString(), "#ff0000");
    QTest::keyClick(form, Qt::Key_Return);
  });
  dialog.ShowErrorBox("The picture is the one the box names.");
}

// Keys as a person presses them: each goes to the control that has the focus.
void Keys(QWidget* window, const std::vector<Qt::Key>& keys) {
  for (Qt::Key key : keys) {
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, key);
  }
}

TEST(DialogWindows, EnterAnswersTheFocusedButtonAndEscapeTheHarmlessOne) {
  App();
  TQtMessagePresenter presenter;
  TXiDialog dialog(&presenter);
  enum class TBox { YesNo, ThreeWay, Ok };
  struct Case {
    const char* what;
    TBox box;
    std::vector<Qt::Key> keys;
    TBoxButton answer;
  };
  const Case cases[] = {
      {"yes/no, Enter at once", TBox::YesNo, {Qt::Key_Return}, TBoxButton::Yes},
      {"yes/no, Tab then Enter", TBox::YesNo, {Qt::Key_Tab, Qt::Key_Return}, TBoxButton::No},
      {"yes/no, Tab then keypad Enter", TBox::YesNo, {Qt::Key_Tab, Qt::Key_Enter}, TBoxButton::No},
      {"yes/no, Tab then Space", TBox::YesNo, {Qt::Key_Tab, Qt::Key_Space}, TBoxButton::No},
      {"yes/no, Tab twice then Enter", TBox::YesNo, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, TBoxButton::Yes},
      // No button of a question stands for Escape: the box closes unanswered.
      {"yes/no, Escape", TBox::YesNo, {Qt::Key_Escape}, TBoxButton::None},
      {"yes/no, Tab then Escape", TBox::YesNo, {Qt::Key_Tab, Qt::Key_Escape}, TBoxButton::None},
      {"three-way, Tab then Enter", TBox::ThreeWay, {Qt::Key_Tab, Qt::Key_Return}, TBoxButton::Ok},
      {"three-way, Tab twice then Enter", TBox::ThreeWay, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
       TBoxButton::No},
      // Each button of the three-way box does something (the room's pick
      // box moves, measures or deletes): Escape answers none of them.
      {"three-way, Escape", TBox::ThreeWay, {Qt::Key_Escape}, TBoxButton::None},
      {"three-way, Tab then Escape", TBox::ThreeWay, {Qt::Key_Tab, Qt::Key_Escape}, TBoxButton::None},
      {"information, Escape", TBox::Ok, {Qt::Key_Escape}, TBoxButton::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool closed = false;
    WhenShown when([&] {
      auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      Keys(form, c.keys);
      closed = !form->isVisible();
    });
    if (c.box == TBox::YesNo) {
      const bool yes = dialog.ShowYesNoBox("Delete this cabinet from project?");
      EXPECT_EQ(yes, c.answer == TBoxButton::Yes);
      EXPECT_EQ(dialog.No, c.answer == TBoxButton::No);
    } else if (c.box == TBox::ThreeWay) {
      dialog.ButtonYes = "Move";
      dialog.ButtonCancel = "Measure";
      dialog.ButtonNo = "Delete";
      EXPECT_EQ(dialog.ShowYesNoCancelBox("Move, measure or delete?"), c.answer == TBoxButton::Yes);
      EXPECT_EQ(dialog.Cancel, c.answer == TBoxButton::Ok);
      EXPECT_EQ(dialog.No, c.answer == TBoxButton::No);
    } else {
      EXPECT_TRUE(dialog.ShowOkBox("Saved."));
    }
    EXPECT_TRUE(closed) << "the keys left the box open";
  }

  // The repeat of an Enter held down from before the box answers nothing;
  // the box waits for a key of its own.
  bool stayed = false;
  WhenShown when([&] {
    auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    QTest::simulateEvent(form->focusWidget(), true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    stayed = form->isVisible();
    Keys(form, {Qt::Key_Escape});
  });
  EXPECT_FALSE(dialog.ShowYesNoBox("Load in empty frame cabinet? Changes will be lost."));
  EXPECT_TRUE(stayed);
}

}  // namespace
}  // namespace trevona
