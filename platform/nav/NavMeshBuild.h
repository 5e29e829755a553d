#pragma once
// The walkable mesh of a world, built with Recast from its static level geometry: every enabled,
// solid collider whose object (and parents) have no rigid body. Box tops are floors; boxes,
// spheres and capsules are obstacles that agents keep their radius clear of. Built once per
// distinct geometry: a scene loaded again reuses the mesh it built the first time.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;

namespace engine {

class Collider;
class World;

/// How fine the mesh is and what an agent can walk on. Metres and degrees.
struct NavMeshSettings {
  float cellSize = 0.25f;    // horizontal voxel
  float cellHeight = 0.1f;   // vertical voxel
  float agentRadius = 0.5f;  // walls and obstacles are kept this far away
  float agentHeight = 2;     // no floor under a ceiling lower than this
  float agentClimb = 0.45f;  // steps (kerbs) up to this height are walked over
  float maxSlope = 45;       // ramps up to this angle are floors
};

/// The static geometry as Recast takes it: triangles to rasterise, and solid volumes whose
/// inside is marked unwalkable (a box made of faces is hollow, and so would be its floor).
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z each
  std::vector<int> triangles;   // three vertex indices each
  struct Volume {
    std::vector<float> footprint;  // a convex polygon, x, y, z each (y unused)
    float bottom = 0, top = 0;
  };
  std::vector<Volume> volumes;
  std::unordered_set<const Collider*> colliders;  // the colliders it was gathered from
};

/// True for a collider that is level geometry: solid, and no rigid body on its object or above.
bool IsStaticGeometry(const Collider& collider);
/// The world's static geometry now.
NavGeometry GatherStaticGeometry(World& world, const NavMeshSettings& settings);

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBuildResult {
  NavMeshPtr mesh;      // null when there is nothing to walk on, or the build failed
  std::string error;    // why there is no mesh
  bool cached = false;  // the same geometry was built before: its mesh was copied
  int polygons = 0;
};

/// Builds (or copies from the cache) the mesh of `geometry`.
NavMeshBuildResult BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);
/// Forgets every mesh built so far (for measuring builds).
void ClearNavMeshCache();

}  // namespace engine
