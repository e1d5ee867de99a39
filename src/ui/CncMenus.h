#pragma once
// The CNC commands of the main window's menus: the nesting a DXF run arms
// (NestClock) and its output window, the CNC value commands (hole sizes,
// end point, router bit and kerf), the milling switches, the label sheets
// and the label layout file.
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cutlist/ListSource.h"

class QAction;
class QTimer;

namespace trevona {

class IPageHost;
class TNestForm;

class TCncMenus : public QObject {
 public:
  // Makes the commands' actions on the host's window and wires the DXF
  // output and the sheet sizes of the material editor.
  explicit TCncMenus(IPageHost& host);
  ~TCncMenus() override;

  // The nesting step a DXF run arms (NestClock) and the nesting output window.
  void NestClockTimer();
  QTimer* NestClock() const { return NestClock_; }
  TNestForm& NestForm();                                // made at the first use
  TNestForm* MadeNestForm() const { return NestForm_.get(); }  // none before that
  void PrintSheetLablesExecute();
  void EditLableFormatExecute();
  // The CNC value commands: hole sizes, end point, router bit and kerf.
  void CncValueExecute(const std::string& action);
  void DadoRabbetOverCutExecute();
  void LineBoreEnableExecute();
  void FiftyPercentDadoExecute();
  void SpaceBallsExecute();
  void DXFNestPathExecute();
  // The over-cut window's text for a preset; nothing when it was closed
  // without one. Unset: the program's small window.
  std::function<std::optional<std::string>(const std::string&)> AskOverCut;
  QAction* Action(const char* name) const;  // the window's action of that name

 private:
  IPageHost& Host_;
  std::unique_ptr<TNestForm> NestForm_;
  // What the DXF run of the nest was made from.
  TListSourcePtr NestSource_;
  QTimer* NestClock_ = nullptr;
};

}  // namespace trevona
