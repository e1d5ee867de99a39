#include "ui/MainForm.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QWidget>

#include "cnc/DXFForm.h"
#include "core/RoutineForm.h"
#include "core/WoodForm.h"
#include "model/Control3DForm.h"
#include "room/CabForm.h"

namespace trevona {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowTitle(QStringLiteral("Trevona 3D"));
  resize(837, 701);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl_ = new QTabWidget(central);
  PageControl_->setObjectName("PageControl1");
  for (const char* caption : {"Cabinet", "Materials", "Cut List", "CNC", "Project", "Room"}) {
    auto* page = new QWidget(PageControl_);
    PageControl_->addTab(page, QString::fromUtf8(caption));
  }
  PageControl_->setMaximumWidth(300);
  ViewArea_ = new QWidget(central);
  ViewArea_->setObjectName("ViewArea");
  layout->addWidget(PageControl_);
  layout->addWidget(ViewArea_, 1);
  setCentralWidget(central);

  WoodForm_ = std::make_unique<TWoodForm>();
  RoutineForm_ = std::make_unique<TRoutineForm>();
  Control3DForm_ = std::make_unique<TControl3DForm>();
  CabForm_ = std::make_unique<TCabForm>();
  DXFForm_ = std::make_unique<TDXFForm>();
}

TMainForm::~TMainForm() = default;

}  // namespace trevona
