#pragma once
// Looking at the main window as a person does: wait until the picture has
// settled (no page or room step pending, the caption without its
// " : Rendering...." note, the views' latest drawings on the screen), then
// read the X screen itself. Nothing here asks a view to draw.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "GlApp.h"
#include "platform/qt/GLViewer.h"
#include "platform/render/ViewCamera.h"
#include "platform/scene/Scene.h"

namespace trevona::test {

// Where each view stood when a person acted: a later frame is a new picture.
struct TViewMark {
  std::size_t Main = 0, Small = 0;
};

inline TViewMark MarkViews(const TGLViewer& main, const TGLViewer& small) {
  return {main.FrameCount(), small.FrameCount()};
}

// True once the window has settled after an action taken at `since`: no
// one-shot timer of the window pending, the caption free of " : Rendering....",
// the main view (and, when `smallRedraws`, the small view) having put a frame
// drawn after the action on the screen, every drawn frame shown, and all of
// it steady over a few turns of the event loop (a repaint asked for by the
// last step is drawn in the next turn). The limit is for a machine with every
// core busy, where one software-rendered frame of a room can take seconds.
inline bool SettleLikeAPerson(QWidget& window, TGLViewer& main, TGLViewer& small, TViewMark since,
                              bool smallRedraws, int limitMs = 120000) {
  auto ready = [&] {
    for (QTimer* t : window.findChildren<QTimer*>())
      if (t->isActive() && t->isSingleShot()) return false;
    if (window.windowTitle().contains(QStringLiteral(" : Rendering...."))) return false;
    if (main.PresentedFrame() <= since.Main || main.PresentedFrame() != main.FrameCount()) return false;
    if (small.isVisible()) {
      if (smallRedraws && small.PresentedFrame() <= since.Small) return false;
      if (small.PresentedFrame() != small.FrameCount()) return false;
    }
    return true;
  };
  TViewMark last{~std::size_t(0), 0};
  int steady = 0;
  return WaitUntil(
      [&] {
        if (!ready()) {
          steady = 0;
          return false;
        }
        const TViewMark now = MarkViews(main, small);
        if (now.Main != last.Main || now.Small != last.Small) {
          last = now;
          steady = 0;
          return false;
        }
        return ++steady >= 3;
      },
      limitMs);
}

// A pixel of the wood the default cabinets are drawn in: brown, not grey.
inline bool IsWood(QRgb p) { return qRed(p) > qGreen(p) + 15 && qGreen(p) > qBlue(p) + 15 && qRed(p) > 90; }

// What the X screen shows where the widget is.
inline QImage ScreenOf(const QWidget& w) {
  const QPoint at = w.mapToGlobal(QPoint(0, 0));
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen->grabWindow(0, at.x(), at.y(), w.width(), w.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The shown geometry under a node (proxies draw their master's parts),
// without texts, dimension and measure arrows unless `texts`: the pieces a
// person calls "the cabinet" or "the fridge".
inline void AddShown(scene::TBox& box, const scene::TNode& node, const scene::TAffine& world, bool texts,
                     int depth = 0) {
  using namespace scene;
  if (!node.Visible || depth > 4) return;
  if (!texts) {
    if (node.Kind() == TNodeKind::SpaceText || node.Kind() == TNodeKind::ArrowLine) return;
    const std::string& name = node.Name();
    if (name.rfind("Dims", 0) == 0 || name.rfind("FurnDims", 0) == 0) return;
  }
  const TNode* shape = &node;
  if (node.Kind() == TNodeKind::Proxy) shape = static_cast<const TProxy&>(node).Master();
  if (!shape) return;
  const TBox local = shape->LocalBounds();
  if (!local.Empty())
    for (int i = 0; i < 8; ++i)
      box.Add(world.Apply({i & 1 ? local.Max.x : local.Min.x, i & 2 ? local.Max.y : local.Min.y,
                           i & 4 ? local.Max.z : local.Min.z}));
  if (shape != &node)
    for (const auto& child : shape->Children()) AddShown(box, *child, world * child->LocalMatrix(), texts, depth + 1);
  for (const auto& child : node.Children()) AddShown(box, *child, world * child->LocalMatrix(), texts, depth);
}

inline scene::TBox ShownBox(const scene::TNode& node, bool texts = false) {
  scene::TBox box;
  AddShown(box, node, node.WorldMatrix(), texts);
  return box;
}

// Where a part of a placed furnishing's model is drawn, in the world: the
// proxy draws its master's parts in its own frame.
inline scene::TBox PartInRoom(const scene::TProxy& proxy, const scene::TNode& part) {
  using namespace scene;
  TAffine frame = part.LocalMatrix();
  for (const TNode* n = part.Parent(); n && n != proxy.Master(); n = n->Parent()) frame = n->LocalMatrix() * frame;
  frame = proxy.WorldMatrix() * frame;
  const TBox own = part.LocalBounds();
  TBox b;
  for (int i = 0; i < 8; ++i)
    b.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  return b;
}

struct TScreenBox {
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
  bool Behind = false;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  bool Empty() const { return Right < Left; }
  bool Inside(int w, int h) const { return !Behind && Left >= 0 && Top >= 0 && Right <= w && Bottom <= h; }
  void Add(double x, double y) {
    Left = std::min(Left, x);
    Right = std::max(Right, x);
    Top = std::min(Top, y);
    Bottom = std::max(Bottom, y);
  }
};

inline TScreenBox Project(const TViewCamera& eye, const scene::TBox& box, int w, int h) {
  TScreenBox s;
  for (int i = 0; i < 8; ++i) {
    const scene::TVec3d p{i & 1 ? box.Max.x : box.Min.x, i & 2 ? box.Max.y : box.Min.y,
                          i & 4 ? box.Max.z : box.Min.z};
    double x, y;
    if (!eye.ProjectToPixel(p, w, h, x, y)) {
      s.Behind = true;
      continue;
    }
    s.Add(x, y);
  }
  return s;
}

}  // namespace trevona::test
