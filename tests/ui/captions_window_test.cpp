// Every caption of the main window read whole at its opening size: each
// page's buttons, labels and fields, the status panels, the program's own file
// forms and its message boxes; words a cabinet maker reads where the controls
// have only names; the folder the cut-list export names; the help and the
// report viewer opened where and as large as they are read.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <sstream>

#include "PagesWindow.h"
#include "dialogs/qt/FileForms.h"
#include "dialogs/qt/HelpForm.h"
#include "dialogs/qt/MessageForm.h"
#include "skin/qt/WqStatusBar.h"
#include "cutlist/Cut.h"
#include "cutlist/qt/CutListForm.h"
#include "platform/qt/QtPrinter.h"
#include "ui/HelpMenu.h"
#include "view3d/RoomDressing.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

std::string Name(const QWidget* w) {
  return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " \"" +
         (qobject_cast<const QAbstractButton*>(w)   ? static_cast<const QAbstractButton*>(w)->text()
          : qobject_cast<const QLabel*>(w)          ? static_cast<const QLabel*>(w)->text()
          : qobject_cast<const QComboBox*>(w)       ? static_cast<const QComboBox*>(w)->currentText()
          : qobject_cast<const QLineEdit*>(w)       ? static_cast<const QLineEdit*>(w)->text()
                                                    : QString())
             .toStdString() +
         "\"";
}

// Whether the text a control shows is read whole in the room it has: the
// width of the text by the control's font against the control's width.
// Returns what is cut, one line each.
std::vector<std::string> CutTexts(QWidget* root) {
  std::vector<std::string> cut;
  auto report = [&](const QWidget* w, int needed, int room) {
    std::ostringstream line;
    line << Name(w) << ": needs " << needed << ", has " << room;
    cut.push_back(line.str());
  };
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || w->window() != root->window()) continue;
    const QFontMetrics metrics(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
      if (label->wordWrap()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, label->text());
        if (needed.height() > room.height() || needed.width() > room.width()) report(w, needed.height(), room.height());
      } else {
        const int needed = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, label->text()).width();
        if (needed > room.width()) report(w, needed, room.width());
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's scroll arrows
      int needed = metrics.horizontalAdvance(button->text()) + 6;
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
      if (auto* tool = qobject_cast<QToolButton*>(w);
          tool && !tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
        needed += tool->iconSize().width() + 4;
      if (needed > button->width()) report(w, needed, button->width());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->currentText().isEmpty()) continue;
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      option.frame = combo->hasFrame();
      option.currentText = combo->currentText();
      option.currentIcon = combo->itemIcon(combo->currentIndex());
      option.iconSize = combo->iconSize();
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      int needed = metrics.horizontalAdvance(combo->currentText()) + 4;
      if (!option.currentIcon.isNull()) needed += option.iconSize.width() + 4;
      if (needed > field.width()) report(w, needed, field.width());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (edit->text().isEmpty() || qobject_cast<QComboBox*>(edit->parentWidget())) continue;
      const int needed = metrics.horizontalAdvance(edit->text()) + 4;
      const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
      if (needed > room + 4) report(w, needed, room);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const int needed = metrics.horizontalAdvance(group->title()) + 12;
      if (!group->title().isEmpty() && needed > group->width()) report(w, needed, group->width());
    } else if (auto* bar = qobject_cast<TWqStatusBar*>(w)) {
      const TStatusLayout layout = bar->Layout();
      for (int i : layout.Painted) {
        const TPanelRect& r = layout.Rects[std::size_t(i)];
        // The text room of a painted panel: inside the bevel and the borders.
        const int room = r.Right - r.Left - 4 - 2 * bar->TextBorder;
        const QString text = bar->GetItem(i).text();
        const int needed = metrics.horizontalAdvance(text);
        if (needed > room) {
          std::ostringstream line;
          line << "status panel " << bar->objectName().toStdString() << "[" << i << "] \"" << text.toStdString()
               << "\": needs " << needed << ", has " << room;
          cut.push_back(line.str());
        }
      }
    }
  }
  return cut;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class CaptionsWindow : public PagesWindow {
 protected:
  // Chooses a page the way a person does: a press on its tab.
  void ShowPage(int index) {
    QTabBar* tabs = Form->PageControl()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    Settle();
  }
  // Runs a menu command the way a person does: a press on the menu's title,
  // then on the command.
  void RunMenuCommand(const char* name) {
    QMenuBar* bar = Form->menuBar();
    for (QAction* title : bar->actions()) {
      QMenu* menu = title->menu();
      if (!menu) continue;
      for (QAction* a : menu->actions()) {
        if (a->objectName() != QLatin1String(name)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        Settle();
        ASSERT_TRUE(menu->isVisible()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        Settle();
        return;
      }
    }
    FAIL() << "no menu holds " << name;
  }
};

// At the opening size every button, label, field and status panel of every
// page reads whole.
TEST_F(CaptionsWindow, EveryCaptionOfEveryPageFitsAtTheOpeningSize) {
  const QSize opening = Form->size();
  EXPECT_EQ(opening, Form->OpeningSize());
  EXPECT_EQ(opening.height(), 701);
  QTabWidget* pages = Form->PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    ShowPage(i);
    ASSERT_EQ(pages->currentIndex(), i);
    EXPECT_EQ(Form->size(), opening) << pages->tabText(i).toStdString();
    const std::vector<std::string> cut = CutTexts(Form.get());
    std::string all;
    for (const std::string& c : cut) all += "\n  " + c;
    EXPECT_TRUE(cut.empty()) << "page \"" << pages->tabText(i).toStdString() << "\":" << all;
  }
}

// The view's switches say what they do; their names and hints stay.
TEST_F(CaptionsWindow, ViewButtonsShowWordsAndKeepTheirNamesAndHints) {
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } buttons[] = {{"DimsButton", "Dimensions", "Display 3D Dimensions"},
                 {"Openings", "Openings", "Show Openings Only"},
                 {"Explode", "Explode", "Explode The Cabinet View"},
                 {"DrawerOpen", "Open Drawers", "Open All Drawers (Pull outs too)"}};
  for (const auto& b : buttons) {
    QToolButton* button = Form->ViewCommands().ViewButton(b.Name);
    ASSERT_NE(button, nullptr) << b.Name;
    EXPECT_EQ(button->objectName(), QString::fromUtf8(b.Name));
    EXPECT_EQ(button->text(), QString::fromUtf8(b.Caption));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.Hint));
  }
}

// Each list and slider of the Room tab has a caption beside it naming what
// it sets; its hint is the one it had.
TEST_F(CaptionsWindow, RoomListsAndSlidersAreCaptioned) {
  ShowPage(3);
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } rows[] = {{"WallTexture", "Wall picture:", "Wall Texture"},
              {"FloorTexture", "Floor picture:", "Floor Texture"},
              {"WallTile", "Wall tiles:", "Wall Tile Multiplier"},
              {"FloorTile", "Floor tiles:", "Floor Tile Multiplier"},
              {"FurnishWood", "Furniture wood:", "Wood selection for furnishing."},
              {"ApplianceColor", "Appliance color:", "Appliance color selection"},
              {"DoorWay", "Doorway wood:", "Appliance color selection"},
              {"WindowFrame", "Window frames:", "Appliance color selection"},
              {"RoomGamma", "Wall gamma:", "Wall Gamma Factor"},
              {"FloorGamma", "Floor gamma:", "Floor Gamma Factor"},
              {"FurnGamma", "Furniture gamma:", "Furnishing Texture Gamma"},
              {"ApplianceGamma", "Appliance gamma:", "Appliance Texture Gamma"},
              {"DoorWayGamma", "Doorway gamma:", "Furnishing Texture Gamma"},
              {"WindowGamma", "Window gamma:", "Furnishing Texture Gamma"}};
  QWidget* page = Form->PageControl()->currentWidget();
  ASSERT_EQ(page->objectName(), "ToolBarD");
  int pictureLists = 0;
  for (const auto& r : rows) {
    QWidget* field = Form->RoomPage()->Control(r.Name);
    ASSERT_NE(field, nullptr) << r.Name;
    EXPECT_EQ(field->toolTip(), QString::fromUtf8(r.Hint)) << r.Name;
    EXPECT_TRUE(field->isVisible()) << r.Name;
    QLabel* caption = nullptr;
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() == field) caption = l;
    ASSERT_NE(caption, nullptr) << r.Name;
    EXPECT_EQ(caption->text(), QString::fromUtf8(r.Caption)) << r.Name;
    // A message about a picture list names it in these words.
    if (PictureListCaption(r.Name) != r.Name) {
      ++pictureLists;
      EXPECT_EQ(caption->text(), QString::fromStdString(PictureListCaption(r.Name) + ":")) << r.Name;
    }
    EXPECT_TRUE(caption->isVisible()) << r.Name;
    // Beside its field: on the same row, to its left.
    EXPECT_LT(caption->geometry().right(), field->geometry().left()) << r.Name;
    EXPECT_TRUE(caption->geometry().top() < field->geometry().bottom() &&
                field->geometry().top() < caption->geometry().bottom())
        << r.Name;
  }
  EXPECT_EQ(pictureLists, 6);
}

// The export names the folder the file is in: the data folder, by its path.
TEST_F(CaptionsWindow, CutListExportNamesTheDataFolder) {
  struct : IReportViewer {
    void ShowModal(const TCutViewerContent&) override {}
  } viewer;
  Form->Cut1().Viewer = &viewer;
  RunMenuCommand("FaceCutList");
  Boxes.Answers = {TBoxButton::Ok};
  RunMenuCommand("ExportCutList");
  Form->Cut1().Viewer = nullptr;
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  const fs::path folder = fs::current_path();
  EXPECT_EQ(Boxes.Shown[0].Message, "Export saved as \"Cutlist.csv\" in the \"" + folder.string() + "\" Folder.");
  EXPECT_TRUE(fs::exists(folder / "Cutlist.csv"));
  EXPECT_EQ(Boxes.Shown[0].Message.find("Trevona 3D 1.0"), std::string::npos);
}

// F1 opens the help over the middle of the main window, not at the screen's
// corner; opened again after a close it comes back there. Where the middle
// would put it past the screen's edge it stays on the screen.
TEST_F(CaptionsWindow, HelpOpensCentredOnTheMainWindow) {
  Form->Help().HelpFolder = TREVONA_SOURCE_DIR "/help";
  const QRect area = Form->screen()->availableGeometry();
  // Small enough that the help fits over its middle on the test screen.
  Form->resize(700, 560);
  const struct {
    QPoint At;
    bool Centred;
  } places[] = {{{50, 20}, true}, {{40, 30}, true}, {{area.right() - 300, 10}, false}};
  for (const auto& place : places) {
    Form->move(place.At);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Settle();
    QTest::keyClick(Form.get(), Qt::Key_F1);
    Settle();
    THelpForm* help = Form->Help().HelpForm();
    ASSERT_TRUE(help->isVisible());
    const QPoint centre = help->frameGeometry().center();
    const QPoint main = Form->frameGeometry().center();
    if (place.Centred) {
      EXPECT_LE(std::abs(centre.x() - main.x()), 3) << place.At.x();
      EXPECT_LE(std::abs(centre.y() - main.y()), 3) << place.At.x();
    } else {
      EXPECT_TRUE(area.contains(help->frameGeometry())) << place.At.x();
    }
    help->close();
    Settle();
  }
}

// The report viewer opens wide enough for the ink of its longest line,
// within the screen, and at the height it is given however long the
// report: the list scrolls, and the window, centred and on top, stays off
// the main window's menus. A short report keeps the given size.
TEST_F(CaptionsWindow, ReportViewerShowsWholeLines) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TCutViewerContent content;
  content.Width = 400;
  content.Height = 300;
  // The longest line about two thirds of the screen's width.
  const QFontMetrics metrics(TQtPrinter::ToQFont(content.Font));
  std::string longest = "Base Cabinet  Side(s)  2  23 1/4 x 34 1/2  Birch ply-3/4";
  while (metrics.horizontalAdvance(QString::fromStdString(longest)) < screen.width() * 2 / 3) longest += " W";
  for (int i = 0; i < 40; ++i) content.Lines.push_back(i == 17 ? longest : "Line " + std::to_string(i));
  TCutListForm form(content);
  form.show();
  Settle();
  EXPECT_GE(form.List()->viewport()->width(), form.List()->sizeHintForColumn(0));
  EXPECT_EQ(form.height(), content.Height);
  EXPECT_LE(form.width(), screen.width());
  EXPECT_LE(form.height(), screen.height());
  EXPECT_TRUE(screen.contains(form.geometry()));

  TCutViewerContent small;
  small.Lines = {"Todays Date: 1/1/2026"};
  TCutListForm least(small);
  EXPECT_EQ(least.size(), QSize(small.Width, small.Height));

  // The blanks that pad a line's columns past its last word (the customer
  // and shop block of a project list) are nothing to read: no wider for them.
  TCutViewerContent padded = small;
  padded.Lines = {"Customer:" + std::string(111, ' '), "First Last" + std::string(110, ' ')};
  TCutListForm blanks(padded);
  EXPECT_EQ(blanks.size(), QSize(padded.Width, padded.Height));
  // Nor does the list scroll right into them: all of it reads without a
  // scroll bar, as a long report padded so reads to its widest ink.
  blanks.show();
  Settle();
  EXPECT_FALSE(blanks.List()->horizontalScrollBar()->isVisible())
      << "the list scrolls " << blanks.List()->horizontalScrollBar()->maximum() << " px right of a viewport of "
      << blanks.List()->viewport()->width() << " px";
  blanks.close();
  content.Lines[3] += std::string(200, ' ');
  TCutListForm wide(content);
  wide.show();
  Settle();
  EXPECT_FALSE(wide.List()->horizontalScrollBar()->isVisible())
      << "the list scrolls " << wide.List()->horizontalScrollBar()->maximum() << " px right of a viewport of "
      << wide.List()->viewport()->width() << " px";
}

// The program's own open and save forms read whole: captions, fields, the
// drive box and the buttons.
TEST_F(CaptionsWindow, FileFormsFitTheirCaptionsAndFields) {
  TFileDialogForms forms;
  for (bool save : {false, true}) {
    TXiOpenDialog open = MakeOpenCabinetDialog();
    TXiSaveDialog saving = MakeSaveCabinetDialog();
    TFileDialog& dialog = save ? static_cast<TFileDialog&>(saving) : static_cast<TFileDialog&>(open);
    dialog.InitialDir = fs::current_path();
    dialog.Presenter = &forms;
    bool looked = false;
    QTimer::singleShot(0, [&] {
      TFileForm* form = TFileDialogForms::Form(save);
      ASSERT_NE(form, nullptr);
      Settle();
      const std::vector<std::string> cut = CutTexts(form);
      std::string all;
      for (const std::string& c : cut) all += "\n  " + c;
      EXPECT_TRUE(cut.empty()) << (save ? "save form:" : "open form:") << all;
      EXPECT_FALSE(form->ShellDriveBox1->currentText().isEmpty());
      looked = true;
      QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(looked);
  }
}

// A message longer than the box's room makes the box grow: every line, and
// a path no line can break, is read whole; the buttons stay below it.
TEST_F(CaptionsWindow, MessageBoxesGrowToTheirText) {
  TQtMessagePresenter presenter;
  TXiDialog dialog(&presenter);
  dialog.DialogWidth = 430;  // the main window's boxes
  dialog.DialogHeight = 165;
  const std::string path = "/home/shop/" + std::string(90, 'x') + "/Kitchen";
  const std::string messages[] = {
      "Export saved as \"Cutlist.csv\" in the \"" + path + "\" Folder.",
      "Part name Huge-A1.dxf\ris larger than the sheet.\r\rThe nesting has been terminated.\r\r" +
          std::string("One more line.\rAnd another.\rAnd one more after it."),
      "Ok."};
  for (const std::string& message : messages) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      const std::vector<std::string> cut = CutTexts(form);
      std::string all;
      for (const std::string& c : cut) all += "\n  " + c;
      EXPECT_TRUE(cut.empty()) << message << all;
      QPushButton* ok = form->Button(TBoxButton::Ok);
      ASSERT_NE(ok, nullptr);
      EXPECT_GT(ok->geometry().top(), form->MessageLabel()->geometry().bottom());
      EXPECT_LE(ok->geometry().bottom(), form->height());
      EXPECT_GE(form->width(), 424);
      EXPECT_GE(form->height(), 140);
      looked = true;
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    dialog.ShowOkBox(message);
    EXPECT_TRUE(looked) << message;
  }
}

}  // namespace
}  // namespace trevona
