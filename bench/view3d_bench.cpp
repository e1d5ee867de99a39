// Frames per second of the cabinet view: the face-frame template with its
// wood pictures, gathered from the scene and drawn into an 800 x 600
// off-screen frame, waiting for each frame to finish. Needs a display (run
// under xvfb-run; with LIBGL_ALWAYS_SOFTWARE=1 Mesa draws on the CPU).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetModel.h"
#include "platform/qt/GLRenderer.h"
#include "platform/qt/TextMesh.h"
#include "view3d/PartTextures.h"
#include "view3d/View3D.h"

namespace {

using namespace trevona;

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "view3d_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

void BM_DrawFaceFrameCabinet(benchmark::State& state) {
  App();
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  constexpr int W = 800, H = 600;
  {
    // The framebuffer, renderer and scene objects live in this inner block, so they are destroyed
    // while the context is still current and before doneCurrent releases it.
    QOpenGLFramebufferObject frame(W, H, QOpenGLFramebufferObject::Depth);
    frame.bind();

    TView3D view(false);
    view.DataFolder = TREVONA_BENCH_DATA;
    TCabinetRecord cabinet;
    if (!ReadCabinetFile(view.DataFolder / "FFCab.dat", cabinet)) {
      state.SkipWithError("no FFCab.dat in the default data folder");
      return;
    }
    TEditorState editor;
    editor.SectionCount = cabinet.SectionCount;
    TCabinetModel model(view.Scene.Root(), cabinet, editor, nullptr, view.View.CabinetCamera,
                        view.View.SmallCabCamera);
    view.AttachCabinet(model.Scene());
    LoadSwatchTextures(view.View, view.DataFolder);
    ApplyWoodTextures(view, cabinet, cabinet.WoodName.Get());
    model.Rebuild();

    TSceneMeshCache meshes(&BuildTextMesh);
    TDrawList list;
    TGLRenderer renderer;
    const scene::TColor background{0.84f, 0.87f, 0.92f, 1};
    // Each iteration gathers the draw list from the scene and sweeps the mesh cache before
    // rendering, so the timed work covers gathering as well as drawing. glFinish blocks until the
    // GL has completed the frame, so real time measures finished frames rather than queued
    // commands.
    for (auto _ : state) {
      CollectDrawList(view.Scene.Root(), meshes, list);
      meshes.Sweep();
      renderer.Render(list, TViewCamera::FromNode(*view.View.CabinetCamera), W, H, background);
      glFinish();
    }
    // kIsRate divides the iteration count by the elapsed time, which turns frames drawn into
    // frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items"] = double(list.Items.size());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    renderer.ReleaseTextures();
    frame.release();
  }
  context.doneCurrent();
}
BENCHMARK(BM_DrawFaceFrameCabinet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
