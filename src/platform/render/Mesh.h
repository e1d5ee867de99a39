#pragma once
// Triangle and line meshes for the shapes of the scene, built without any
// graphics context so they can be tested and cached. Every shape is built in
// its object's own frame: X across (up x direction), Y up, Z along direction.
#include <array>
#include <cstdint>
#include <vector>

namespace trevona {

struct TVertex {
  float Pos[3];
  float Normal[3];
  float Uv[2];
};

struct TMesh {
  std::vector<TVertex> Vertices;
  std::vector<std::uint32_t> Indices;  // triangles, or line pairs when Lines
  // Outline of the shape as line pairs (box and extrusion edges), drawn in
  // place of the triangles' edges in line mode so that no diagonals show.
  std::vector<std::uint32_t> Edges;
  bool Lines = false;

  void Clear() {
    Vertices.clear();
    Indices.clear();
    Edges.clear();
  }
  std::size_t TriangleCount() const { return Lines ? 0 : Indices.size() / 3; }
  // Appends `other` (same primitive kind).
  void Append(const TMesh& other);
};

struct TPoint2 {
  double X = 0;
  double Y = 0;
};
using TOutline = std::vector<TPoint2>;

// Faces of a box, one bit each (the same bits as a scene cube's parts).
enum TBoxFace : unsigned {
  BoxFaceFront = 1,    // +Z
  BoxFaceBack = 2,     // -Z
  BoxFaceTop = 4,      // +Y
  BoxFaceBottom = 8,   // -Y
  BoxFaceLeft = 16,    // -X
  BoxFaceRight = 32,   // +X
  BoxFaceAll = 63,
};

// Box centred on the origin: width along X, height along Y, depth along Z.
void BuildBox(TMesh& mesh, float width, float height, float depth, unsigned faces = BoxFaceAll);

// Triangles covering the even-odd interior of any set of closed contours
// (holes, nesting and self-crossing outlines included), in the plane z.
// Appended to `mesh`; `normalZ` is +1 or -1. UVs map the contours' bounding
// box onto 0..1.
void FillEvenOdd(TMesh& mesh, const std::vector<TOutline>& contours, float z, float normalZ);

// Contours in the XY plane extruded from z = 0 to z = height: both caps
// filled by the even-odd rule and a wall where the filled area ends (the
// pieces of an edge with the filled area on both sides or on neither, as
// where one contour cuts a corner off another, stand no wall).
void BuildExtrusion(TMesh& mesh, const std::vector<TOutline>& contours, float height);
// Only the walls.
void BuildExtrusionWalls(TMesh& mesh, const std::vector<TOutline>& contours, float height);
// Nodes of the contours closer to an earlier node than a thousandth of the
// outline's size become that node: a cutting contour whose tip reaches just
// past the corner it cuts then cuts it exactly, leaving no hairline of fill
// and wall beside the corner's edges.
void SnapOutlineNodes(std::vector<TOutline>& contours);

// Cylinder or cone along Y, centred: bottom at -height/2.
void BuildCylinder(TMesh& mesh, float bottomRadius, float topRadius, float height, int slices = 24,
                   bool caps = true);
// Same along Z from z0 to z1 (arrow shafts and heads).
void BuildConeZ(TMesh& mesh, float radius0, float radius1, float z0, float z1, int slices, bool caps);

void BuildSphere(TMesh& mesh, float radius, int slices = 24, int stacks = 16);

// Tube along Y, centred: a ring of the given radii with walls inside and out.
void BuildAnnulus(TMesh& mesh, float bottomInner, float bottomOuter, float topInner, float topOuter,
                  float height, int slices = 32);

// Rectangle in the XY plane, normal +Z, its image repeated xTiles x yTiles times.
void BuildPlane(TMesh& mesh, float width, float height, float xTiles = 1, float yTiles = 1);

// Arrow line along Z: a shaft `length` long centred on the origin, with a
// head stacked beyond either end when asked.
struct TArrowShape {
  float Length = 1;
  float TopRadius = 0.1f;     // shaft radius at +Z
  float BottomRadius = 0.1f;  // shaft radius at -Z
  bool HeadAtTop = true;
  bool HeadAtBottom = false;
  float TopHeadLength = 0.5f, TopHeadRadius = 0.2f;
  float BottomHeadLength = 0.5f, BottomHeadRadius = 0.2f;
  int Slices = 12;
};
void BuildArrowLine(TMesh& mesh, const TArrowShape& arrow);

// Lines of a grid in the XY plane from (x0,y0) to (x1,y1): lines across X
// every xStep and across Y every yStep.
void BuildGridLines(TMesh& mesh, float x0, float x1, float y0, float y1, float xStep, float yStep);

// A teapot about one unit across: body, lid knob, spout and handle.
void BuildTeapot(TMesh& mesh);

}  // namespace trevona
