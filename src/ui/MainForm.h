#pragma once
#include <QMainWindow>
#include <memory>

class QTabWidget;
class QWidget;

namespace trevona {

class TWoodForm;
class TRoutineForm;
class TControl3DForm;
class TCabForm;
class TDXFForm;

// The application's one shown window. It owns the shared components and the
// five module objects; they live until shut-down.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  TWoodForm& WoodForm() { return *WoodForm_; }
  TRoutineForm& RoutineForm() { return *RoutineForm_; }
  TControl3DForm& Control3DForm() { return *Control3DForm_; }
  TCabForm& CabForm() { return *CabForm_; }
  TDXFForm& DXFForm() { return *DXFForm_; }

  QTabWidget* PageControl() const { return PageControl_; }
  QWidget* ViewArea() const { return ViewArea_; }

 private:
  // Created in this order after the window itself.
  std::unique_ptr<TWoodForm> WoodForm_;
  std::unique_ptr<TRoutineForm> RoutineForm_;
  std::unique_ptr<TControl3DForm> Control3DForm_;
  std::unique_ptr<TCabForm> CabForm_;
  std::unique_ptr<TDXFForm> DXFForm_;

  QTabWidget* PageControl_ = nullptr;
  QWidget* ViewArea_ = nullptr;
};

}  // namespace trevona
