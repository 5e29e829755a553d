/*
 * Turns a world's static colliders into a Detour mesh. GatherStaticGeometry takes floor triangles
 * from boxes and unwalkable volumes from boxes and round shapes alike; BuildNavMesh hashes that
 * geometry with the settings and looks for finished tile data in a small cache. On a miss
 * Rasterise runs the Recast steps from voxels through regions and contours to polygons, and its
 * tile joins the cache. The cache is shared by the whole process and has no lock, so builds and
 * ClearNavMeshCache must not overlap.
 */
#include "platform/nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;  // a polygon flag of 0 never matches a query
constexpr int kCircleSides = 12;
constexpr std::size_t kCacheSize = 8;

// Multiplies the local scales component by component up the parent chain. The absolute values let
// a mirrored object still give positive sizes.
Vec3 WorldScale(const GameObject& o) {
  Vec3 s = Vec3::One();
  for (const GameObject* at = &o; at; at = at->GetParent()) s = Vec3::Scale(s, at->GetTransform().GetLocalScale());
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Monotone chain over the x-z plane; the hull comes back counter-clockwise.
std::vector<Vec2> Hull(std::vector<Vec2> points) {
  // The chain needs its points from left to right; the second key also puts equal points side by
  // side, where the turn test drops them.
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // The lower side first. A turn of zero is popped as well, so points along an edge vanish and a
  // hull keeps just its corners.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper side, walked back from the rightmost point, which is already in. Keeping k at t or
  // above stops this pass from popping the lower side.
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The walk back ends on the starting point again, hence one less. Points all on one line come
  // out as two, which AddVolume turns away.
  hull.resize(k - 1);
  return hull;
}

void AddVolume(NavGeometry& g, const std::vector<Vec2>& outline, float bottom, float top) {
  std::vector<Vec2> hull = Hull(outline);
  // Flat outlines enclose nothing. A thin box ends here too: 0.1 m high from y = 0 with 0.1 m
  // cells, it asks for a volume from -0.1 to -0.2 and gets none.
  if (hull.size() < 3 || !(top > bottom)) return;
  NavGeometry::Volume v;
  // The outline's second coordinate is world z; y is a filler.
  for (Vec2 p : hull) v.footprint.insert(v.footprint.end(), {p.x, 0, p.y});
  v.bottom = bottom;
  v.top = top;
  g.volumes.push_back(std::move(v));
}

void AddCircle(std::vector<Vec2>& outline, Vec3 c, float r) {
  // Drawn round the circle, not inside it, so the obstacle is never smaller than the shape.
  const float out = r / std::cos(3.14159265f / kCircleSides);
  // At radius 1 the corners lie at 1.035 and the middles of the sides at 1. Points are appended,
  // so a capsule's two circles share one outline and Hull wraps them together.
  for (int i = 0; i < kCircleSides; ++i) {
    float a = 2 * 3.14159265f * static_cast<float>(i) / kCircleSides;
    outline.push_back({c.x + out * std::cos(a), c.z + out * std::sin(a)});
  }
}

void AddBox(NavGeometry& g, const Collider& box, const NavMeshSettings& s) {
  const Transform& t = box.GetGameObject().GetTransform();
  Vec3 corner[8];
  // The bits of i pick the sides: bit 0 for x, bit 1 for y, bit 2 for z, so corner 6 is low x,
  // high y, high z. The face table and the search for the top below both rely on this numbering.
  for (int i = 0; i < 8; ++i) {
    Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corner[i] = t.TransformPoint(box.center + Vec3::Scale(box.size, sign));
  }
  // Taken before the corners are added: it is the index the first of them will get, and the face
  // table counts from it.
  const int base = static_cast<int>(g.vertices.size() / 3);
  for (Vec3 c : corner) g.vertices.insert(g.vertices.end(), {c.x, c.y, c.z});
  // Wound so that the top's normal points up and the bottom's down (Recast reads walkable
  // floors off the normal).
  static constexpr int kFaces[12][3] = {{2, 6, 3}, {3, 6, 7}, {0, 1, 4}, {1, 5, 4}, {0, 4, 2}, {2, 4, 6},
                                        {1, 3, 5}, {3, 7, 5}, {0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}};
  for (const auto& f : kFaces) g.triangles.insert(g.triangles.end(), {base + f[0], base + f[1], base + f[2]});

  // The inside is solid: whatever floor lies within the box, below its top, is no floor. The
  // top is the face that looks most upward; a tilted box (a ramp) keeps its slope walkable
  // because only what lies below the top's lowest corner is marked.
  Quat r = t.GetRotation();
  const Vec3 axes[3] = {r * Vec3::Right(), r * Vec3::Up(), r * Vec3::Forward()};
  // Picks the box axis nearest the vertical, whichever way it points. For a box turned upside down
  // that is its y axis pointing down, so upper is false and the corners with a clear y bit form
  // the top.
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (std::fabs(axes[a].y) > std::fabs(axes[axis].y)) axis = a;
  }
  const int bit = 1 << axis;
  const bool upper = axes[axis].y > 0;
  float topLow = INFINITY, bottom = INFINITY;
  std::vector<Vec2> outline;
  for (int i = 0; i < 8; ++i) {
    bottom = std::min(bottom, corner[i].y);
    if (((i & bit) != 0) == upper) topLow = std::min(topLow, corner[i].y);
    outline.push_back({corner[i].x, corner[i].z});
  }
  // An upright box from 0 to 1 m with 0.1 m cells marks -0.1 to 0.7: low enough to catch the floor
  // it stands on, and far enough under the top that rounding to voxels does not mark the top
  // itself.
  AddVolume(g, outline, bottom - s.cellHeight, topLow - 3 * s.cellHeight);
}

// Adds a volume but no triangles, so nobody walks on top of a round shape. The largest scale
// applies to the radius, so uneven scaling errs towards a bigger obstacle. With agents 2 m high, a
// sphere of radius 0.5 centred at 3 m blocks from 0.5 m up and leaves a floor at 0 open; centred
// at 2 m it blocks from -0.5 and closes that floor.
void AddRound(NavGeometry& g, const Collider& c, const NavMeshSettings& s) {
  const GameObject& o = c.GetGameObject();
  const Transform& t = o.GetTransform();
  const Vec3 scale = WorldScale(o);
  const float r = c.radius * std::max({scale.x, scale.y, scale.z});
  std::vector<Vec2> outline;
  float bottom = INFINITY, top = -INFINITY;
  auto end = [&](Vec3 local) {
    Vec3 p = t.TransformPoint(c.center + local);
    AddCircle(outline, p, r);
    bottom = std::min(bottom, p.y - r);
    top = std::max(top, p.y + r);
  };
  if (c.shape == ColliderShape::Sphere) {
    end({});
  } else {
    // The capsule's ends, its height measured end to end along its own y.
    const float half = std::max(0.0f, c.height * scale.y - 2 * r) / 2 / std::max(scale.y, 1e-6f);
    // half is in local units, as TransformPoint scales it up again. Height 2, radius 0.5 and scale
    // 2 give r = 1 and half = (4 - 2) / 2 / 2 = 0.5, so the end centres lie 1 m from the middle. A
    // capsule shorter than its diameter gets half = 0 and acts as a sphere.
    end({0, half, 0});
    end({0, -half, 0});
  }
  // Nobody walks under it unless it floats higher than an agent.
  AddVolume(g, outline, bottom - s.agentHeight, top);
}

// FNV-1a over the geometry and the settings: the cache key.
uint64_t HashOf(const NavGeometry& g, const NavMeshSettings& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  // Hashes the raw bytes of the struct, which works while it holds nothing but floats; a member
  // that brings padding would let stray bytes into the key. The collider pointers stay out of the
  // hash, because they differ from one load to the next.
  mix(&s, sizeof s);
  mix(g.vertices.data(), g.vertices.size() * sizeof(float));
  mix(g.triangles.data(), g.triangles.size() * sizeof(int));
  for (const auto& v : g.volumes) {
    mix(v.footprint.data(), v.footprint.size() * sizeof(float));
    mix(&v.bottom, sizeof v.bottom);
    mix(&v.top, sizeof v.top);
  }
  return h;
}

struct CacheEntry {
  uint64_t key;
  std::vector<unsigned char> data;
  int polygons;
};
std::deque<CacheEntry>& Cache() {
  static std::deque<CacheEntry> cache;
  return cache;
}

// The free function is part of the type, so the pointers below need no stored deleter, and each
// early return in Rasterise releases what was made so far.
template <class T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The tile's data, or an error. Single tile: a level is a few hundred metres across at most.
std::string Rasterise(const NavGeometry& g, const NavMeshSettings& s, std::vector<unsigned char>& out, int& polygons) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Sizes in cells, rounded to the strict side: height and radius up, climb down. The defaults
  // give 20 cells of headroom, a climb of 4 (0.4 m, not 0.45) and a radius of 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: at 0.25 m a cell, isolated regions under 64 cells (4 square metres) are
  // dropped, and those under 400 (25 square metres) are merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit per polygon; with more, dtCreateNavMeshData would refuse the mesh.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * s.cellSize;
  cfg.detailSampleMaxError = s.cellHeight;
  const int nverts = static_cast<int>(g.vertices.size() / 3);
  const int ntris = static_cast<int>(g.triangles.size() / 3);
  rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // room above the highest floor
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return "the height field could not be made";
  }
  // Starts as unwalkable, because the marking below writes just the triangles within the slope
  // limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, g.triangles.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    return "the geometry could not be rasterised";
  }
  // Low steps are made walkable before ledges are removed; in the other order this filter could
  // bring removed ledges back.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return "the compact height field could not be made";
  }
  solid.reset();
  // Before the erosion, so that agents keep their radius clear of obstacles too.
  for (const auto& v : g.volumes) {
    rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.bottom, v.top,
                         RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "the walkable area could not be eroded";
  // The region step grows its regions from this distance field, so it has to come first. The 0
  // passed there is the border, which a lone tile without neighbours does not need.
  if (!rcBuildDistanceField(&ctx, *chf)) return "the distance field could not be built";
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions could not be built";

  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return "contours could not be built";
  }
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "polygons could not be built";
  DetailMesh dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return "the detail mesh could not be built";
  }
  // Checked before the tile is made, since dtCreateNavMeshData also fails on an empty mesh and
  // would be reported as too large. A lone box 0.8 m wide ends here: a 0.5 m radius eats it from
  // both sides.
  if (pmesh->npolys == 0) return "no floor is wide enough for an agent";
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // In metres again, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return "the mesh is too large for one tile";
  // Copied out, because Detour's buffer has to go back through dtFree and the cache keeps plain
  // vectors.
  out.assign(data, data + size);
  dtFree(data);
  polygons = pmesh->npolys;
  return {};
}

}  // namespace

bool IsStaticGeometry(const Collider& collider) {
  return !collider.isTrigger && !collider.GetGameObject().FindComponentInParent<Rigidbody>(true);
}

NavGeometry GatherStaticGeometry(World& world, const NavMeshSettings& settings) {
  NavGeometry g;
  world.ForEachObject([&](GameObject& o) {
    if (!o.IsActiveInHierarchy()) return;
    for (Collider* c : o.GetComponents<Collider>()) {
      if (!c->IsActiveAndEnabled() || !IsStaticGeometry(*c)) continue;
      g.colliders.insert(c);
      if (c->shape == ColliderShape::Box) {
        AddBox(g, *c, settings);
      } else {
        // A scene of round shapes alone therefore has no triangles, and BuildNavMesh reports that
        // there is nothing to walk on.
        AddRound(g, *c, settings);
      }
    }
  });
  return g;
}

// Defined here because the header merely declares dtNavMesh.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshBuildResult BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBuildResult result;
  if (geometry.triangles.empty()) {
    result.error = "the scene has no static box to walk on";
    return result;
  }
  const uint64_t key = HashOf(geometry, settings);
  std::deque<CacheEntry>& cache = Cache();
  auto hit = std::find_if(cache.begin(), cache.end(), [key](const CacheEntry& e) { return e.key == key; });
  if (hit == cache.end()) {
    // A failed build returns before it is stored, so the same geometry is tried afresh next time.
    CacheEntry entry{key, {}, 0};
    result.error = Rasterise(geometry, settings, entry.data, entry.polygons);
    if (!result.error.empty()) return result;
    // Drops the entry built longest ago; a hit does not renew an entry's place.
    if (cache.size() == kCacheSize) cache.pop_front();
    cache.push_back(std::move(entry));
    // push_back invalidated the old iterator, so it is taken anew.
    hit = cache.end() - 1;
  } else {
    result.cached = true;
  }
  // Detour links its tile up in place: every mesh gets its own copy of the data.
  const int size = static_cast<int>(hit->data.size());
  // Must come from dtAlloc: with DT_TILE_FREE_DATA the mesh takes the buffer over and releases it
  // with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(hit->data.size(), DT_ALLOC_PERM));
  std::memcpy(data, hit->data.data(), hit->data.size());
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // a tile that failed to load was never taken
    result.error = "the mesh could not be loaded";
    return result;
  }
  result.mesh = std::move(mesh);
  result.polygons = hit->polygons;
  return result;
}

// Meshes already handed out stay valid, as they own their copies.
void ClearNavMeshCache() { Cache().clear(); }

}  // namespace engine
