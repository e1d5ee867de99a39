#pragma once
// A view of a scene through one of its cameras. Several viewers may show the
// same scene, each with its own camera, background and enabled switch. After
// every drawing the post-render hook runs while the frame is still bound, so
// it can take a snapshot of exactly what was drawn.
#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <functional>
#include <memory>
#include <optional>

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
  QColor Background() const { return Background_; }

  // The camera as drawn at the widget's current size.
  TViewCamera ViewCamera() const;
  // The front-most shown object under a point of the view (widget pixels).
  std::optional<scene::THit> PickAt(int x, int y) const;

  // Runs after every drawing, inside it.
  std::function<void()> OnPostRender;
  // Mouse events of the view (only while it is enabled).
  std::function<void(QMouseEvent*)> OnMousePress, OnMouseMove, OnMouseRelease;

  // The frame just drawn, at the view's size. Inside OnPostRender it reads
  // the bound frame; elsewhere it draws the view first.
  QImage SnapshotFrame();

  const TGLRenderer& Renderer() const { return Renderer_; }
  const TSceneMeshCache& Meshes() const { return Meshes_; }
  std::size_t FrameCount() const { return Frames_; }
  // The number of the last frame the window has put on the screen: the
  // picture a person sees is at least that far along.
  std::size_t PresentedFrame() const { return Presented_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ReleaseGL();

  scene::TScene* Scene_ = nullptr;
  scene::TCamera* Camera_ = nullptr;
  QColor Background_{Qt::white};
  TSceneMeshCache Meshes_;
  TDrawList List_;
  TGLRenderer Renderer_;
  std::size_t Frames_ = 0;
  std::size_t Presented_ = 0;
  bool InPaint_ = false;
};

}  // namespace trevona
