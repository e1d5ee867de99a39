#pragma once
// The working cabinet's commands outside the pages: the File menu's cabinet
// files and Exit, the mail link, the Cabinet menu's machining switches and
// values, the status bars that read the cabinet out, and the one-shot
// clocks that run a cabinet load or rebuild after the busy caption shows.
#include <QObject>

namespace trevona {

class IPageHost;
struct TSessionControls;

class TSessionCommands : public QObject {
 public:
  explicit TSessionCommands(IPageHost& host);

  // The caption, the status bars and the menu marks and captions.
  void Show(const TSessionControls& c);
  void EmailSendExecute();

 private:
  IPageHost& Host_;
};

}  // namespace trevona
