#pragma once
// The interior tool buttons of the Cabinet tab and "Force Empty Cabinet":
// a button only runs its editor command; the Cabinet page shows the result.
#include <QObject>
#include <map>
#include <string>

class QAction;
class QLabel;
class QToolButton;

namespace trevona {

class IPageHost;
enum class TInteriorCommand;

class TInteriorTools : public QObject {
 public:
  explicit TInteriorTools(IPageHost& host);
  ~TInteriorTools() override;

  QToolButton* Button(const char* name) const;  // by object name
  void Run(TInteriorCommand command);
  // The buttons the editor state holds down or greys.
  void Show();

 private:
  IPageHost& Host_;
  std::map<std::string, QToolButton*> Buttons_;  // by object name
  QAction* EmptyCabinet_ = nullptr;              // "Force Empty Cabinet"
  QLabel* MullionLabelText_ = nullptr;           // "Mullions:" / "Dividers:"
};

}  // namespace trevona
