#pragma once
// The real navigation: a Detour mesh built from the world's static geometry and a crowd that
// moves every NavMeshAgent round walls and round one another. Install it once per world:
//
//   world.GetServices().SetNavigation(std::make_unique<DetourNavigation>(world));
//
// The mesh is built when first needed after the level geometry changed (a scene load adds and
// removes it all at once), so a load costs one build. The agents step the crowd once a frame,
// in the animation phase.

#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ComponentHooks.h"
#include "platform/core/NavigationService.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuild.h"

class dtCrowd;

namespace engine {

class World;

class DetourNavigation final : public NavigationService {
 public:
  struct Settings {
    NavMeshSettings mesh;
    int maxAgents = 512;
    float maxAgentRadius = 2;
  };
  /// Listens to the world's colliders, rigid bodies and agents until destroyed; `world` must
  /// outlive it (the world's services do).
  explicit DetourNavigation(World& world);
  DetourNavigation(World& world, Settings settings);
  ~DetourNavigation() override;
  DetourNavigation(const DetourNavigation&) = delete;
  DetourNavigation& operator=(const DetourNavigation&) = delete;

  std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const override;
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const override;

  /// Moves every agent by `deltaTime` seconds: joins new ones, sends destinations and stops,
  /// steps the crowd, writes the agents' transforms.
  void Step(float deltaTime);
  /// Steps once per frame, however many agents ask.
  void StepThisFrame(float deltaTime);
  /// Builds the mesh now if the level geometry changed since the last build.
  void UpdateMesh();
  bool HasMesh() const { return mesh_ != nullptr; }
  int PolygonCount() const { return polygons_; }
  /// How the last build went: its time in milliseconds, and whether the cache served it.
  double LastBuildMilliseconds() const { return buildMs_; }
  bool LastBuildWasCached() const { return buildCached_; }
  std::size_t AgentsInCrowd() const;

 private:
  friend class NavMeshAgent;
  struct Member {
    Ref<NavMeshAgent> agent;
    int index = -1;           // in the crowd; -1 until it joins
    bool targetSent = false;  // the crowd has its destination (or its stop)
    bool stopped = false;     // isStopped as the crowd last heard it
    bool failed = false;      // could not join: tried again once it moves or the mesh changes
    Vec3 written{};           // where the crowd last put its transform
    float speed = 0, acceleration = 0, radius = 0, height = 0;
  };

  bool SetDestination(NavMeshAgent& agent, Vec3 target);
  void ResetPath(NavMeshAgent& agent);
  Member* MemberOf(const NavMeshAgent& agent);
  void AddMember(NavMeshAgent& agent);
  void RemoveMember(const NavMeshAgent& agent);
  void Join(Member& m);
  void Leave(Member& m);
  void SendParameters(Member& m);
  void SendTarget(Member& m);
  void ReadBack(Member& m);
  /// The mesh polygon nearest `point` within `extents` (half sizes), or 0.
  dtPolyRef Nearest(Vec3 point, Vec3 extents, Vec3& onMesh) const;
  void ColliderChanged(Component& c, bool enabled);
  void BodyChanged(Component& c);

  World& world_;
  Settings settings_;
  HookId colliderHooks_ = 0, bodyHooks_ = 0, agentHooks_ = 0;
  bool dirty_ = true;
  NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  dtQueryFilter filter_;
  std::unordered_set<const Collider*> meshColliders_;
  std::vector<Member> members_;
  std::unordered_map<const NavMeshAgent*, std::size_t> memberIndex_;
  uint64_t steppedFrame_ = UINT64_MAX;
  std::string meshError_;  // why there is no mesh
  int polygons_ = 0;
  double buildMs_ = 0;
  bool buildCached_ = false;
};

}  // namespace engine
