#include "ui/SessionCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "cabinet/CabinetSession.h"
#include "cabinet/Fraction.h"
#include "projects/ProjectSession.h"
#include "skin/qt/WqStatusBar.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"
#include "ui/SetupPage.h"
#include "ui/ViewArea.h"

namespace trevona {

namespace {

// The line over the read-outs where the status bar's message is written
// (where a print went, what was moved). It shows while there is a message
// only, so the views keep their size until a command says something. It
// asks for no width: a long file name must not make the window wider.
// Where the line is too short, a file keeps its name and its folder is
// shortened; other words are cut at their end, after the printer's or
// cabinet's name they begin with. It is painted in the colours of the
// read-outs under it (the skin links it as it links them).
class TStatusMessageLine : public TWqStatusLine {
 public:
  explicit TStatusMessageLine(QWidget* parent) : TWqStatusLine(parent) {
    setObjectName(QStringLiteral("StatusMessage"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(4, 1, 4, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  void SetMessage(const QString& message) {
    Message_ = message;
    Fit();
    setVisible(!message.isEmpty());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    TWqStatusLine::resizeEvent(event);
    Fit();
  }

 private:
  void Fit() {
    const QFontMetrics metrics(font());
    const int room = contentsRect().width();
    QString shown = Message_;
    if (metrics.horizontalAdvance(shown) > room) {
      const qsizetype slash = std::max(Message_.lastIndexOf(QLatin1Char('/')), Message_.lastIndexOf(QLatin1Char('\\')));
      const QString name = slash > 0 ? Message_.mid(slash) : QString();
      const int left = room - metrics.horizontalAdvance(name);
      if (!name.isEmpty() && left > 2 * metrics.horizontalAdvance(QChar(0x2026)))
        shown = metrics.elidedText(Message_.left(slash), Qt::ElideMiddle, left) + name;
      else
        shown = metrics.elidedText(Message_, Qt::ElideRight, std::max(room, 0));
    }
    setToolTip(shown == Message_ ? QString() : Message_);
    if (shown != text()) setText(shown);
  }
  QString Message_;
};

// A main window is made no narrower than its status bar's own minimum
// width, not than what the bar's layout needs for the read-outs. The bar
// states that width whenever its layout changes, so a narrow window never
// lays one read-out over another or cuts one off at its edge.
class TLeastWidthKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) {
      auto* bar = static_cast<QWidget*>(watched);
      bar->setMinimumWidth(bar->minimumSizeHint().width());
    }
    return false;
  }
};

}  // namespace

TSessionCommands::TSessionCommands(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
  // ---- status bars: small read-outs of the working cabinet ----
  // A length panel holds the longest length any unit mode writes for a
  // cabinet: three whole figures and the finest fraction.
  const double longest = 888 + 31.0 / 32.0;
  std::vector<QString> lengths;
  for (TUnitMode mode : {TUnitMode::Fractions, TUnitMode::Decimals, TUnitMode::Millimetres})
    lengths.push_back(Q(LengthText(longest, mode, true)));
  struct TPanelRow {
    const char* Text;
    int Width;
    bool Length = false;
  };
  // The read-outs fill one row from edge to edge; a message has the row
  // over them to itself, so neither takes room from the other at any size
  // of the window.
  auto* area = new QWidget(window.statusBar());
  area->setObjectName(QStringLiteral("StatusArea"));
  auto* rows = new QVBoxLayout(area);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(1);
  auto* fields = new QHBoxLayout;
  fields->setSpacing(6);
  auto* message = new TStatusMessageLine(area);
  message->hide();
  rows->addWidget(message);
  rows->addLayout(fields);
  connect(window.statusBar(), &QStatusBar::messageChanged, message, &TStatusMessageLine::SetMessage);
  auto addBar = [area, fields, &lengths](const char* name, std::initializer_list<TPanelRow> panels, int least = 0,
                                         int stretch = 0) {
    auto* bar = new TWqStatusBar(area);
    bar->setObjectName(QString::fromUtf8(name));
    // A panel is never narrower than its text with the bevel, the gap to the
    // next panel and the text borders around it; the bar asks for them all.
    // A length's panel is one any length fits in.
    const QFontMetrics metrics(bar->font());
    const int around = 8 + 2 * bar->TextBorder;
    int total = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (auto [text, width, length] : panels) {
      const QString shown = QString::fromUtf8(text);
      width = std::max(width, metrics.horizontalAdvance(shown) + around);
      if (length)
        for (const QString& sample : lengths) width = std::max(width, metrics.horizontalAdvance(sample) + around);
      total += width;
      TWqStatusPanel& panel = bar->AddPanel(shown, width);
      panel.SetBevel(TVxPanelBevelStyle::Raised);
      panel.Colors = {13624553, 12114140, 0xFFFFFF, 27035, 11753728};
    }
    bar->setMinimumWidth(std::max(least, total));
    fields->addWidget(bar, stretch);
  };
  addBar("StatusSettings", {{"Dims:", 57}, {"48", 50, true}});
  addBar("StatusBar1", {{"48", 57, true}, {"36", 66, true}, {"24", 50, true}});
  addBar("StatusBar2", {{"Doors:", 57}, {"2 Panel", 66}, {"Multi: Off", 50}});
  // The cabinet's name takes what room the window has left; a longer one
  // is cut short with an ellipsis.
  // "Untitled.k3D" reads whole in the least room the name gets.
  addBar("StatusBar3", {{"Cabinet:", 57}, {"Untitled.k3D", 50}}, 170, 1);
  window.statusBar()->addPermanentWidget(area, 1);
  // No size grip: the window's frame resizes it, and the grip's corner
  // would be width the read-outs need in a narrow window.
  window.statusBar()->setSizeGripEnabled(false);
  window.statusBar()->installEventFilter(new TLeastWidthKeeper(window.statusBar()));

  // ---- menus and actions ----
  QMenu* file = FindOrAddMenu(window.menuBar(), "FileMenu", "File");
  QAction* open = NamedMenuAction(&window, file, "OpenFile", "Open Cabinet File");
  QAction* save = NamedMenuAction(&window, file, "SaveFile", "Save Cabinet File As...");
  QAction* faceFrame = NamedMenuAction(&window, file, "LoadFaceFrame", "Default Frame Cabinet");
  QAction* frameless = NamedMenuAction(&window, file, "LoadFrameLess", "Default FrameLess Cabinet");
  file->addSeparator();
  QAction* exitProgram = NamedMenuAction(&window, file, "ExitProgram", "Exit");
  QMenu* help = FindOrAddMenu(window.menuBar(), "HelpMenu", "Help");
  QAction* mail = NamedMenuAction(&window, help, "EmailSend", "Send Mail: To Tech Support");
  NamedMenuAction(&window, help, "About", "About");
  for (auto [name, caption] : {std::pair{"NailerCut1", "One Nailer"}, {"NailerCut2", "Two Nailers"},
                               {"CarcassCut1", "One Carcass Rail"}, {"CarcassCut2", "Two Carcass Rails"},
                               {"LineBoreEnable", "Line Bore Enable (Shelves Adjustable)"},
                               {"FiftyPercentDado", "Bottom %50 Dado"},
                               {"SpaceBalls", "Raised Panels (Use Space Balls)"}})
    NamedMenuAction(&window, nullptr, name, caption, true);
  for (const char* name : {"GlassThick", "HoleRadius", "HoleToFront", "HoleToBack", "HoleDepth", "HoleSpace",
                           "EdgeBanding", "DadoRabbetOverCut", "RouterBitSize", "KerfSetting", "TextSizeUp",
                           "PrintCutListFontUp", "TextSpacingUp", "PrintZoomUp", "ViewCutListFont"})
    NamedMenuAction(&window, nullptr, name, name);

  // ---- timers ----
  QTimer* openClock = NamedTimer(&window, "OpenCabinetClock", 10);
  QTimer* libraryClock = NamedTimer(&window, "LibraryLoadClock", 10);
  QTimer* captionClock = NamedTimer(&window, "RenderMessageWaitClock", 100);
  QTimer* reEnable = NamedTimer(&window, "ReEnableGL", 750);
  QTimer* calculate = NamedTimer(&window, "CalculateCabinetClock", 10);
  // The tab pages' deferred steps; their owners connect to them.
  for (const char* name : {"ToolBarBClock", "SelectCabinetClock", "ProjectListChangeClock", "ToolBarDClock",
                           "ToolBarEClock", "ToolBarFClock"})
    NamedTimer(&window, name, 10);
  connect(openClock, &QTimer::timeout, this, [this] {
    Host_.Session().OpenCabinetClockTimer();
    Host_.ShowSessionControls();
  });
  connect(libraryClock, &QTimer::timeout, this, [this] {
    Host_.Session().LibraryLoadClockTimer();
    Host_.ShowSessionControls();
  });
  connect(captionClock, &QTimer::timeout, this, [this] {
    Host_.Session().Controls.Caption = NormalCaption();
    Host_.Window().setWindowTitle(Q(NormalCaption()));
  });
  connect(reEnable, &QTimer::timeout, this, [this] { Host_.MainView().TakeInput(true); });
  connect(calculate, &QTimer::timeout, this, [this] {
    Host_.Session().RebuildCabinetModel();
    Host_.ShowSessionControls();
  });

  // ---- handlers ----
  connect(open, &QAction::triggered, this, [this] { Host_.Setup().OpenFileExecute(); });
  connect(save, &QAction::triggered, this, [this] {
    const bool fromProject = Host_.Session().CabinetFromProject();
    Host_.Session().SaveFileExecute();
    Host_.Projects().SelectNoSlotIfSavedElsewhere(fromProject);
    Host_.ShowSessionControls();
  });
  connect(faceFrame, &QAction::triggered, this, [this] {
    Host_.Session().LoadTemplateExecute(false);
    Host_.ShowSessionControls();
  });
  connect(frameless, &QAction::triggered, this, [this] {
    Host_.Session().LoadTemplateExecute(true);
    Host_.ShowSessionControls();
  });
  connect(exitProgram, &QAction::triggered, &window, &QWidget::close);
  connect(mail, &QAction::triggered, this, &TSessionCommands::EmailSendExecute);
}

void TSessionCommands::EmailSendExecute() {
  Host_.OpenLink(QUrl(Q(SupportMailLink())));
}

void TSessionCommands::Show(const TSessionControls& c) {
  QMainWindow& window = Host_.Window();
  if (!c.Caption.empty()) window.setWindowTitle(Q(c.Caption));
  if (!c.AboutCaption.empty()) Host_.SessionAction("About")->setText(Q(c.AboutCaption));

  auto setPanel = [this](const char* bar, int panel, const std::string& text) {
    Host_.StatusPanel(bar, panel)->setText(Q(text));  // repaints only a changed text
  };
  setPanel("StatusSettings", 1, c.StatusSettings1);
  for (int p = 0; p < 3; ++p) setPanel("StatusBar1", p, c.StatusBar1[p]);
  setPanel("StatusBar2", 1, c.StatusBar2Panel1);
  setPanel("StatusBar2", 2, c.StatusBar2Panel2);
  setPanel("StatusBar3", 1, c.StatusBar3Panel1);

  auto check = [this](const char* name, bool on) { Host_.SessionAction(name)->setChecked(on); };
  check("NailerCut1", c.NailerCut1);
  check("NailerCut2", c.NailerCut2);
  check("CarcassCut1", c.CarcassCut1);
  check("CarcassCut2", c.CarcassCut2);
  check("LineBoreEnable", c.LineBoreEnable);
  check("FiftyPercentDado", c.FiftyPercentDado);
  check("SpaceBalls", c.SpaceBalls);
  auto caption = [this](const char* name, const std::string& text) {
    if (!text.empty()) Host_.SessionAction(name)->setText(Q(text));
  };
  caption("GlassThick", c.GlassThick);
  caption("HoleRadius", c.HoleRadius);
  caption("HoleToFront", c.HoleToFront);
  caption("HoleToBack", c.HoleToBack);
  caption("HoleDepth", c.HoleDepth);
  caption("HoleSpace", c.HoleSpace);
  caption("EdgeBanding", c.EdgeBanding);
  caption("DadoRabbetOverCut", c.DadoRabbetOverCut);
  caption("RouterBitSize", c.RouterBitSize);
  caption("KerfSetting", c.KerfSetting);
  caption("TextSizeUp", c.TextSizeUp);
  caption("PrintCutListFontUp", c.PrintCutListFontUp);
  caption("TextSpacingUp", c.TextSpacingUp);
  caption("PrintZoomUp", c.PrintZoomUp);
  caption("ViewCutListFont", c.ViewCutListFont);
}

}  // namespace trevona
