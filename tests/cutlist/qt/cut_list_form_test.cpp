#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QTimer>
#include <string>

#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "support/App.h"

namespace trevona {
namespace {

using test::App;

// Ends a modal window still open after a few seconds, so a broken test
// fails instead of hanging.
class Watchdog {
 public:
  Watchdog() {
    App();
    Timer_.setSingleShot(true);
    QObject::connect(&Timer_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal window was still open; closed by the watchdog";
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    Timer_.start(5000);
  }

 private:
  QTimer Timer_;
};

TEST(CutListForm, ShowsTheListModallyWithCaptionSizeAndFont) {
  Watchdog watchdog;
  TQtReportViewer viewer;
  TCut cut;
  cut.Viewer = &viewer;
  cut.Title = "Project Cutlist";
  cut.List = {"2     A1      Top Rail(s)", std::string(95, '-')};
  bool seen = false;
  viewer.OnShown = [&](TCutListForm& form) {
    seen = true;
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModal());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.windowTitle(), "Project Cutlist");
    EXPECT_EQ(form.size(), QSize(720, 474));
    ASSERT_NE(form.findChild<QFrame*>("ThePanel"), nullptr);
    QListWidget* list = form.findChild<QListWidget*>("List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), form.ThePanel());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "2     A1      Top Rail(s)");
    EXPECT_EQ(list->font().family(), "Courier New");
    EXPECT_EQ(list->font().pointSize(), 9);
    EXPECT_TRUE(list->font().bold());
    form.accept();
  };
  cut.ShowViewer();
  EXPECT_TRUE(seen);
}

TEST(CutListForm, FontDialogOffersFixedPitchFontsAndCancelKeepsTheFont) {
  Watchdog watchdog;
  TQtFontChooser chooser;
  TCut cut;
  cut.FontChooser = &chooser;
  chooser.OnShown = [](QFontDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFontDialog::MonospacedFonts));
    EXPECT_EQ(dialog.currentFont().pointSize(), 10);
    dialog.reject();
  };
  const TTextFont before = cut.FontPrint;
  cut.ChooseFontPrint();
  EXPECT_EQ(cut.FontPrint, before);

  chooser.OnShown = [](QFontDialog& dialog) {
    QFont font = dialog.currentFont();
    font.setPointSize(14);
    dialog.setCurrentFont(font);
    dialog.accept();
  };
  cut.ChooseFontCut();
  EXPECT_EQ(cut.FontCut.Size, 14);
}

}  // namespace
}  // namespace trevona
