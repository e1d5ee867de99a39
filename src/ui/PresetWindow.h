#pragma once
// What the preset builder shows in the main window: button looks, the
// settings pages, list selections and marks, the section labels.
#include "cabinet/PresetBuilder.h"

namespace trevona {

class IPageHost;

class TPresetWindow : public IPresetWindow {
 public:
  explicit TPresetWindow(IPageHost& host) : Host_(host) {}
  void SetButtonDown(std::string_view button, bool down) override;
  void ShowSettingsPage(std::string_view page) override;
  void SelectListItem(std::string_view list, int item) override;
  void SetListItemChecked(std::string_view list, int item, bool checked) override;
  void HighlightSelectedSection() override;
  void ShowInteriorPage() override;
  void DrawerOpenClick() override;
  void EditDone(const TEditResult& result) override;
  void RecordChanged() override;
  void BuilderChanged() override;

 private:
  IPageHost& Host_;
};

}  // namespace trevona
