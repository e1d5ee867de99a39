#pragma once
// The Furnish tab: the furnishing kinds and sizes, placing furnishings in
// the room, and the two furnishing model options of the "Views" menu.
#include <QObject>

namespace trevona {

class IPageHost;

class TFurnishPage : public QObject {
 public:
  // Builds the tab and its actions; after the Position page.
  explicit TFurnishPage(IPageHost& host);
  ~TFurnishPage() override;

  void ShowFurnishControls();
  // The kind chosen in "FurnishItem" to the room designer and the preview.
  void FurnishItemChange();
  // What the tab's controls stand on, inside the tab's scroll area.
  QWidget* ControlsPage() const { return Page_; }

 private:
  IPageHost& Host_;
  QWidget* Page_ = nullptr;
};

}  // namespace trevona
