#pragma once
// The Cabinet tab's dimension editor (the sorted dimension list and the
// door panels) and its Parts and Milling check lists. TInteriorEditor
// decides every click; this page runs it and shows what the record holds.
#include <QObject>

class QComboBox;
class QListWidget;
class QTabWidget;

namespace trevona {

class IPageHost;
struct TEditResult;
struct TSessionControls;

class TCabinetPage : public QObject {
 public:
  explicit TCabinetPage(IPageHost& host);
  ~TCabinetPage() override;

  QComboBox* DimsSort() const { return DimsSort_; }
  // The tab's upper pages, the dimension editor first ("AdvPageControl1"),
  // and its lower ones: the Parts and Milling lists and the Set page.
  QTabWidget* DimensionPages() const { return DimensionPages_; }
  QTabWidget* MillingPartsSet() const { return MillingPartsSet_; }
  QListWidget* PartsList() const { return Parts_; }
  QListWidget* MillingList() const { return Milling_; }
  // Shows what an editor command or a check-list click left: the check
  // lists from the record, status texts, the view, the button states.
  // `numberPanels`: the result's status text belongs to panel 1.
  void ApplyEditResult(const TEditResult& result, bool numberPanels = false);
  // The dimension, the door panels and the check marks.
  void Show(const TSessionControls& c);

 protected:
  // Up and Down on the dimension list step the value; Enter edits it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NumberPanelsChange(int index);
  void PartsClickCheck(int item, bool checked, bool parts);

  IPageHost& Host_;
  QTabWidget* DimensionPages_ = nullptr;
  QTabWidget* MillingPartsSet_ = nullptr;
  QComboBox* DimsSort_ = nullptr;
  QComboBox* NumberPanels_ = nullptr;
  QListWidget* Parts_ = nullptr;
  QListWidget* Milling_ = nullptr;
};

}  // namespace trevona
