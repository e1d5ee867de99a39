#pragma once
// The "Builder" menu: the eight preset cabinets, the message and speed
// switches, and the `Builder` timer that steps a preset. The steps are
// TPresetBuilder's; this menu only runs them and keeps the timer and the
// marks in step with the builder.
#include <QObject>
#include <memory>

class QTimer;

namespace trevona {

class IPageHost;
class TPresetBuilder;
class TPresetWindow;

class TBuilderMenu : public QObject {
 public:
  explicit TBuilderMenu(IPageHost& host);
  ~TBuilderMenu() override;

  TPresetBuilder& PresetBuilder() { return *PresetBuilder_; }
  QTimer* Builder() const { return Builder_; }
  void StartPreset(int preset);
  void BuilderTimer();
  void SyncBuilderTimer();  // the timer and the actions' checks follow the builder
  // The preset actions take commands while the Open button does.
  void EnableBuildActions();

 private:
  IPageHost& Host_;
  std::unique_ptr<TPresetWindow> PresetWindow_;
  std::unique_ptr<TPresetBuilder> PresetBuilder_;
  QTimer* Builder_ = nullptr;
};

}  // namespace trevona
