// The room's window view of the "Views" menu: the scenery outside (Winter or
// River) and the style of window A's bars.
#include <QMainWindow>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/qt/GLViewer.h"
#include "room/CabForm.h"
#include "ui/PageHost.h"
#include "ui/RoomPage.h"
#include "ui/WindowParts.h"

namespace trevona {

// Adds two scenery actions and four window-style actions to the end of the "Views" menu. Each
// action writes its choice to the CabForm settings and redraws the 3D viewer. If there is no
// "Views" menu, nothing is added.
void TRoomPage::CreateWindowViewActions() {
  QMenu* views = Host_.Window().menuBar()->findChild<QMenu*>(QStringLiteral("Views"));
  if (!views) return;
  auto action = [&](const char* name, const char* caption, bool checked) {
    auto* a = new QAction(QString::fromUtf8(caption), &Host_.Window());
    a->setObjectName(QString::fromUtf8(name));
    a->setCheckable(true);
    a->setChecked(checked);
    views->addAction(a);
    return a;
  };
  views->addSeparator();
  QAction* winter = action("Winter", "Winter", true);
  QAction* river = action("River", "River", false);
  // The panes load their picture after the menu has closed.
  auto* planeClock = new QTimer(&Host_.Window());
  planeClock->setObjectName(QStringLiteral("WindowPlaneClock"));
  planeClock->setSingleShot(true);
  // start() on a pending single-shot timer starts it over, so several quick clicks load the
  // scenery only once.
  planeClock->setInterval(10);
  connect(planeClock, &QTimer::timeout, this, [this, river] {
    // A checked River passes true; otherwise Winter's scenery is set.
    Host_.CabForm().Settings().SetWindowScenery(river->isChecked());
    Host_.GLSceneViewer1()->update();
  });
  auto scenery = [planeClock, winter, river](QAction* chosen) {
    return [planeClock, winter, river, chosen] {
      // The click has toggled the mark: an action that was marked already
      // keeps it and nothing happens.
      if (!chosen->isChecked()) {
        chosen->setChecked(true);
        return;
      }
      (chosen == winter ? river : winter)->setChecked(false);
      planeClock->start();
    };
  };
  connect(winter, &QAction::triggered, this, scenery(winter));
  connect(river, &QAction::triggered, this, scenery(river));

  views->addSeparator();
  struct TStyle {
    const char* Name;
    const char* Caption;
    TWindowStyle Style;
  };
  static constexpr TStyle kStyles[] = {{"CrossWindow", "Cross Window", TWindowStyle::Cross},
                                       {"HorizontalWindow", "Horizontal Window", TWindowStyle::Horizontal},
                                       {"VerticalWindow", "Vertical Window", TWindowStyle::Vertical},
                                       {"FrameWindow", "Frame Window", TWindowStyle::Frame}};
  for (const TStyle& style : kStyles) {
    // Cross starts out checked.
    QAction* a = action(style.Name, style.Caption, style.Style == TWindowStyle::Cross);
    connect(a, &QAction::triggered, this, [this, s = style.Style] {
      Host_.CabForm().Settings().SetWindowStyle(s);
      // The marks follow the style the settings stored after the call, not the clicked action, so
      // only the stored style shows checked.
      for (const TStyle& other : kStyles)
        Host_.SessionAction(other.Name)->setChecked(other.Style == Host_.CabForm().Tab.WindowStyle);
      Host_.GLSceneViewer1()->update();
    });
  }
}

}  // namespace trevona
