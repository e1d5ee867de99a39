/*
 * Draws a scene's draw list with fixed-function OpenGL. Render clears the frame, loads the
 * camera's projection and view, sets up the lights, and draws every opaque item at once. It then
 * draws the texts far to near, and last the transparent items far to near with blending on and
 * depth writes off. Textures and picture means are cached by the image's serial and gamma, each
 * entry holding a weak reference to its image. PruneTextures, run at the end of every Render,
 * drops the entries whose image is gone. DrawItem and DrawText rely on the client arrays that
 * Render enables, so they are meant to run only inside Render.
 */
#include "platform/qt/GLRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Image.h"

#ifndef GL_GENERATE_MIPMAP
// Supplies the enum where the gl.h in use does not declare it; TextureFor sets it so that mip
// levels are built at upload.
#define GL_GENERATE_MIPMAP 0x8191
#endif

namespace trevona {

using namespace scene;

namespace {

// Copies each colour into the four-float array glMaterialfv takes; shininess is clamped to 0..128,
// the range fixed-function GL accepts, so 200 becomes 128.
void SetFaceColors(GLenum face, const TFaceColors& c) {
  const float ambient[4] = {c.Ambient.r, c.Ambient.g, c.Ambient.b, c.Ambient.a};
  const float diffuse[4] = {c.Diffuse.r, c.Diffuse.g, c.Diffuse.b, c.Diffuse.a};
  const float specular[4] = {c.Specular.r, c.Specular.g, c.Specular.b, c.Specular.a};
  const float emission[4] = {c.Emission.r, c.Emission.g, c.Emission.b, c.Emission.a};
  glMaterialfv(face, GL_AMBIENT, ambient);
  glMaterialfv(face, GL_DIFFUSE, diffuse);
  glMaterialfv(face, GL_SPECULAR, specular);
  glMaterialfv(face, GL_EMISSION, emission);
  glMaterialf(face, GL_SHININESS, std::clamp(c.Shininess, 0.f, 128.f));
}

// Modulate, and any mode not listed, falls through to GL_MODULATE.
GLint TextureEnvMode(TTextureMode mode) {
  switch (mode) {
    case TTextureMode::Decal: return GL_DECAL;
    case TTextureMode::Blend: return GL_BLEND;
    case TTextureMode::Replace: return GL_REPLACE;
    case TTextureMode::Modulate: break;
  }
  return GL_MODULATE;
}

}  // namespace

TGLRenderer::~TGLRenderer() { ReleaseTextures(); }

void TGLRenderer::ReleaseTextures() {
  for (auto& [key, t] : Textures_) glDeleteTextures(1, &t.Id);
  Textures_.clear();
}

// A texture or mean outlives its picture by at most one frame, since Render calls this after
// drawing.
void TGLRenderer::PruneTextures() {
  for (auto it = Textures_.begin(); it != Textures_.end();) {
    if (it->second.Image.expired()) {
      glDeleteTextures(1, &it->second.Id);
      it = Textures_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(Means_, [](const auto& entry) { return entry.second.Image.expired(); });
}

// The colour a picture shows on average, after the gamma its texture applies.
const TColor* TGLRenderer::PictureMean(const TTexture& texture) {
  // Null for a disabled texture, no image, an empty one, or fewer than three channels; alpha is
  // ignored and the mean's alpha is 1.
  if (!texture.Enabled) return nullptr;
  const auto* image = static_cast<const TImage*>(texture.Image.get());
  if (!image || image->Width <= 0 || image->Height <= 0 || image->Channels < 3) return nullptr;
  const float gamma = texture.ImageGamma > 0 ? texture.ImageGamma : 1.f;
  const auto key = std::make_pair(image->Serial, gamma);
  auto it = Means_.find(key);
  // Scanned only once per (serial, gamma): each pixel channel becomes pow(v/255, 1/gamma), e.g. 64
  // at gamma 2 gives about 0.501, and the three sums are divided by the pixel count.
  if (it == Means_.end()) {
    double sum[3] = {0, 0, 0};
    const std::size_t count = std::size_t(image->Width) * std::size_t(image->Height);
    for (std::size_t i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c)
        sum[c] += std::pow(image->Pixels[i * std::size_t(image->Channels) + std::size_t(c)] / 255.0, 1.0 / gamma);
    const TColor mean{float(sum[0] / double(count)), float(sum[1] / double(count)), float(sum[2] / double(count)), 1};
    it = Means_.emplace(key, Mean{mean, texture.Image}).first;
  }
  return &it->second.Colour;
}

// Answers 0 for no image or an empty one, else the cached texture id, uploading the picture on
// first use.
unsigned TGLRenderer::TextureFor(const TTexture& texture) {
  const auto* image = static_cast<const TImage*>(texture.Image.get());
  if (!image || image->Width <= 0 || image->Height <= 0) return 0;
  const float gamma = texture.ImageGamma > 0 ? texture.ImageGamma : 1.f;
  const auto key = std::make_pair(image->Serial, gamma);
  auto it = Textures_.find(key);
  if (it != Textures_.end()) return it->second.Id;

  // Rows bottom-up for OpenGL; gamma applied once here, not per frame.
  const int channels = image->Channels == 4 ? 4 : 3;
  const std::size_t stride = std::size_t(image->Width) * image->Channels;
  std::vector<std::uint8_t> pixels(std::size_t(image->Width) * image->Height * channels);
  // Gamma is a lookup table built once per upload, e.g. gamma 2.2 turns 128 into round(255 *
  // 0.502^(1/2.2)) = 186; alpha (c == 3) is copied unchanged.
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = gamma == 1.f ? std::uint8_t(i)
                            : std::uint8_t(std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
  for (int y = 0; y < image->Height; ++y) {
    // Output row y comes from source row Height-1-y, because GL's first texture row is the bottom
    // one.
    const std::uint8_t* src = image->Pixels.data() + stride * (image->Height - 1 - y);
    std::uint8_t* dst = pixels.data() + std::size_t(y) * image->Width * channels;
    for (int x = 0; x < image->Width; ++x)
      for (int c = 0; c < channels; ++c)
        dst[x * channels + c] = c < 3 ? table[src[x * image->Channels + c]] : src[x * image->Channels + c];
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are packed tightly (width 5 RGB is 15 bytes), not padded to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The mipmapped minification filter needs the mip levels that GL_GENERATE_MIPMAP, set before
  // glTexImage2D, builds at upload.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, channels == 4 ? GL_RGBA : GL_RGB, image->Width, image->Height, 0,
               channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // Uploads_ counts every real upload; cache hits return earlier.
  Textures_[key] = Texture{id, texture.Image};
  ++Uploads_;
  return id;
}

void TGLRenderer::DrawItem(const TDrawItem& item) {
  const TMesh& mesh = *item.Mesh;
  const TMaterial& m = *item.Material;
  glPushMatrix();
  glMultMatrixf(item.World.data());
  // Culling is set per item because each item decides it and the GL state carries over to the
  // next.
  if (item.CullBack) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  // Line items are drawn unlit, untextured, in one colour, at least one pixel wide.
  if (item.Lines) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(item.LineColor.r, item.LineColor.g, item.LineColor.b, item.LineColor.a);
    glLineWidth(std::max(item.LineWidth, 1.f));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  } else {
    glEnable(GL_LIGHTING);
    SetFaceColors(GL_FRONT, m.Front);
    SetFaceColors(GL_BACK, m.Back);
    glPolygonMode(GL_FRONT_AND_BACK, m.PolygonMode == TPolygonMode::Lines    ? GL_LINE
                                     : m.PolygonMode == TPolygonMode::Points ? GL_POINT
                                                                             : GL_FILL);
    const unsigned tex = m.Texture.Enabled ? TextureFor(m.Texture) : 0;
    if (tex) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, tex);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, TextureEnvMode(m.Texture.Mode));
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    // Only the blend function is chosen here; Render enables blending during its transparent pass
    // alone.
    if (m.Blending == TBlending::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // One interleaved vertex array read with a stride of sizeof(TVertex).
  glVertexPointer(3, GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Pos);
  glNormalPointer(GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Normal);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Uv);
  // A wireframe material whose mesh has an edge list draws those edges in place of the outlines of
  // its triangles.
  if (!item.Lines && m.PolygonMode == TPolygonMode::Lines && !mesh.Edges.empty())
    glDrawElements(GL_LINES, GLsizei(mesh.Edges.size()), GL_UNSIGNED_INT, mesh.Edges.data());
  else
    glDrawElements(mesh.Lines ? GL_LINES : GL_TRIANGLES, GLsizei(mesh.Indices.size()), GL_UNSIGNED_INT,
                   mesh.Indices.data());
  glPopMatrix();
}

// A text: first its outer ring where it has one, then its inner ring, each
// the glyphs drawn again a pixel or two aside on the screen in every
// direction, then the letters themselves, unlit, in their picture's or
// their own colour, or plain black or white. The rings test depth against what is already drawn but
// leave no depth of their own, so the letters always cover them.
void TGLRenderer::DrawText(const TDrawItem& item, const float* projection, int width, int height) {
  const TMaterial& m = *item.Material;
  // Lines and points materials draw as ordinary items, without rings.
  if (m.PolygonMode != TPolygonMode::Fill) {
    DrawItem(item);
    return;
  }
  const TMesh& mesh = *item.Mesh;
  const TColor* mean = PictureMean(m.Texture);
  const TTextInks inks = TextInks(TextFill(m, mean));
  glPushMatrix();
  glMultMatrixf(item.World.data());
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glVertexPointer(3, GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Pos);
  glNormalPointer(GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Normal);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), mesh.Vertices[0].Uv);
  auto draw = [&] {
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.Indices.size()), GL_UNSIGNED_INT, mesh.Indices.data());
  };
  // Depth writes stay off for the rings and back on for the letters, as the comment above
  // explains.
  glDepthMask(GL_FALSE);
  glMatrixMode(GL_PROJECTION);
  for (const int ring : {2, 1}) {
    if (ring == 2 && !inks.OuterRing) continue;
    const TColor& ink = ring == 2 ? inks.Outer : inks.Inner;
    glColor4f(ink.r, ink.g, ink.b, 1);
    for (int dy = -ring; dy <= ring; ++dy)
      for (int dx = -ring; dx <= ring; ++dx) {
        // Only offsets on the square's border are drawn: 8 copies for ring 1, 16 for ring 2.
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        // Moved in the clip space by whole pixels: x' = x + ox * w.
        float moved[16];
        std::copy(projection, projection + 16, moved);
        // Column-major matrix, so projection[col*4+3] is the w row; adding ox*w to x shifts x/w by
        // ox. With width 800 and dx 1, ox is 0.0025, exactly one pixel of the 2-unit-wide clip
        // range.
        const float ox = 2.f * float(dx) / float(width), oy = 2.f * float(dy) / float(height);
        for (int col = 0; col < 4; ++col) {
          moved[col * 4 + 0] += ox * projection[col * 4 + 3];
          moved[col * 4 + 1] += oy * projection[col * 4 + 3];
        }
        glLoadMatrixf(moved);
        draw();
      }
  }
  // Restores the unshifted projection and switches back to model-view before the letters are
  // drawn.
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  glDepthMask(GL_TRUE);

  // The letters take the picture only where a mean exists and an outer ring is drawn; GL_REPLACE
  // shows the texels unlit, else the flat fill colour is used.
  const unsigned tex = mean && inks.OuterRing ? TextureFor(m.Texture) : 0;
  if (tex) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  } else {
    glColor4f(inks.Fill.r, inks.Fill.g, inks.Fill.b, 1);
  }
  draw();
  // Turned off so the next item does not inherit this texture.
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

void TGLRenderer::Render(const TDrawList& list, const TViewCamera& camera, int width, int height,
                         const TColor& background) {
  glViewport(0, 0, width, height);
  glClearColor(background.r, background.g, background.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);

  glMatrixMode(GL_PROJECTION);
  const auto projection = camera.ProjectionMatrix(width, height).ToFloat();
  glLoadMatrixf(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera.ViewMatrix().ToFloat().data());

  // Both sides lit: part outlines are drawn without culling, so the inside of
  // an open cabinet shows its wood too.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const float sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
  // The light count is queried each frame; lights past the list are disabled so that the last
  // frame's lights do not linger, and lights past the limit are dropped.
  GLint maxLights = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
  for (int i = 0; i < maxLights; ++i) {
    const GLenum id = GLenum(GL_LIGHT0 + i);
    if (i >= int(list.Lights.size())) {
      glDisable(id);
      continue;
    }
    const TDrawLight& l = list.Lights[std::size_t(i)];
    // w = 0 makes a parallel light a direction. GL transforms the position by the model-view
    // loaded at this point, which is the view matrix alone, so positions are given in world
    // coordinates.
    const float pos[4] = {float(l.Position.x), float(l.Position.y), float(l.Position.z), l.Parallel ? 0.f : 1.f};
    const float amb[4] = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
    const float dif[4] = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
    const float spe[4] = {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a};
    glLightfv(id, GL_POSITION, pos);
    glLightfv(id, GL_AMBIENT, amb);
    glLightfv(id, GL_DIFFUSE, dif);
    glLightfv(id, GL_SPECULAR, spe);
    glLightf(id, GL_CONSTANT_ATTENUATION, l.Attenuation[0]);
    glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation[1]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation[2]);
    glEnable(id);
  }

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);

  // Opaque items are drawn during the split; texts and transparent items wait for their
  // depth-sorted passes.
  std::vector<const TDrawItem*> transparent, texts;
  for (const TDrawItem& item : list.Items) {
    if (item.Text && !item.Lines) {
      // Edge on or too small to read, a label is no more than its rings: a
      // box of dashes.
      if (!TextSeenEdgeOn(item, camera.Position) && !TextTooSmallToRead(item, camera, width, height))
        texts.push_back(&item);
    } else if (item.Transparent) {
      transparent.push_back(&item);
    } else {
      DrawItem(item);
    }
  }
  // Distance from an item's Centre to the eye; stable_sort keeps list order among equal distances.
  auto distance = [&](const TDrawItem* i) { return Length(i->Centre - camera.Position); };
  // Texts over everything opaque, far to near, so a nearer text's letters
  // cover a farther one's rings.
  std::stable_sort(texts.begin(), texts.end(),
                   [&](const TDrawItem* a, const TDrawItem* b) { return distance(a) > distance(b); });
  for (const TDrawItem* item : texts) DrawText(*item, projection.data(), width, height);
  if (!transparent.empty()) {
    // Far to near, without writing depth, after everything opaque.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const TDrawItem* a, const TDrawItem* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const TDrawItem* item : transparent) DrawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // After drawing, so a picture that is still used this frame keeps its texture.
  PruneTextures();
}

}  // namespace trevona
