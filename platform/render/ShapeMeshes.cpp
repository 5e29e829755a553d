/*
 * Builds the vertices of the unit solids as plain triangle lists, three vertices to a triangle
 * with no index buffer, centred on the origin. The flat solids are put together from quads, while
 * the sphere and cylinder are swept from angles. ShareCorners is a separate later step that turns
 * such a list into distinct vertices plus indices.
 */
#include "platform/render/ShapeMeshes.h"

#include <cmath>
#include <cstring>
#include <map>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Appends six vertices: the corners, given in order around the face, become triangles 0-1-2 and
// 0-2-3 sharing the diagonal 0-2. Corner i also takes uv[i], so the order of the corners decides
// how a texture lies on the face.
void Quad(std::vector<MeshVertex>& out, const float (&c)[4][3], const float (&n)[3]) {
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) out.push_back({c[i][0], c[i][1], c[i][2], n[0], n[1], n[2], uv[i][0], uv[i][1]});
}
}  // namespace

IndexedMesh ShareCorners(const std::vector<MeshVertex>& triangles) {
  IndexedMesh out;
  // Comparing raw bytes works as an ordering because the struct is eight floats with no padding.
  // It also means 0.0 and -0.0 count as different.
  auto less = [](const MeshVertex& a, const MeshVertex& b) { return std::memcmp(&a, &b, sizeof a) < 0; };
  std::map<MeshVertex, unsigned, decltype(less)> seen(less);
  out.indices.reserve(triangles.size());
  for (const MeshVertex& v : triangles) {
    // A new vertex gets the next free index, a known one returns its earlier index. A box goes
    // from 36 corners to 24 vertices, not 8, because normals differ between faces.
    auto [it, added] = seen.emplace(v, static_cast<unsigned>(out.vertices.size()));
    if (added) out.vertices.push_back(v);
    out.indices.push_back(it->second);
  }
  return out;
}

std::vector<MeshVertex> MakeBoxMesh() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  // Each face as four corners around its normal.
  Quad(out, {{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}}, {1, 0, 0});
  Quad(out, {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}}, {-1, 0, 0});
  Quad(out, {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0});
  Quad(out, {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}}, {0, -1, 0});
  Quad(out, {{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}}, {0, 0, 1});
  Quad(out, {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1});
  return out;
}

std::vector<MeshVertex> MakePlaneMesh() {
  std::vector<MeshVertex> out;
  Quad(out, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 1, 0});
  return out;
}

std::vector<MeshVertex> MakeSphereMesh(int slices, int stacks) {
  std::vector<MeshVertex> out;
  auto at = [&](int i, int j) {
    const float theta = static_cast<float>(j) / stacks * kPi;  // from the top
    const float phi = static_cast<float>(i) / slices * 2 * kPi;
    // A point on the sphere of radius 1, which serves as the normal as it stands and is halved for
    // the position. With 4 slices and 2 stacks, at(1, 1) lies at (0, 0, 0.5) with uv (0.25, 0.5).
    const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
    return MeshVertex{
        x * 0.5f, y * 0.5f, z * 0.5f, x, y, z, static_cast<float>(i) / slices, static_cast<float>(j) / stacks};
  };
  for (int j = 0; j < stacks; ++j) {
    for (int i = 0; i < slices; ++i) {
      // Column i + 1 is not wrapped to 0 at the last slice, so the seam has its own vertices with
      // u = 1 and the texture does not run backwards there.
      const MeshVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      out.insert(out.end(), {a, b, c, a, c, d});
    }
  }
  return out;
}

std::vector<MeshVertex> MakeCylinderMesh(int slices) {
  std::vector<MeshVertex> out;
  for (int i = 0; i < slices; ++i) {
    const float a0 = static_cast<float>(i) / slices * 2 * kPi, a1 = static_cast<float>(i + 1) / slices * 2 * kPi;
    const float x0 = std::cos(a0), z0 = std::sin(a0), x1 = std::cos(a1), z1 = std::sin(a1);
    const float u0 = static_cast<float>(i) / slices, u1 = static_cast<float>(i + 1) / slices;
    const MeshVertex b0{x0 * 0.5f, -0.5f, z0 * 0.5f, x0, 0, z0, u0, 0},
        b1{x1 * 0.5f, -0.5f, z1 * 0.5f, x1, 0, z1, u1, 0};
    const MeshVertex t0{x0 * 0.5f, 0.5f, z0 * 0.5f, x0, 0, z0, u0, 1}, t1{x1 * 0.5f, 0.5f, z1 * 0.5f, x1, 0, z1, u1, 1};
    out.insert(out.end(), {b0, b1, t1, b0, t1, t0});
    // The caps repeat the rim positions with vertical normals, so the edge stays sharp against the
    // radial normals of the side. Their uv fits the rim circle into the texture: x = 1, z = 0
    // lands on (1, 0.5).
    const MeshVertex topC{0, 0.5f, 0, 0, 1, 0, 0.5f, 0.5f}, botC{0, -0.5f, 0, 0, -1, 0, 0.5f, 0.5f};
    out.insert(out.end(), {topC, MeshVertex{t1.px, 0.5f, t1.pz, 0, 1, 0, 0.5f + x1 * 0.5f, 0.5f + z1 * 0.5f},
                           MeshVertex{t0.px, 0.5f, t0.pz, 0, 1, 0, 0.5f + x0 * 0.5f, 0.5f + z0 * 0.5f}});
    out.insert(out.end(), {botC, MeshVertex{b0.px, -0.5f, b0.pz, 0, -1, 0, 0.5f + x0 * 0.5f, 0.5f + z0 * 0.5f},
                           MeshVertex{b1.px, -0.5f, b1.pz, 0, -1, 0, 0.5f + x1 * 0.5f, 0.5f + z1 * 0.5f}});
  }
  return out;
}

}  // namespace engine
