/*
 * Builds the help window: a row of Contents, Back and Forward buttons over a browser that reads
 * local pages and pictures by the bytes of their paths. Each request (contents, topic, context,
 * keyword, index) first asks the resolver whether the help folder is there, then asks it for a
 * page. It ends in ShowPage or ShowList, which both call Present to place and raise the window, or
 * it reports through ReportMissing and returns false. Clicked links come back through LinkClicked:
 * web and mail links go to OpenUrl, and every other link is mapped through the resolver again.
 */
#include "dialogs/qt/HelpForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/qt/FileBytes.h"

namespace trevona {

namespace {
// A page's address holds its path's bytes (FileUrl): the help folder is
// beside the program, in whatever folder the program was put.
QUrl PageUrl(const fs::path& page, const QString& anchor = {}) {
  QUrl url = FileUrl(page);
  // An empty anchor sets no fragment, so the page opens at its top.
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return url;
}

// The browser reads its pages and their pictures by the bytes of their
// paths: its own reading would go through a QString.
class THelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  // A relative name, such as a picture or a linked page, is resolved against the page shown when
  // that page is a local file. Anything still not local goes to the browser's own loader under the
  // name as given.
  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl url = name.isRelative() && source().isLocalFile() ? source().resolved(name) : name;
    if (!url.isLocalFile()) return QTextBrowser::loadResource(type, name);
    const auto bytes = ReadWholeFile(FilePathBytes(url));
    // A file that cannot be read gives back an empty QVariant, so nothing is loaded for that page
    // or picture.
    if (!bytes) return {};
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
  }
};
}  // namespace

// Qt::Window makes this a top-level window even with a parent, so it stands non-modal beside the
// window it helps with. The resolver is moved in and serves every later lookup.
THelpForm::THelpForm(THelpResolver resolver, QWidget* parent)
    : QWidget(parent, Qt::Window), Resolver_(std::move(resolver)) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(QStringLiteral("Trevona 3D Help"));
  // This is the size of the first opening only: Present moves the window but never resizes it.
  resize(640, 560);
  auto* box = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* contents = new QPushButton(QStringLiteral("Contents"), this);
  contents->setObjectName(QStringLiteral("HelpContents"));
  Back_ = new QPushButton(QStringLiteral("Back"), this);
  Back_->setObjectName(QStringLiteral("HelpBack"));
  Forward_ = new QPushButton(QStringLiteral("Forward"), this);
  Forward_->setObjectName(QStringLiteral("HelpForward"));
  row->addWidget(contents);
  row->addWidget(Back_);
  row->addWidget(Forward_);
  row->addStretch(1);
  box->addLayout(row);
  Browser_ = new THelpBrowser(this);
  Browser_->setObjectName(QStringLiteral("HelpBrowser"));
  // Every link is checked here first: the browser itself follows none.
  Browser_->setOpenLinks(false);
  Browser_->setOpenExternalLinks(false);
  box->addWidget(Browser_, 1);
  // Both buttons start disabled because there is no history yet. The backwardAvailable and
  // forwardAvailable connections below keep them in step afterwards.
  Back_->setEnabled(false);
  Forward_->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, &THelpForm::ShowContents);
  // Back and Forward drive the browser's history directly, not through ShowPage, so they do not
  // call Present.
  connect(Back_, &QPushButton::clicked, Browser_, &QTextBrowser::backward);
  connect(Forward_, &QPushButton::clicked, Browser_, &QTextBrowser::forward);
  connect(Browser_, &QTextBrowser::backwardAvailable, Back_, &QWidget::setEnabled);
  connect(Browser_, &QTextBrowser::forwardAvailable, Forward_, &QWidget::setEnabled);
  // setOpenLinks(false) above means a click only emits anchorClicked, and LinkClicked decides what
  // every link does.
  connect(Browser_, &QTextBrowser::anchorClicked, this, &THelpForm::LinkClicked);
  // OpenUrl is a public member, so it can be replaced after construction; left empty, web and mail
  // links do nothing.
  OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void THelpForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window, as it closes the cut-list viewer and the
  // nesting window; the page and its history stay for the next opening.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  // Any other key, including Escape with a modifier, gets QWidget's usual handling.
  QWidget::keyPressEvent(event);
}

fs::path THelpForm::CurrentPage() const {
  const QUrl source = Browser_->source();
  // Only a local-file source gives a page, and its path is taken from the URL's bytes. Anything
  // else gives an empty path, which Resolver_.Link then receives as the page a relative link
  // starts from.
  return source.isLocalFile() ? fs::path(FilePathBytes(source)) : fs::path();
}

void THelpForm::Present() {
  // Each time it opens, over the middle of the window it helps with, never
  // off the screen.
  if (!isVisible()) {
    // Only a window with a parent is placed, centred on the parent's top-level window; without a
    // parent it opens where the window system puts it.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
      QRect frame(QPoint(0, 0), frameGeometry().size());
      frame.moveCenter(owner->frameGeometry().center());
      if (QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The frame is clamped into the screen's available area. Example: with an area from 0 to
        // 1919 and a 640-wide frame centred at 1800, the left edge 1480 becomes min(1480, 1920 -
        // 640) = 1280. A left edge below area.left() is raised to it.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
      }
      move(frame.topLeft());
    }
  }
  // Opened while a window that stays on top is shown (the nesting window),
  // it stays on top too, or it would open behind that one.
  if (!isVisible()) {
    // setWindowFlag hides a visible widget, so the flag is only set while the window is still
    // hidden, before show() below.
    bool aboveOthers = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) aboveOthers = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, aboveOthers);
  }
  // These three calls also bring an already open help window to the front, so each new request
  // brings it forward.
  show();
  raise();
  activateWindow();
}

bool THelpForm::ShowPage(const fs::path& page, const QString& anchor) {
  // The page is loaded through THelpBrowser::loadResource. ShowPage returns true even when that
  // file cannot be read, because the load reports nothing back here.
  Browser_->setSource(PageUrl(page, anchor));
  Present();
  return true;
}

bool THelpForm::Missing(const std::string& page) {
  if (ReportMissing) ReportMissing("The help page \"" + page + "\" cannot be found.");
  return false;
}

bool THelpForm::FolderMissing(const std::string& request) {
  if (ReportMissing) ReportMissing(HelpFolderMissingText(Resolver_.Folder(), request));
  return false;
}

bool THelpForm::ShowContents() {
  // With no help folder no lookup is tried; FolderMissing's message names the folder the resolver
  // looked in.
  if (!Resolver_.Available()) return FolderMissing("The help page \"" + std::string(kHelpContentsPage) + "\"");
  const auto page = Resolver_.Contents();
  if (!page) return Missing(std::string(kHelpContentsPage));
  return ShowPage(*page);
}

bool THelpForm::ShowTopic(const QString& topic) {
  if (!Resolver_.Available()) return FolderMissing("The help page \"" + topic.toStdString() + "\"");
  const auto page = Resolver_.Topic(topic.toStdString());
  if (!page) return Missing(topic.toStdString());
  return ShowPage(*page);
}

bool THelpForm::ShowContext(int number, const std::string& what) {
  // Example: ShowContext(120) says "The help for context 120"; with `what` set to "the Room tab"
  // it says "The help for the Room tab".
  const std::string asked = "The help for " + (what.empty() ? "context " + std::to_string(number) : what);
  if (!Resolver_.Available()) return FolderMissing(asked);
  const auto page = Resolver_.Context(number);
  if (page) return ShowPage(*page);
  // When the context file maps the number to a page the resolver cannot find, that page's name is
  // reported. The message below is only for a number the file lists nowhere.
  for (const auto& e : Resolver_.Contexts())
    if (e.Key == std::to_string(number)) return Missing(e.Page);
  if (ReportMissing)
    ReportMissing(asked + " cannot be found: \"" +
                  std::string(kHelpContextFile) + "\" names no page for it.");
  return false;
}

bool THelpForm::ShowKeyword(const QString& keyword) {
  if (!Resolver_.Available()) return FolderMissing("The help for \"" + keyword.toStdString() + "\"");
  const auto passages = Resolver_.KeywordPassages(keyword.toStdString());
  // An unknown keyword returns false without calling ReportMissing, so for keywords only a missing
  // folder is reported.
  if (passages.empty()) return false;
  // A single passage opens straight at its anchor. Two or more become a list, each entry named by
  // its page's title.
  if (passages.size() == 1) return ShowPage(passages.front().first, QString::fromStdString(passages.front().second));
  std::vector<TListEntry> entries;
  for (const auto& [page, anchor] : passages)
    entries.push_back({QString::fromStdString(Resolver_.PageTitle(page)), page, QString::fromStdString(anchor)});
  return ShowList(QStringLiteral("Topics for \"%1\"").arg(keyword), entries);
}

bool THelpForm::ShowIndex() {
  if (!Resolver_.Available()) return FolderMissing("The help index");
  std::vector<TListEntry> entries;
  // Words are counted without case, so "Door" and "door" filed on two pages both get their page
  // title appended.
  std::map<QString, int> uses;
  for (const auto& e : Resolver_.Keywords())
    if (auto page = Resolver_.Page(e.Page)) {
      entries.push_back({QString::fromStdString(e.Key), *page, QString::fromStdString(e.Anchor)});
      ++uses[entries.back().Text.toLower()];
    }
  // A word filed on several pages says, on each entry, which page it opens.
  for (TListEntry& e : entries)
    if (uses[e.Text.toLower()] > 1)
      e.Text += QStringLiteral(" (%1)").arg(QString::fromStdString(Resolver_.PageTitle(e.Page)));
  // The stable sort keeps entries whose texts are equal without case in the order the keyword file
  // gave them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0; });
  // This is checked after the filtering, so an index with no keyword pointing at an existing page
  // reports the keyword file as missing.
  if (entries.empty()) return Missing(std::string(kHelpKeywordFile));
  return ShowList(QStringLiteral("Index"), entries);
}

bool THelpForm::ShowList(const QString& title, const std::vector<TListEntry>& entries) {
  if (entries.empty()) return false;
  // The title, addresses and texts are all HTML-escaped. Each link is the page's full file URL,
  // which LinkClicked turns back into a page through the resolver.
  QString html = QStringLiteral("<h1>%1</h1><ul>").arg(title.toHtmlEscaped());
  for (const TListEntry& e : entries)
    html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                .arg(PageUrl(e.Page, e.Anchor).toString(QUrl::FullyEncoded).toHtmlEscaped(), e.Text.toHtmlEscaped());
  html += QStringLiteral("</ul>");
  Browser_->setHtml(html);
  Present();
  return true;
}

void THelpForm::LinkClicked(const QUrl& url) {
  const QString text = url.toString();
  // Web and mail links, as IsExternalHelpLink judges the text, never reach the browser: they go to
  // OpenUrl, or nowhere when it is empty.
  if (IsExternalHelpLink(text.toStdString())) {
    if (OpenUrl) OpenUrl(url);
    return;
  }
  std::optional<fs::path> page;
  // A link to a passage of the page shown names no page.
  const bool local = (url.isLocalFile() || url.scheme().isEmpty()) && !url.path().isEmpty();
  if (url.isLocalFile()) {
    // A generated list links to pages by their full path.
    std::error_code ec;
    // Both paths are made canonical, so links through symbolic links or ".." compare with the
    // folder. The relative part, in generic form, is then looked up by the resolver, which decides
    // whether it is a page of the folder.
    const fs::path target = fs::weakly_canonical(FilePathBytes(url), ec);
    const fs::path base = fs::weakly_canonical(Resolver_.Folder(), ec);
    if (!ec) page = Resolver_.Page(target.lexically_relative(base).generic_string());
  } else if (url.scheme().isEmpty()) {
    // A relative link is resolved from the page shown now, without its fragment; the fragment goes
    // to ShowPage separately.
    page = Resolver_.Link(CurrentPage(), url.toString(QUrl::RemoveFragment).toStdString());
  }
  if (page)
    ShowPage(*page, url.fragment());
  else if (local)
    Missing(url.toString(QUrl::RemoveFragment | QUrl::RemoveQuery | QUrl::PreferLocalFile).toStdString());
}

}  // namespace trevona
