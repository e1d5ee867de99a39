/*
 * Each paint gathers a draw list from the scene and fingerprints it together with the camera, size
 * and background. The renderer runs only when that fingerprint or the mesh cache's build count has
 * moved, or when the frame buffer no longer holds the last picture. PictureChanged and ShownArea
 * collect into the separate Probe_ list, so List_ stays as drawn. Picking casts rays through pixel
 * centres with the same view camera. Textures are released, with the context made current, on a
 * new context, on context destruction and when the viewer is destroyed.
 */
#include "platform/qt/GLViewer.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/qt/TextMesh.h"
#include "platform/scene/RayCaster.h"

namespace trevona {

TGLViewer::TGLViewer(QWidget* parent) : QOpenGLWidget(parent), Meshes_(&BuildTextMesh) {
  setMouseTracking(true);  // orbit follows a held key too, not only a held button
  setMinimumSize(64, 64);
  // The frame buffer keeps the last picture between drawings, so a repaint
  // asked for when nothing in the picture changed (a page shown, a widget
  // beside the view laid out again) shows it again instead of drawing the
  // whole scene once more in software.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  // Emitted once the window has composed and swapped: what was drawn so far
  // is on the screen.
  connect(this, &QOpenGLWidget::frameSwapped, this, [this] { Presented_ = Frames_; });
}

TGLViewer::~TGLViewer() {
  // Textures belong to this viewer's context; free them while it exists.
  if (context()) {
    // The aboutToBeDestroyed connection made in initializeGL is cut first, so it cannot call
    // ReleaseGL on a viewer already being torn down.
    disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    Renderer_.ReleaseTextures();
    doneCurrent();
  }
}

bool TGLViewer::OpenGLAvailable() {
  // The probe runs once per process; every later call returns the first answer.
  static const bool available = [] {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
  }();
  return available;
}

void TGLViewer::ReleaseGL() {
  makeCurrent();
  Renderer_.ReleaseTextures();
  doneCurrent();
}

void TGLViewer::SetScene(scene::TScene* scene) {
  Scene_ = scene;
  // A camera of the previous scene is dropped; until SetCamera, ViewCamera falls back to a default
  // TViewCamera.
  Camera_ = nullptr;
  update();
}

void TGLViewer::SetCamera(scene::TCamera* camera) {
  Camera_ = camera;
  update();
}

void TGLViewer::SetSubject(const scene::TNode* subject) {
  // Setting the same subject again asks for no repaint.
  if (Subject_ == subject) return;
  Subject_ = subject;
  update();
}

void TGLViewer::SetBackground(const QColor& colour) {
  Background_ = colour;
  update();
}

TViewCamera TGLViewer::ViewCamera() const {
  TViewCamera v = Camera_ ? TViewCamera::FromNode(*Camera_) : TViewCamera{};
  // Dpi is in logical pixels here; paintGL scales it to device pixels only for drawing.
  v.Dpi = logicalDpiX();
  return v;
}

std::optional<scene::THit> TGLViewer::PickAt(int x, int y) const {
  // PickEach returns one entry per point, so front() always exists here.
  return PickEach({QPoint(x, y)}).front();
}

std::vector<std::optional<scene::THit>> TGLViewer::PickEach(const std::vector<QPoint>& points) const {
  std::vector<std::optional<scene::THit>> hits(points.size());
  if (!Scene_) return hits;
  const TViewCamera eye = ViewCamera();
  const scene::TRayCaster caster(*Scene_);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Through the middle of the pixel.
    const TRay ray = eye.RayThroughPixel(points[i].x() + 0.5, points[i].y() + 0.5, width(), height());
    hits[i] = caster.Cast(ray.Origin, ray.Direction);
  }
  return hits;
}

void TGLViewer::initializeGL() {
  // A new context (the widget moved to another window) has none of our
  // textures.
  Renderer_.ReleaseTextures();
  PictureKept_ = false;
  // Made again for each new context, so the textures go before the context they live in.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); });
}

void TGLViewer::resizeGL(int, int) {
  // Called when the frame buffer was made anew: it holds no picture yet.
  PictureKept_ = false;
}

void TGLViewer::paintGL() {
  InPaint_ = true;
  if (OnPreRender) OnPreRender();
  const qreal ratio = devicePixelRatioF();
  // Device pixels, e.g. a 800-wide widget at ratio 1.5 is drawn 1200 wide.
  const int w = int(width() * ratio), h = int(height() * ratio);
  const scene::TColor bg{float(Background_.redF()), float(Background_.greenF()), float(Background_.blueF()), 1};
  if (Scene_) {
    CollectDrawList(Scene_->Root(), Meshes_, List_, Subject_);
    Meshes_.Sweep();
  } else {
    List_.Clear();
  }
  TViewCamera camera = ViewCamera();
  const std::uint64_t stamp = Stamp(List_);
  // Drawing is skipped only if the buffer still holds a picture and both the stamp and the mesh
  // build count match the last frame.
  const bool same = PictureKept_ && stamp == DrawnStamp_ && Meshes_.BuildCount() == DrawnBuilds_;
  // Recorded even when skipped, so PictureChanged compares against this frame.
  DrawnStamp_ = stamp;
  DrawnBuilds_ = Meshes_.BuildCount();
  Drawn_ = true;
  // The stamp above took the logical Dpi and the ratio separately, so this scaling does not change
  // the fingerprint.
  camera.Dpi *= ratio;  // drawn in device pixels
  if (!same) {
    Renderer_.Render(List_, camera, w, h, bg);
    ++Renders_;
  }
  // With PartialUpdate the buffer now holds a picture, whether drawn now or kept from before.
  PictureKept_ = true;
  ++Frames_;
  if (OnPostRender) OnPostRender();
  InPaint_ = false;
}

std::uint64_t TGLViewer::Stamp(const TDrawList& list) const {
  const TViewCamera camera = ViewCamera();
  const double values[] = {camera.Position.x, camera.Position.y, camera.Position.z, camera.Target.x,
                           camera.Target.y,   camera.Target.z,   camera.Up.x,       camera.Up.y,
                           camera.Up.z,       camera.FocalLength, camera.NearPlaneBias, camera.FarPlane,
                           camera.Dpi,        devicePixelRatioF(), double(width()),   double(height()),
                           double(Background_.rgba())};
  std::uint64_t stamp = DrawListStamp(list);
  // Each value's raw bits are xored in, then multiplied, so the order matters and 0.0 and -0.0
  // give different stamps.
  for (double v : values) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    stamp = (stamp ^ bits) * 1099511628211ull;
  }
  return stamp;
}

bool TGLViewer::PictureChanged() {
  // Before the first paint there is nothing to compare with.
  if (!Drawn_) return true;
  if (Scene_)
    CollectDrawList(Scene_->Root(), Meshes_, Probe_, Subject_);
  else
    Probe_.Clear();
  return Meshes_.BuildCount() != DrawnBuilds_ || Stamp(Probe_) != DrawnStamp_;
}

std::optional<QRectF> TGLViewer::ShownArea() {
  if (!Scene_) return std::nullopt;
  CollectDrawList(Scene_->Root(), Meshes_, Probe_, Subject_);
  const TViewCamera eye = ViewCamera();
  // The box starts inverted, so the first projected corner sets all four sides.
  double left = width(), top = height(), right = 0, bottom = 0;
  bool any = false;
  for (const TDrawItem& item : Probe_.Items) {
    if (!item.Mesh) continue;
    // Column-major, so the translation sits in m[12], m[13], m[14].
    const std::array<float, 16>& m = item.World;  // column by column
    for (const TVertex& v : item.Mesh->Vertices) {
      const TVec3d world{m[0] * v.Pos[0] + m[4] * v.Pos[1] + m[8] * v.Pos[2] + m[12],
                         m[1] * v.Pos[0] + m[5] * v.Pos[1] + m[9] * v.Pos[2] + m[13],
                         m[2] * v.Pos[0] + m[6] * v.Pos[1] + m[10] * v.Pos[2] + m[14]};
      double x = 0, y = 0;
      // Vertices that do not project, such as those behind the eye, are left out.
      if (!eye.ProjectToPixel(world, width(), height(), x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QImage TGLViewer::SnapshotFrame() {
  // Outside paintGL no frame is bound, so the widget's own grab is used.
  if (!InPaint_) return grabFramebuffer();
  const qreal ratio = devicePixelRatioF();
  const int w = int(width() * ratio), h = int(height() * ratio);
  QImage image(w, h, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  // OpenGL returns rows bottom first, so the image is flipped upright.
  image = image.mirrored().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  return image;
}

void TGLViewer::mousePressEvent(QMouseEvent* event) {
  // With no hook set the press goes no further; the base class handler is not called.
  if (OnMousePress) OnMousePress(event);
}

void TGLViewer::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}

void TGLViewer::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseRelease) OnMouseRelease(event);
}

}  // namespace trevona
