#pragma once
// The main window's timers, actions and page controls looked up by object
// name, for the page controllers that work on what another part made.
#include <QAction>
#include <QMainWindow>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "ui/PageHost.h"

namespace trevona {

inline QTimer* WindowTimer(IPageHost& host, const char* name) {
  return host.Window().findChild<QTimer*>(QString::fromUtf8(name));
}

inline QAction* WindowAction(IPageHost& host, const char* name) {
  return host.Window().findChild<QAction*>(QString::fromUtf8(name));
}

// The control `name` on the page `page` ("ToolBarD", "ToolBarE" ...).
inline QWidget* PageControlOn(const IPageHost& host, const char* page, const char* name) {
  auto* p = host.PageControl()->findChild<QWidget*>(QString::fromUtf8(page));
  return p ? p->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

}  // namespace trevona
