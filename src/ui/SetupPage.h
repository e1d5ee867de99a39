#pragma once
// The Setup tab's library: the cabinet files of the data folder, the Open
// and Save buttons, and the cabinet loads they arm. The skin buttons below
// them belong to TSkinControls.
#include <QObject>

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;

namespace trevona {

class IPageHost;
struct TSessionControls;

class TSetupPage : public QObject {
 public:
  explicit TSetupPage(IPageHost& host);

  QComboBox* LibraryListing() const { return LibraryListing_; }
  QToolButton* QuickSave() const { return QuickSave_; }
  QToolButton* OpenFile2() const { return OpenFile2_; }
  // "Open Cabinet File", from the button or the File menu.
  void OpenFileExecute();
  // The library combo, its hints and whether it takes commands.
  void Show(const TSessionControls& c);

 private:
  void LibraryListingActivated(int index);
  // The busy caption, then `loadClock` runs the load; ReEnableGL gives the
  // view back when `withReEnable`.
  void ArmDeferred(QTimer* loadClock, bool withReEnable);

  IPageHost& Host_;
  QLabel* Label11_ = nullptr;
  QComboBox* LibraryListing_ = nullptr;
  QToolButton* OpenFile2_ = nullptr;
  QToolButton* QuickSave_ = nullptr;
};

}  // namespace trevona
