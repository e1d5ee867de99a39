// The help pages against the running window: each tab's F1 page names every
// control of that tab, each menu's page names every command of that menu.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/HelpResolver.h"
#include "PagesWindow.h"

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

// A page's words as a reader sees them: tags dropped, entities decoded.
std::string PageText(const fs::path& page) {
  std::ifstream in(page, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = std::regex_replace(s.str(), std::regex("<[^>]*>"), " ");
  for (auto [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "},
                           {"&amp;", "&"}})
    text = std::regex_replace(text, std::regex(entity), c);
  return Collapse(text);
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

}  // namespace
}  // namespace trevona
