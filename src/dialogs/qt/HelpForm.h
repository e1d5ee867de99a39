#pragma once
// The help viewer: one non-modal window that shows the pages of the help
// folder, with Contents, Back and Forward. Pages come only through
// THelpResolver, so nothing outside the folder is shown; web and mail links
// go to the desktop.
#include <QUrl>
#include <QWidget>
#include <functional>

#include "dialogs/HelpResolver.h"

class QKeyEvent;
class QTextBrowser;
class QPushButton;

namespace trevona {

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  explicit THelpForm(THelpResolver resolver, QWidget* parent = nullptr);

  // Each returns false, and shows no page, when the page is not there; the
  // contents, a topic, a context, the index and a link then tell
  // ReportMissing which page could not be found; with no help folder at all
  // every request, a keyword too, tells where the help was looked for.
  bool ShowContents();
  bool ShowKeyword(const QString& keyword);  // several pages: a list of them
  bool ShowTopic(const QString& topic);      // "page" or "help ::/page"
  // `what` names the context as the person knows it ("the Room tab") in
  // what a request that fails says; empty: its number.
  bool ShowContext(int number, const std::string& what = {});
  bool ShowIndex();                           // every keyword
  // At the passage named `anchor`, or at the top when it is empty.
  bool ShowPage(const fs::path& page, const QString& anchor = {});

  const THelpResolver& Resolver() const { return Resolver_; }
  QTextBrowser* Browser() const { return Browser_; }
  // The page shown now; empty for a generated list.
  fs::path CurrentPage() const;
  // How web and mail links are opened; the desktop's handler by default.
  std::function<void(const QUrl&)> OpenUrl;
  // Says that a help page cannot be found; the message names the page, or
  // the folder looked in when there is no help folder.
  std::function<void(const std::string&)> ReportMissing;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LinkClicked(const QUrl& url);
  struct TListEntry {
    QString Text;
    fs::path Page;
    QString Anchor;
  };
  bool ShowList(const QString& title, const std::vector<TListEntry>& entries);
  void Present();
  bool Missing(const std::string& page);  // reports it; false
  // With no help folder at all: says where it was looked for; false.
  bool FolderMissing(const std::string& request);
  THelpResolver Resolver_;
  QTextBrowser* Browser_ = nullptr;
  QPushButton* Back_ = nullptr;
  QPushButton* Forward_ = nullptr;
};

}  // namespace trevona
