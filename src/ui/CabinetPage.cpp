/*
 * Builds the Cabinet tab's widgets and sends their input to the session. The upper tab widget
 * holds the dimension list beside the door-panel count; the lower one holds the Milling and Parts
 * check lists and an empty Set page. Dimension picks go through the session's DimsSort handlers.
 * Panel counts and check clicks go to TInteriorEditor, and ApplyEditResult copies the record it
 * leaves back into the session controls. Show pushes those controls into the widgets, and the
 * signal handlers return early while the host is Showing.
 */
#include "ui/CabinetPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "cabinet/CabinetSession.h"
#include "cabinet/InteriorEditor.h"
#include "skin/qt/ShadeLists.h"
#include "ui/FormTools.h"
#include "platform/qt/GLViewer.h"
#include "ui/PageHost.h"

namespace trevona {

TCabinetPage::TCabinetPage(IPageHost& host) : Host_(host) {
  // Hooked with `this` as the key; the destructor unhooks with the same key, so the lambda cannot
  // outlive the page.
  Hook(Host_.Session().Services.ShowDimensionPage, this, [this] {
    DimensionPages_->setCurrentIndex(0);
    // Only on the Cabinet tab: a pick on another page must not send that
    // page's keys to the dimension list behind it.
    if (DimsSort_->isVisible()) DimsSort_->setFocus();
  });

  QWidget* cabinet = Host_.CabinetTab();
  auto* cabinetBox = new QVBoxLayout(cabinet);
  auto* pages1 = DimensionPages_ = new QTabWidget(cabinet);
  pages1->setObjectName(QStringLiteral("AdvPageControl1"));
  auto* settings = new QWidget(pages1);
  settings->setObjectName(QStringLiteral("Settings"));
  pages1->addTab(settings, QStringLiteral("Dimension"));
  auto* settingsBox = new QVBoxLayout(settings);
  DimsSort_ = new TShadeComboBox(settings);
  DimsSort_->setObjectName(QStringLiteral("DimsSort"));
  DimsSort_->setMaxVisibleItems(35);
  for (const std::string& name : SortedDimensionNames()) DimsSort_->addItem(Q(name));
  // The filter sees Up, Down and Enter before the combo box handles them; see eventFilter.
  DimsSort_->installEventFilter(this);
  NumberPanels_ = new TShadeComboBox(settings);
  NumberPanels_->setObjectName(QStringLiteral("NumberPanels"));
  for (const char* item : {"1 Panel", "2 Panel", "3 Panel", "4 Panel"}) NumberPanels_->addItem(QString::fromUtf8(item));
  // Index 1 is "2 Panel". Indexes are the panel count minus one, matching NumberPanelsIndex in
  // ApplyEditResult.
  NumberPanels_->setCurrentIndex(1);
  // The dimension and the door panels side by side: the Cabinet tab's
  // stacked pages share the window's height.
  settingsBox->setContentsMargins(4, 4, 4, 4);
  auto* dimensionRow = new QHBoxLayout;
  dimensionRow->addWidget(DimsSort_, 2);
  dimensionRow->addWidget(NumberPanels_, 1);
  settingsBox->addLayout(dimensionRow);
  settingsBox->addStretch(1);
  cabinetBox->addWidget(pages1);

  auto* pages2 = MillingPartsSet_ = new QTabWidget(cabinet);
  pages2->setObjectName(QStringLiteral("MillingPartsSet"));
  // Each list gets one unchecked, user-checkable item per name, with row 0 made current. It is
  // added as a tab of the lower pages and returned.
  auto makeChecks = [&](const char* name, const char* caption, auto const& items) {
    auto* list = new TShadeCheckBox(pages2);
    list->setObjectName(QString::fromUtf8(name));
    for (std::string_view text : items) {
      // A string_view need not end in a null, so its data and size are passed together.
      auto* item = new QListWidgetItem(QString::fromUtf8(text.data(), static_cast<int>(text.size())), list);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    list->setCurrentRow(0);
    pages2->addTab(list, QString::fromUtf8(caption));
    return list;
  };
  Milling_ = makeChecks("Milling", "Milling", kMillingItemNames);
  Parts_ = makeChecks("Parts", "Parts", kPartsItemNames);
  auto* setPage = new QWidget(pages2);
  setPage->setObjectName(QStringLiteral("SetSettings"));
  pages2->addTab(setPage, QStringLiteral("Set"));
  cabinetBox->addWidget(pages2, 1);

  connect(DimsSort_, &QComboBox::activated, this, [this](int) {
    // Show sets these widgets while the host is Showing; without this guard that would be taken as
    // a user edit.
    if (Host_.Showing()) return;
    TCabinetSession& session = Host_.Session();
    session.Controls.DimsSortText = DimsSort_->currentText().toStdString();
    session.DimsSortChange();
    Host_.ShowSessionControls();
  });
  connect(NumberPanels_, &QComboBox::activated, this, [this](int index) {
    if (Host_.Showing()) return;
    NumberPanelsChange(index);
  });
  auto checkHandler = [this](QListWidget* list, bool parts) {
    connect(list, &QListWidget::itemChanged, this, [this, list, parts](QListWidgetItem* item) {
      if (Host_.Showing()) return;
      const int row = list->row(item);
      const bool checked = item->checkState() == Qt::Checked;
      // The clicked row becomes current before the editor runs, so the list's current row is the
      // one just toggled.
      list->setCurrentRow(row);
      PartsClickCheck(row, checked, parts);
    });
  };
  checkHandler(Parts_, true);
  checkHandler(Milling_, false);
}

TCabinetPage::~TCabinetPage() { Unhook(Host_.Session().Services.ShowDimensionPage, this); }

bool TCabinetPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DimsSort_ && event->type() == QEvent::KeyPress) {
    TCabinetSession& session = Host_.Session();
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // The selection change that follows only shows the value.
      session.DimsSortKeyDown(key == Qt::Key_Up ? TDimsKey::Up : TDimsKey::Down);
      // Returning false lets the combo box still move its selection after the session has stepped
      // the value.
      return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      session.Controls.DimsSortText = DimsSort_->currentText().toStdString();
      session.DimsSortKeyDown(TDimsKey::Enter);
      Host_.ShowSessionControls();
      // Returning true consumes Enter, so the combo box does not act on it after the session has
      // edited the value.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TCabinetPage::NumberPanelsChange(int index) {
  const TEditResult result = Host_.Session().Interior.NumberPanelsChange(index);
  ApplyEditResult(result, true);
}

void TCabinetPage::PartsClickCheck(int item, bool checked, bool parts) {
  TInteriorEditor& interior = Host_.Session().Interior;
  const TEditResult result = parts ? interior.PartsClickCheck(item, checked) : interior.MillingClickCheck(item, checked);
  ApplyEditResult(result);
}

void TCabinetPage::ApplyEditResult(const TEditResult& result, bool numberPanels) {
  TCabinetSession& session = Host_.Session();
  TSessionControls& c = session.Controls;
  const TCabinetRecord& cab = session.Cabinet();
  // The lists always show the record: a refused click is put back, and an
  // undo shows the restored items.
  for (int i = 0; i < kPartsItemCount; ++i) c.PartsChecked[i] = cab.Parts[i] != 0;
  for (int i = 0; i < kMillingItemCount; ++i) c.MillingChecked[i] = cab.Milling[i] != 0;
  // Example: a record with 3 panels gives index 2, "3 Panel". A count of 0 clamps to index 0 and
  // one of 7 clamps to index 3, so the index always fits the four items.
  c.NumberPanelsIndex = std::clamp(cab.NumberPanels - 1, 0, 3);
  // The panel-count command writes its text to status panel 1; check-list clicks write to panel 2.
  if (result.StatusText) (numberPanels ? c.StatusBar2Panel1 : c.StatusBar2Panel2) = *result.StatusText;
  if (result.LineBoreUnchecked) c.LineBoreEnable = false;
  if (result.View && session.Services.SetCabinetView) session.Services.SetCabinetView(*result.View);
  // The room copy is saved only when the edit rebuilt something and RoomOpen is exactly 1.
  if (result.Rebuilds > 0 && session.RoomOpen == 1) session.SaveForRoom();
  Host_.ShowSessionControls();
  // Switches the lower pages to Parts and puts the current row and focus on the mullion door item.
  if (result.ShowMullionDoorItem) {
    MillingPartsSet_->setCurrentWidget(Parts_);
    c.PartsItemIndex = PartsItem::MullionDoor;
    Parts_->setCurrentRow(PartsItem::MullionDoor);
    Parts_->setFocus();
  }
}

void TCabinetPage::Show(const TSessionControls& c) {
  const int dim = DimsSort_->findText(Q(c.DimsSortText));
  // findText gives -1 for a name not in the list; the combo box then keeps its current item.
  if (dim >= 0) DimsSort_->setCurrentIndex(dim);
  NumberPanels_->setCurrentIndex(c.NumberPanelsIndex);
  auto setChecks = [](QListWidget* list, const auto& checked) {
    // Stops at the shorter of the list and the control array, so neither is indexed past its end.
    for (int i = 0; i < list->count() && i < static_cast<int>(checked.size()); ++i)
      list->item(i)->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
  };
  setChecks(Parts_, c.PartsChecked);
  setChecks(Milling_, c.MillingChecked);
}

}  // namespace trevona
