/*
 * Turns a text into a mesh. Qt outlines the glyphs at the design size, and each outline polygon is
 * shifted for alignment, flipped so y grows upwards and scaled so that ascent plus descent equals
 * TextHeight. The outlines are then filled even-odd as the front face, and an extrusion adds a
 * back face and walls. FigureHeightShare measures the same design font to tell how much of that
 * height digits and capitals take up.
 */
#include "platform/qt/TextMesh.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

namespace trevona {

using namespace scene;

namespace {

// Outlines are made at a large size and scaled down, so curves keep enough
// points to look round at any height.
constexpr double DesignSize = 64;

QFont DesignFont(const std::string& name, bool bold) {
  QFont font(QString::fromStdString(name));
  font.setPixelSize(int(DesignSize));
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

}  // namespace

double FigureHeightShare(const std::string& fontName, bool bold) {
  const QFont font = DesignFont(fontName, bold);
  const QFontMetricsF metrics(font);
  const double line = metrics.ascent() + metrics.descent();
  QPainterPath figures;
  figures.addText(0, 0, font, QStringLiteral("0123456789A"));
  const double tall = figures.boundingRect().height();
  // Falls back to 0.7 where the font reports no line height or the sample outlines nothing.
  return line > 0 && tall > 0 ? tall / line : 0.7;
}

void BuildTextMesh(TMesh& mesh, const TSpaceText& text) {
  if (text.Text.empty() || text.TextHeight <= 0) return;
  const QFont font = DesignFont(text.FontName, text.Bold);
  const QFontMetricsF metrics(font);
  const QString string = QString::fromUtf8(text.Text.data(), qsizetype(text.Text.size()));

  QPainterPath path;
  path.addText(0, 0, font, string);  // baseline at y = 0, y grows downwards
  // Example: with ascent 58 and descent 14 at the design size, a TextHeight of 36 gives a scale of
  // 0.5.
  const double scale = text.TextHeight / (metrics.ascent() + metrics.descent());
  const double width = metrics.horizontalAdvance(string);
  double dx = 0;
  // Alignment shifts are worked out at the design size and applied before the scale, so they scale
  // with the outline.
  if (text.HorizontalAlign == THorizontalAlign::Centre) dx = -width / 2;
  if (text.HorizontalAlign == THorizontalAlign::Right) dx = -width;
  double dy = 0;  // added to the flipped y (baseline at 0)
  switch (text.VerticalAlign) {
    // Top moves the line's top to y = 0, Centre puts the middle of ascent plus descent there, and
    // Bottom puts the descent line there.
    case TVerticalAlign::Top: dy = -metrics.ascent(); break;
    case TVerticalAlign::Centre: dy = (metrics.descent() - metrics.ascent()) / 2; break;
    case TVerticalAlign::Bottom: dy = metrics.descent(); break;
    case TVerticalAlign::Baseline: break;
  }
  std::vector<TOutline> outlines;
  for (const QPolygonF& polygon : path.toSubpathPolygons()) {
    TOutline outline;
    for (const QPointF& p : polygon) outline.push_back({(p.x() + dx) * scale, (-p.y() + dy) * scale});
    // Subpath polygons repeat their first point at the end.
    if (outline.size() > 1 && outline.front().X == outline.back().X && outline.front().Y == outline.back().Y)
      outline.pop_back();
    if (outline.size() >= 3) outlines.push_back(std::move(outline));
  }
  FillEvenOdd(mesh, outlines, 0, 1);
  if (text.Extrusion > 0) {
    // The back face lies at -Extrusion with its normal along -Z, facing away from the front.
    FillEvenOdd(mesh, outlines, -text.Extrusion, -1);
    TMesh walls;
    BuildExtrusionWalls(walls, outlines, text.Extrusion);
    // The walls are built from z = 0 up to Extrusion, so they are moved down to join the back face
    // to the front.
    for (TVertex& v : walls.Vertices) v.Pos[2] -= text.Extrusion;
    mesh.Append(walls);
  }
}

}  // namespace trevona
