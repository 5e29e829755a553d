/*
 * Keeps a navigation mesh built from the world's static colliders and walks NavMeshAgents over it
 * with a Detour crowd. Component hooks only mark the mesh dirty or list agents; the rebuild waits
 * for the next path query, position sample, destination or step. Each step joins listed agents to
 * the crowd, sends it what changed on them, advances it once, then writes positions, velocities
 * and arrival back. A member's index ties it to its crowd slot and is negative while it has none,
 * so a rebuild, which discards the crowd, resets it for everyone.
 */
#include "platform/nav/DetourNavigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/base/Errors.h"
#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Caps both the polygon corridor and the corner list in FindPath; a corridor cut off here misses
// the goal polygon and counts as no path.
constexpr int kMaxPathPolygons = 256;
constexpr float kTeleported = 0.01f;  // a transform moved this far by someone else: placed anew

// For error messages, at most two decimals: 1.5 prints as 1.500000 and trims to 1.5, while 2 trims
// to "2." and then loses the dot. The dot stops the trimming, so 100 keeps its zeros.
std::string Where(Vec3 p) {
  auto f = [](float v) {
    std::string s = std::to_string(std::round(v * 100) / 100);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return "(" + f(p.x) + ", " + f(p.y) + ", " + f(p.z) + ")";
}

Vec3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

DetourNavigation::DetourNavigation(World& world) : DetourNavigation(world, Settings{}) {}

// The query and the crowd come from Detour's allocators, so their pointers carry Detour's own free
// functions.
DetourNavigation::DetourNavigation(World& world, Settings settings)
    : world_(world), settings_(settings), query_(nullptr, dtFreeNavMeshQuery), crowd_(nullptr, dtFreeCrowd) {
  colliderHooks_ = world_.AddComponentHooks<Collider>({nullptr, [this](Component& c) { ColliderChanged(c, true); },
                                                       [this](Component& c) { ColliderChanged(c, false); }, nullptr});
  // A body added to (or taken from) level geometry makes it move, or stand.
  bodyHooks_ = world_.AddComponentHooks<Rigidbody>(
      {[this](Component& c) { BodyChanged(c); }, nullptr, nullptr, [this](Component& c) { BodyChanged(c); }});
  agentHooks_ = world_.AddComponentHooks<NavMeshAgent>(
      {nullptr, [this](Component& c) { AddMember(static_cast<NavMeshAgent&>(c)); },
       [this](Component& c) { RemoveMember(static_cast<NavMeshAgent&>(c)); }, nullptr});
}

DetourNavigation::~DetourNavigation() {
  // The hooks' lambdas hold this object's address, so they must not outlive it.
  world_.RemoveComponentHooks(colliderHooks_);
  world_.RemoveComponentHooks(bodyHooks_);
  world_.RemoveComponentHooks(agentHooks_);
}

// --- The mesh -------------------------------------------------------------------------------

void DetourNavigation::ColliderChanged(Component& c, bool enabled) {
  auto& collider = static_cast<Collider&>(c);
  // Switching off asks whether the mesh was built with this collider, not whether it counts as
  // static now, since that may have changed after the build.
  if (enabled ? IsStaticGeometry(collider) : meshColliders_.contains(&collider)) dirty_ = true;
}

void DetourNavigation::BodyChanged(Component& c) {
  if (dirty_) return;
  // Spawned bodies (bullets, crates) come with their colliders: only one put on level geometry
  // already in the mesh changes it.
  std::vector<GameObject*> todo{&c.GetGameObject()};
  // Searches the object and everything below it, stopping at the first collider the mesh was built
  // from.
  while (!todo.empty() && !dirty_) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (Collider* collider : o->GetComponents<Collider>()) {
      if (meshColliders_.contains(collider)) dirty_ = true;
    }
    for (const auto& child : o->Children()) todo.push_back(child.get());
  }
}

void DetourNavigation::UpdateMesh() {
  if (!dirty_) return;
  // A failed build clears the flag too: it is tried again when the geometry next changes, not on
  // every step.
  dirty_ = false;
  const auto start = std::chrono::steady_clock::now();
  NavGeometry geometry = GatherStaticGeometry(world_, settings_.mesh);
  meshColliders_ = std::move(geometry.colliders);
  NavMeshBuildResult built = BuildNavMesh(geometry, settings_.mesh);
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  buildCached_ = built.cached;

  // Agents rejoin the new mesh where they stand, and ask their way again.
  for (Member& m : members_) {
    // The old indices mean nothing in a new crowd. Clearing failed also gives agents refused on
    // the old mesh another try.
    m.index = -1;
    m.targetSent = false;
    m.failed = false;
  }
  // Crowd and query both point into the mesh, so they go before it is replaced.
  crowd_.reset();
  query_.reset();
  mesh_ = std::move(built.mesh);
  meshError_ = built.error;
  polygons_ = mesh_ ? built.polygons : 0;
  if (!mesh_) return;
  query_.reset(dtAllocNavMeshQuery());
  crowd_.reset(dtAllocCrowd());
  // On failure all three are dropped together, so elsewhere a null query or crowd is enough to
  // tell that there is no usable mesh.
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 2048)) || !crowd_ ||
      !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_.get())) {
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    meshError_ = "the mesh could not be searched";
    return;
  }
  // Avoidance samples fewer velocities than Detour's default (22 rather than 70 an agent): a
  // crowd of 200 stays under a millisecond, and walkers still pass round each other.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
}

// Returns 0, leaving onMesh untouched, when there is no mesh or no polygon within the box. The
// extents are half sizes, measured each way from the point.
dtPolyRef DetourNavigation::Nearest(Vec3 point, Vec3 extents, Vec3& onMesh) const {
  if (!query_) return 0;
  const float p[3] = {point.x, point.y, point.z};
  const float ext[3] = {extents.x, extents.y, extents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(p, ext, &filter_, &ref, nearest))) return 0;
  if (ref) onMesh = FromDetour(nearest);
  return ref;
}

// Snaps both ends to the mesh, finds the corridor of polygons between them, then pulls it tight
// into corners. Any failure gives an empty path.
std::vector<Vec3> DetourNavigation::FindPath(Vec3 from, Vec3 to) const {
  // Building on first use changes nothing a caller can see but the time it takes.
  const_cast<DetourNavigation*>(this)->UpdateMesh();
  Vec3 start, end;
  const Vec3 ext{2, 4, 2};
  dtPolyRef startRef = Nearest(from, ext, start);
  dtPolyRef endRef = Nearest(to, ext, end);
  if (!startRef || !endRef) return {};
  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  // Detour also reports success when the goal can't be reached, with a corridor ending as near as
  // it got, so the last polygon has to be compared with the goal's.
  if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &filter_, polys, &count, kMaxPathPolygons)) ||
      count == 0 || polys[count - 1] != endRef) {
    return {};  // no path, or only part of one
  }
  float corners[kMaxPathPolygons * 3];
  int cornerCount = 0;
  if (dtStatusFailed(
          query_->findStraightPath(s, e, polys, count, corners, nullptr, nullptr, &cornerCount, kMaxPathPolygons))) {
    return {};
  }
  std::vector<Vec3> path;
  for (int i = 0; i < cornerCount; ++i) path.push_back(FromDetour(corners + 3 * i));
  return path;
}

std::optional<Vec3> DetourNavigation::SamplePosition(Vec3 point, float maxDistance) const {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return std::nullopt;
  const_cast<DetourNavigation*>(this)->UpdateMesh();
  Vec3 onMesh;
  if (!Nearest(point, {maxDistance, maxDistance, maxDistance}, onMesh)) return std::nullopt;
  // The search box reaches further at its corners than maxDistance: with 1, a point off by 0.9 on
  // each axis is inside the box but about 1.56 away.
  if (Vec3::Distance(point, onMesh) > maxDistance) return std::nullopt;
  return onMesh;
}

// --- Agents ---------------------------------------------------------------------------------

DetourNavigation::Member* DetourNavigation::MemberOf(const NavMeshAgent& agent) {
  // The pointer goes into members_, so adding or removing a member can invalidate it.
  auto it = memberIndex_.find(&agent);
  return it == memberIndex_.end() ? nullptr : &members_[it->second];
}

std::size_t DetourNavigation::AgentsInCrowd() const {
  return static_cast<std::size_t>(
      std::count_if(members_.begin(), members_.end(), [](const Member& m) { return m.index >= 0; }));
}

void DetourNavigation::AddMember(NavMeshAgent& agent) {
  if (MemberOf(agent)) return;
  // Adding twice is harmless. The agent is only listed here; Step does the joining.
  memberIndex_[&agent] = members_.size();
  members_.push_back(Member{Ref<NavMeshAgent>(&agent)});
}

void DetourNavigation::RemoveMember(const NavMeshAgent& agent) {
  auto it = memberIndex_.find(&agent);
  if (it == memberIndex_.end()) return;
  const std::size_t at = it->second;
  memberIndex_.erase(it);
  Leave(members_[at]);
  // The last member fills the gap, so removal doesn't shift the others: taking slot 1 of 5 moves
  // slot 4 there and repoints its index entry. Order is not kept.
  if (at + 1 != members_.size()) {
    members_[at] = std::move(members_.back());
    if (NavMeshAgent* moved = members_[at].agent.get()) memberIndex_[moved] = at;
  }
  members_.pop_back();
}

void DetourNavigation::Join(Member& m) {
  NavMeshAgent& agent = *m.agent;
  // A throw below leaves this set, and Step then passes the agent over until it moves or the mesh
  // is rebuilt.
  m.failed = true;  // until it is in
  agent.onMesh_ = false;
  const std::string where = Where(agent.GetTransform().GetPosition());
  world_.Guard(agent, "navigation", [&] {
    if (!(agent.radius > 0) || agent.radius > settings_.maxAgentRadius) {
      throw SceneDataError("radius " + std::to_string(agent.radius) + " is outside (0, " +
                           std::to_string(settings_.maxAgentRadius) + "]; the agent does not move");
    }
    if (!(agent.height > 0) || !(agent.speed >= 0) || !(agent.acceleration >= 0)) {
      throw SceneDataError("height must be above 0, speed and acceleration 0 or more; the agent does not move");
    }
    if (!crowd_) throw SceneDataError("no navigation mesh under it at " + where + ": " + meshError_);
    Vec3 onMesh;
    // Small agents still search 1 to each side; a radius of 0.8 widens that to 1.6.
    const float reach = std::max(1.0f, 2 * agent.radius);
    if (!Nearest(agent.GetTransform().GetPosition(), {reach, agent.height, reach}, onMesh)) {
      throw SceneDataError("no navigation mesh under it at " + where);
    }
    dtCrowdAgentParams params{};
    const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
    m.index = crowd_->addAgent(p, &params);
    if (m.index < 0) {
      throw SceneDataError("the crowd is full (" + std::to_string(settings_.maxAgents) + " agents)");
    }
    m.failed = false;
    agent.onMesh_ = true;
    // Must match the position set on the transform, or the next Step would take the snap to the
    // mesh for a warp.
    m.written = onMesh;
    agent.GetTransform().SetPosition(onMesh);
    // No valid radius equals -1, so SendParameters can't find the values unchanged and skip them.
    m.radius = -1;  // the real parameters go now
    SendParameters(m);
    m.stopped = agent.isStopped;
    m.targetSent = false;
  });
}

void DetourNavigation::Leave(Member& m) {
  if (m.index >= 0 && crowd_) crowd_->removeAgent(m.index);
  m.index = -1;
}

void DetourNavigation::SendParameters(Member& m) {
  const NavMeshAgent& a = *m.agent;
  if (m.speed == a.speed && m.acceleration == a.acceleration && m.radius == a.radius && m.height == a.height) return;
  // Returns before the copies are updated, so the values still differ next step and a corrected
  // one gets through.
  if (!(a.radius > 0) || a.radius > settings_.maxAgentRadius || !(a.height > 0) || !(a.speed >= 0) ||
      !(a.acceleration >= 0)) {
    return;  // a bad change keeps the last good parameters (checked on joining)
  }
  m.speed = a.speed;
  m.acceleration = a.acceleration;
  m.radius = a.radius;
  m.height = a.height;
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  // A radius of 0.5 gives a range of 4 for neighbours and 15 for shortening the path.
  p.collisionQueryRange = a.radius * 8;
  p.pathOptimizationRange = a.radius * 30;
  // No separation: its push outweighs the eased-in last metre, and agents stall short of a goal
  // that has others standing near it. Avoidance and the crowd's collisions keep them apart.
  p.separationWeight = 0;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
  // The avoidance slot that UpdateMesh tuned.
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  crowd_->updateAgentParameters(m.index, &p);
}

void DetourNavigation::SendTarget(Member& m) {
  NavMeshAgent& a = *m.agent;
  // Set even if no target can be found, so a hopeless goal isn't looked up on every step.
  m.targetSent = true;
  m.stopped = a.isStopped;
  if (!a.hasDestination_ || a.arrived_ || a.isStopped) {
    crowd_->resetMoveTarget(m.index);
    return;
  }
  Vec3 onMesh;
  // Looked up afresh because polygon references belong to one mesh, and the destination may date
  // from an earlier one.
  dtPolyRef ref = Nearest(a.destination_, {2, 4, 2}, onMesh);
  if (!ref) {
    crowd_->resetMoveTarget(m.index);
    return;
  }
  const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
  crowd_->requestMoveTarget(m.index, ref, p);
}

// Stores the goal as snapped to the mesh; if nothing is near, returns false and leaves the agent
// as it was. The crowd hears of it in the next Step, and until then the remaining distance is a
// straight line.
bool DetourNavigation::SetDestination(NavMeshAgent& agent, Vec3 target) {
  UpdateMesh();
  Vec3 onMesh;
  if (!Nearest(target, {2, 4, 2}, onMesh)) return false;
  agent.destination_ = onMesh;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  agent.remainingDistance_ = Vec3::Distance(agent.GetTransform().GetPosition(), onMesh);
  if (Member* m = MemberOf(agent)) m->targetSent = false;
  return true;
}

void DetourNavigation::ResetPath(NavMeshAgent& agent) {
  // Makes the next Step call SendTarget, which decides from the agent's own flags whether to walk
  // or stop.
  if (Member* m = MemberOf(agent)) m->targetSent = false;
}

void DetourNavigation::ReadBack(Member& m) {
  NavMeshAgent& a = *m.agent;
  const dtCrowdAgent* ag = crowd_->getAgent(m.index);
  const Vec3 position = FromDetour(ag->npos);
  Transform& t = a.GetTransform();
  t.SetPosition(position);
  // Read back from the transform, so that Step later compares like with like.
  m.written = t.GetPosition();
  a.velocity_ = FromDetour(ag->vel);
  a.Face(a.velocity_);
  if (!a.hasDestination_) {
    a.remainingDistance_ = 0;
    return;
  }
  // Along the corners the crowd steers by; past the last of them (the path goes on) straight.
  float left = 0;
  Vec3 at = position;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 corner = FromDetour(ag->cornerVerts + 3 * i);
    left += Vec3::Distance(at, corner);
    at = corner;
  }
  // The crowd holds only the next few corners, and the end flag marks the goal. Corners 3 long
  // without it, then 4 straight to the destination, give 7.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    left += Vec3::Distance(at, a.destination_);
  }
  // Arriving dropped the crowd's target, so its corners no longer lead to the destination.
  if (a.arrived_) left = Vec3::Distance(position, a.destination_);
  a.remainingDistance_ = left;
  if (!a.arrived_ && left <= std::max(a.stoppingDistance, NavMeshAgent::kArriveMargin)) {
    a.arrived_ = true;
    crowd_->resetMoveTarget(m.index);  // it brakes where it is
  }
}

void DetourNavigation::StepThisFrame(float deltaTime) {
  // However many callers ask in a frame, the first one steps, with its deltaTime.
  if (steppedFrame_ == world_.GetFrameCount()) return;
  steppedFrame_ = world_.GetFrameCount();
  Step(deltaTime);
}

void DetourNavigation::Step(float deltaTime) {
  UpdateMesh();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    if (!m.agent) continue;
    if (m.index >= 0 && Vec3::Distance(m.agent->GetTransform().GetPosition(), m.written) > kTeleported) {
      Leave(m);  // moved by a behaviour (a warp): it joins where it now stands
      m.failed = false;
    }
    if (m.index < 0) {
      // A refused agent is retried only after moving more than kTeleported from where it was
      // refused, so the same error isn't raised on every step: refused at x = 5, it waits at 5.005
      // and tries again at 5.02.
      if (m.failed && Vec3::Distance(m.agent->GetTransform().GetPosition(), m.written) <= kTeleported) continue;
      m.written = m.agent->GetTransform().GetPosition();
      Join(m);
      if (m.index < 0) continue;
    }
    SendParameters(m);
    if (!m.targetSent || m.stopped != m.agent->isStopped) SendTarget(m);
  }
  if (!crowd_) return;
  // Runs once, after all members have sent their changes and before any is read back.
  crowd_->update(deltaTime, nullptr);
  for (Member& m : members_) {
    if (m.agent && m.index >= 0) ReadBack(m);
  }
}

}  // namespace engine
