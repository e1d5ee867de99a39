#pragma once
// The Help menu's "Contents" and "Index" and F1: the help folder beside the
// executable, shown in one THelpForm; and About.
#include <QObject>

#include "platform/Files.h"

namespace trevona {

class IPageHost;
class THelpForm;

class THelpMenu : public QObject {
 public:
  explicit THelpMenu(IPageHost& host);

  // "help" beside the executable unless set before a request; kept as the
  // system's bytes.
  fs::path HelpFolder;
  THelpForm* HelpForm();  // made at the first request
  void HelpContentsExecute();
  void HelpIndexExecute();
  void HelpForActiveTab();  // F1: the page of the active main tab
  void AboutExecute();      // the program's name, version and support address

 private:
  IPageHost& Host_;
  THelpForm* HelpForm_ = nullptr;  // a child of the window
};

}  // namespace trevona
