#pragma once
// Vertex data of the unit solids every Shape is drawn from: box and plane of extent 1, sphere
// and cylinder of diameter 1 and height 1. A capsule is a cylinder with a sphere on each end.

#include <vector>

namespace engine {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

/// A mesh as its distinct vertices and the triangles over them: a software renderer shades each
/// distinct vertex once rather than once per triangle corner.
struct IndexedMesh {
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;
};
/// The same triangles with the corners that are equal in every field shared.
IndexedMesh ShareCorners(const std::vector<MeshVertex>& triangles);

std::vector<MeshVertex> MakeBoxMesh();
std::vector<MeshVertex> MakePlaneMesh();
std::vector<MeshVertex> MakeSphereMesh(int slices, int stacks);
std::vector<MeshVertex> MakeCylinderMesh(int slices);

}  // namespace engine
