#pragma once
// A page control looked up by object name, for the page controllers that
// work on what another part made (the window's actions and timers by name
// are the page host's SessionAction and SessionTimer).
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include "ui/PageHost.h"

namespace trevona {

// The control `name` on the page `page` ("ToolBarD", "ToolBarE" ...).
inline QWidget* PageControlOn(const IPageHost& host, const char* page, const char* name) {
  auto* p = host.PageControl()->findChild<QWidget*>(QString::fromUtf8(page));
  return p ? p->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

}  // namespace trevona
