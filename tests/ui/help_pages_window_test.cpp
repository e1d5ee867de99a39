// The help pages against the running window: each tab's F1 page names every
// control of that tab, each menu's page names every command of that menu.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <cstring>
#include <fstream>
#include <string_view>
#include <set>
#include <sstream>

#include "dialogs/HelpResolver.h"
#include "dialogs/qt/HelpForm.h"
#include "PagesWindow.h"
#include "support/DataCopy.h"
#include "ui/HelpMenu.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

const fs::path kHelp = fs::path(TREVONA_SOURCE_DIR) / "help";

std::string Collapse(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// `text` with every `from` replaced by `to`, left to right.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
    out.append(text, at, found - at).append(to);
  return out.append(text, at);
}

// A page's words as a reader sees them: tags dropped, entities decoded. A
// plain scan: the index test reads a page for each of its entries.
std::string PageText(const fs::path& page) {
  std::ifstream in(page, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string html = s.str();
  std::string text;
  std::size_t at = 0;
  for (std::size_t open; (open = html.find('<', at)) != std::string::npos;) {
    const std::size_t close = html.find('>', open);
    if (close == std::string::npos) break;
    text.append(html, at, open - at).append(" ");
    at = close + 1;
  }
  text.append(html, at);
  for (auto [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "},
                           {"&amp;", "&"}})
    text = ReplaceAll(text, entity, c);
  return Collapse(text);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A caption as the reader sees it: the mnemonic marks gone.
std::string Shown(const QString& caption) {
  QString c = caption;
  c.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  c.remove(QLatin1Char('&'));
  c.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return Collapse(c.toStdString());
}

// A caption that carries a value after its colon ("Hole Spacing: (mm) 32",
// "Thick: 3/4") is named by what stands before the colon, since the value is
// the user's.
bool Names(const std::string& page, const std::string& caption) {
  if (page.find(caption) != std::string::npos) return true;
  const auto colon = caption.find(':');
  return colon != std::string::npos && colon > 0 && page.find(caption.substr(0, colon)) != std::string::npos;
}

// Labels that show a value the program fills in (a material, a price), not a caption.
const std::set<std::string> kValueLabels = {"CabinetPartWood", "PriceType", "WoodKind", "BuildBox", "BuildFace"};

// The words a person reads on a control: its caption, or its hint where it has none.
std::vector<std::pair<std::string, std::string>> Captions(QWidget* page) {
  std::vector<std::pair<std::string, std::string>> out;
  auto add = [&](QWidget* w, const QString& caption) {
    std::string shown = Shown(caption);
    if (shown.empty()) shown = Shown(w->toolTip());
    if (!shown.empty()) out.emplace_back(w->objectName().toStdString(), shown);
  };
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (kValueLabels.count(w->objectName().toStdString())) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      add(b, b->text());
    else if (auto* l = qobject_cast<QLabel*>(w))
      add(l, l->text());
    else if (auto* g = qobject_cast<QGroupBox*>(w))
      add(g, g->title());
    else if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) out.emplace_back(t->objectName().toStdString(), Shown(t->tabText(i)));
    else if (!w->toolTip().isEmpty() && w->parentWidget() && !qobject_cast<QAbstractButton*>(w->parentWidget()))
      add(w, QString());
  }
  return out;
}

using HelpPagesWindow = PagesWindow;

TEST_F(HelpPagesWindow, EachTabsPageNamesEveryControlOnIt) {
  THelpResolver help(kHelp);
  auto* tabs = Form->findChild<QTabWidget*>(QStringLiteral("AdvPageControl2"));
  ASSERT_TRUE(tabs);
  for (int i = 0; i < tabs->count(); ++i) {
    // The page a person reaches by the tab's F1.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    ASSERT_EQ(tabs->currentIndex(), i);
    auto page = help.Context(i + 1);
    ASSERT_TRUE(page) << "no help page for tab " << i + 1;
    const std::string text = PageText(*page);
    for (auto& [name, caption] : Captions(tabs->widget(i)))
      EXPECT_TRUE(Names(text, caption)) << page->filename() << " does not name \"" << caption << "\" (" << name << ")";
  }
}

TEST_F(HelpPagesWindow, EachMenusPageNamesEveryCommandOfIt) {
  THelpResolver help(kHelp);
  const QList<QAction*> menus = Form->menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  for (int m = 0; m < menus.size(); ++m) {
    QMenu* menu = menus[m]->menu();
    if (!menu) continue;
    // The menus have their pages at context 101, 102, ... in the bar's order.
    auto page = help.Context(101 + m);
    ASSERT_TRUE(page) << "no help page for menu " << Shown(menus[m]->text());
    const std::string text = PageText(*page);
    std::vector<QMenu*> walk{menu};
    while (!walk.empty()) {
      QMenu* at = walk.back();
      walk.pop_back();
      for (QAction* a : at->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) walk.push_back(a->menu());
        const std::string caption = Shown(a->text());
        EXPECT_TRUE(Names(text, caption)) << page->filename() << " does not name \"" << caption << "\" ("
                                          << a->objectName().toStdString() << ")";
      }
    }
  }
}

// What the Cabinet tab's page says of Undo holds in the window: with nothing
// to undo the button is greyed out, not down; an interior change brings it
// on, and once Undo has taken that change back it is greyed out again.
TEST_F(HelpPagesWindow, UndoIsGreyedOutAsItsPageSays) {
  THelpResolver help(kHelp);
  const std::string text = PageText(*help.Context(2));
  EXPECT_NE(text.find("Takes back the last interior change. The button is greyed out when there is nothing to undo."),
            std::string::npos);
  auto* undo = Form->findChild<QAbstractButton*>(QStringLiteral("UndoButton"));
  auto* drawer = Form->findChild<QAbstractButton*>(QStringLiteral("AddDrawer"));
  ASSERT_TRUE(undo && drawer);
  byhand::Reveal(undo);
  EXPECT_TRUE(undo->isVisible());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(undo->isDown());

  const TCabinetRecord opened = Cab();
  byhand::Press(drawer);
  ASSERT_NE(std::memcmp(&Cab(), &opened, sizeof(TCabinetRecord)), 0) << "Add Drawer changed nothing";
  EXPECT_TRUE(undo->isVisible());
  EXPECT_TRUE(undo->isEnabled());

  byhand::Press(undo);
  EXPECT_EQ(std::memcmp(&Cab(), &opened, sizeof(TCabinetRecord)), 0) << "Undo did not take the drawer back";
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(undo->isDown());
}

// What the pages say of Start Over holds in the window: greyed after a
// cabinet is loaded, enabled once the interior has changed.
TEST_F(HelpPagesWindow, StartOverIsEnabledWhenItsPagesSay) {
  THelpResolver help(kHelp);
  const std::string tab = PageText(*help.Context(2));
  EXPECT_NE(tab.find("It is enabled only while there is something to undo: once you have changed the interior since "
                     "the cabinet was opened, loaded from the library or started over. Right after such a load it is "
                     "greyed"),
            std::string::npos);
  EXPECT_NE(PageText(kHelp / "task-design.html").find("it is enabled once you have changed the interior"),
            std::string::npos);
  auto* startOver = Form->findChild<QAbstractButton*>(QStringLiteral("ClearCabinet"));
  auto* drawer = Form->findChild<QAbstractButton*>(QStringLiteral("AddDrawer"));
  ASSERT_TRUE(startOver && drawer);
  byhand::Reveal(startOver);
  EXPECT_FALSE(startOver->isEnabled());
  byhand::Press(drawer);
  EXPECT_TRUE(startOver->isEnabled());
}

// One link of a generated list: what it reads and where it stands.
struct TShownLink {
  QString Text;
  int Middle = 0;  // a document position inside the link
};

std::vector<TShownLink> ShownLinks(QTextBrowser* browser) {
  std::vector<TShownLink> links;
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.isValid() && f.charFormat().isAnchor())
        links.push_back({f.text(), f.position() + f.length() / 2});
    }
  return links;
}

// Pages the browser down with clicks on its scroll bar's lower groove until
// the link at `position` is on the screen, then clicks it.
bool ScrollToAndClick(QTextBrowser* browser, int position) {
  for (int page = 0; page < 500; ++page) {
    QTextCursor at(browser->document());
    at.setPosition(position);
    const QPoint point = browser->cursorRect(at).center();
    if (browser->viewport()->rect().contains(point) && !browser->anchorAt(point).isEmpty()) {
      QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
      return true;
    }
    QScrollBar* bar = browser->verticalScrollBar();
    // A long list is laid out a piece at a time: the bar grows as it is.
    if (bar->value() >= bar->maximum() && !test::WaitUntil([&] { return bar->value() < bar->maximum(); }))
      return false;
    QStyleOptionSlider option = byhand::SliderOption(bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    if (groove.isEmpty()) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, groove.center());
  }
  return false;
}

// Every entry of Help > Index, clicked as a person does, opens a page that
// holds the entry's word, at the passage the entry names; a word filed on
// several pages says on each entry which page it opens.
TEST_F(HelpPagesWindow, EachIndexEntryOpensAPageHoldingItsWord) {
  Form->Help().HelpFolder = kHelp;
  ASSERT_TRUE(ByMenu("HelpIndex"));
  THelpForm* help = Form->Help().HelpForm();
  QTextBrowser* browser = help->Browser();
  const std::vector<TShownLink> links = ShownLinks(browser);
  ASSERT_GT(links.size(), 100u);
  std::set<std::string> texts;
  for (const TShownLink& link : links)
    EXPECT_TRUE(texts.insert(link.Text.toStdString()).second) << "two index entries read \"" << link.Text.toStdString() << "\"";
  for (const char* twice : {"camera", "customer", "cut list", "dimensions"})
    for (const TShownLink& link : links)
      if (link.Text.startsWith(QString::fromUtf8(twice) + QStringLiteral(" "))) {
        EXPECT_TRUE(link.Text.endsWith(QLatin1Char(')'))) << link.Text.toStdString();
      }

  THelpResolver resolver(kHelp);
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(ByMenu("HelpIndex"));
    }
    ASSERT_EQ(browser->verticalScrollBar()->value(), 0);
    const TShownLink& link = links[i];
    ASSERT_TRUE(ScrollToAndClick(browser, link.Middle)) << link.Text.toStdString();
    const fs::path page = help->CurrentPage();
    ASSERT_FALSE(page.empty()) << link.Text.toStdString() << " opened no page";
    // The word is what stands before the page named in brackets.
    QString word = link.Text;
    if (const int bracket = word.indexOf(QStringLiteral(" (")); bracket > 0 && word.endsWith(QLatin1Char(')')))
      word.truncate(bracket);
    EXPECT_NE(Lower(PageText(page)).find(word.toLower().toStdString()), std::string::npos)
        << link.Text.toStdString() << " opens " << page.filename() << ", which does not hold the word";
    if (word != link.Text) {
      EXPECT_TRUE(link.Text.contains(QString::fromStdString(resolver.PageTitle(page))))
          << link.Text.toStdString() << " opens " << page.filename();
    }
    // A passage the entry names is brought to the top of the view.
    if (!browser->source().fragment().isEmpty()) {
      QScrollBar* bar = browser->verticalScrollBar();
      EXPECT_TRUE(bar->value() > 0 || bar->maximum() == 0) << link.Text.toStdString();
      const QTextCursor top = browser->cursorForPosition(QPoint(0, 0));
      const QTextCursor found = browser->document()->find(word, top.position());
      EXPECT_TRUE(!found.isNull() && browser->viewport()->rect().contains(browser->cursorRect(found).center()))
          << link.Text.toStdString() << ": its passage is not in view";
    }
  }
}

// The program put in a folder whose name is no UTF-8 text: Help > Contents
// shows the contents page, and a link on it, clicked, opens its page.
TEST_F(HelpPagesWindow, AHelpFolderNamedInBytesThatAreNoTextShowsItsPages) {
  test::TTempFolder root("trevona-help-bytes-");
  const fs::path help = root.Root / "d\xe4ta\xff" / "help";
  fs::create_directories(help.parent_path());
  fs::copy(kHelp, help, fs::copy_options::recursive);
  Form->Help().HelpFolder = help;
  ASSERT_TRUE(ByMenu("HelpContents"));
  THelpForm* form = Form->Help().HelpForm();
  QTextBrowser* browser = form->Browser();
  EXPECT_EQ(form->CurrentPage(), help / "index.html");
  const std::string contents = Collapse(browser->toPlainText().toStdString());
  EXPECT_NE(PageText(help / "index.html").find(contents.substr(0, 40)), std::string::npos) << contents;
  ASSERT_GT(contents.size(), 40u);

  const std::vector<TShownLink> links = ShownLinks(browser);
  ASSERT_FALSE(links.empty());
  ASSERT_TRUE(ScrollToAndClick(browser, links.front().Middle));
  const fs::path page = form->CurrentPage();
  EXPECT_EQ(page.parent_path(), help);
  EXPECT_NE(page.filename(), "index.html");
  const std::string shown = Collapse(browser->toPlainText().toStdString());
  ASSERT_GT(shown.size(), 40u);
  EXPECT_NE(PageText(page).find(shown.substr(0, 40)), std::string::npos) << shown;
}

}  // namespace
}  // namespace trevona
