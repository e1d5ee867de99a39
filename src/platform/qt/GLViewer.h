#pragma once
// A view of a scene through one of its cameras. Several viewers may show the
// same scene, each with its own camera, background and enabled switch. After
// every drawing the post-render hook runs while the frame is still bound, so
// it can take a snapshot of exactly what was drawn.
#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/GLRenderer.h"
#include "platform/render/SceneDraw.h"
#include "platform/render/ViewCamera.h"
#include "platform/scene/Scene.h"

class QMouseEvent;
class QWheelEvent;

namespace trevona {

class TGLViewer : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit TGLViewer(QWidget* parent = nullptr);
  ~TGLViewer() override;

  // Whether this session can draw with OpenGL at all (the offscreen test
  // platform cannot): a viewer must not be shown without it.
  static bool OpenGLAvailable();

  void SetScene(scene::TScene* scene);
  scene::TScene* Scene() const { return Scene_; }
  void SetCamera(scene::TCamera* camera);
  scene::TCamera* Camera() const { return Camera_; }
  void SetBackground(const QColor& colour);
  // The node whose shapes the view draws, lit by every light of the scene;
  // null (the start) draws the whole scene. A preview of one object shows
  // nothing of the rest of the scene behind it.
  void SetSubject(const scene::TNode* subject);
  const scene::TNode* Subject() const { return Subject_; }
  QColor Background() const { return Background_; }

  // The camera as drawn at the widget's current size.
  TViewCamera ViewCamera() const;
  // The front-most shown object under a point of the view (widget pixels).
  std::optional<scene::THit> PickAt(int x, int y) const;
  // What a press at each of the points finds, as PickAt does, with the
  // scene's frames worked out once for them all.
  std::vector<std::optional<scene::THit>> PickEach(const std::vector<QPoint>& points) const;

  // Runs before every drawing, before the scene is read: what depends on
  // where the camera stands is brought up to date there.
  std::function<void()> OnPreRender;
  // Runs after every drawing, inside it.
  std::function<void()> OnPostRender;
  // Mouse events of the view (only while it is enabled).
  std::function<void(QMouseEvent*)> OnMousePress, OnMouseMove, OnMouseRelease;

  // Where the shapes the view shows lie on it now, in widget pixels: the
  // box of their corners in front of the eye; none where nothing is shown.
  std::optional<QRectF> ShownArea();

  // The frame just drawn, at the view's size. Inside OnPostRender it reads
  // the bound frame; elsewhere it draws the view first.
  QImage SnapshotFrame();

  const TGLRenderer& Renderer() const { return Renderer_; }
  const TSceneMeshCache& Meshes() const { return Meshes_; }
  // Paintings of the view: after each, the frame buffer holds the current
  // picture. Renders counts those that drew the scene; the others found
  // the picture unchanged and kept the one drawn before.
  std::size_t FrameCount() const { return Frames_; }
  std::size_t RenderCount() const { return Renders_; }
  // Whether a drawing now would show anything other than the last one drawn
  // (shown shapes, their places, shapes and materials, the lights, the
  // camera, the background or the size changed): a view that shares its
  // scene with another need not draw again for every frame of the other.
  bool PictureChanged();
  // The number of the last frame the window has put on the screen: the
  // picture a person sees is at least that far along.
  std::size_t PresentedFrame() const { return Presented_; }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ReleaseGL();

  scene::TScene* Scene_ = nullptr;
  scene::TCamera* Camera_ = nullptr;
  const scene::TNode* Subject_ = nullptr;
  QColor Background_{Qt::white};
  TSceneMeshCache Meshes_;
  TDrawList List_;
  TGLRenderer Renderer_;
  // The fingerprint of the frame drawn last, and of what would be drawn now.
  std::uint64_t Stamp(const TDrawList& list) const;
  TDrawList Probe_;
  std::uint64_t DrawnStamp_ = 0;
  std::size_t DrawnBuilds_ = 0;
  bool Drawn_ = false;
  std::size_t Frames_ = 0;
  std::size_t Renders_ = 0;
  bool PictureKept_ = false;  // the frame buffer holds the picture drawn last
  std::size_t Presented_ = 0;
  bool InPaint_ = false;
};

}  // namespace trevona
