#include "platform/kits/WorldEdges.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "platform/kits/KitCasts.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonController.h"

namespace engine {

namespace {
// A form stands when the road is this close under its middle (metres): a wheel's or a foot's reach.
constexpr float kStandingReach = 1.5f;
// Metres a form goes between two looks for the road under it.
constexpr float kProbeSpacing = 1.0f;
// Put back this far above where it stood, so it settles onto the road rather than into it.
constexpr float kPutBackLift = 0.5f;
}  // namespace

WorldEdges::Tracked& WorldEdges::TrackedFor(GameObject& body) {
  for (Tracked& t : tracked_) {
    if (t.body.get() == &body) return t;
  }
  tracked_.push_back({Ref<GameObject>(&body), {}, false});
  return tracked_.back();
}

bool WorldEdges::InPlay(const GameObject& body) const {
  if (!body.IsActiveInHierarchy()) return false;
  const ThirdPersonController* walker = body.FindComponent<ThirdPersonController>();
  return !walker || walker->BodyShown();
}

Vec3 WorldEdges::RoadTowardMiddle(Vec3 above) const {
  // The box may reach past the ground (the Bee's sky is wider than the town): the first road on
  // the way from there to the middle.
  const PhysicsQueryService& physics = GetWorld().GetServices().GetPhysics();
  constexpr int kTries = 16;
  for (int k = 0; k <= kTries; ++k) {
    const float f = static_cast<float>(k) / kTries;
    const Vec3 spot{above.x + (center.x - above.x) * f, above.y, above.z + (center.z - above.z) * f};
    if (auto road = physics.CastRay(spot, -Vec3::Up(), above.y - fallLine)) return road->point;
  }
  return {center.x, std::max(fallLine, 0.0f), center.z};
}

void WorldEdges::FixedUpdate() {
  const Vec3 half = size * 0.5f;
  const float lowX = center.x - half.x + margin, highX = center.x + half.x - margin;
  const float lowZ = center.z - half.z + margin, highZ = center.z + half.z - margin;
  const float top = center.y + half.y - margin;
  for (const Ref<GameObject>& ref : bodies) {
    if (!ref || !InPlay(*ref)) continue;
    GameObject& object = *ref;
    Rigidbody* rb = object.FindComponent<Rigidbody>();
    Tracked& t = TrackedFor(object);
    Transform& transform = object.GetTransform();
    Vec3 p = transform.GetPosition();

    if (p.y < fallLine) {
      // Back where it last stood; never seen standing, on the road under the sky above it.
      Vec3 back = t.lastStood;
      if (!t.stood) back = RoadTowardMiddle({std::clamp(p.x, lowX, highX), top, std::clamp(p.z, lowZ, highZ)});
      transform.SetPosition(back + Vec3::Up() * kPutBackLift);
      if (rb) {
        rb->velocity = {};
        rb->angularVelocity = {};
      }
      t.probed = false;
      ++falls;
      if (ThirdPersonCharacter* health = object.FindComponent<ThirdPersonCharacter>()) health->ChangeHealth(-fallDamage);
      continue;
    }

    // The walls and the sky: held at the edge, with nothing left of the speed outward.
    Vec3 held{std::clamp(p.x, lowX, highX), std::min(p.y, top), std::clamp(p.z, lowZ, highZ)};
    if (held.x != p.x || held.y != p.y || held.z != p.z) {
      transform.SetPosition(held);
      if (rb) {
        Vec3 v = rb->velocity;
        if ((held.x < p.x && v.x > 0) || (held.x > p.x && v.x < 0)) v.x = 0;
        if (held.y < p.y && v.y > 0) v.y = 0;
        if ((held.z < p.z && v.z > 0) || (held.z > p.z && v.z < 0)) v.z = 0;
        rb->velocity = v;
      }
      p = held;
    }

    // Where it stands now is where a fall would put it back; looked for again once it has gone
    // a metre, which is close enough to put it back by and spares a ray on most steps.
    if (t.probed && Vec3::Distance(p, t.lastProbe) < kProbeSpacing) continue;
    t.lastProbe = p;
    t.probed = true;
    if (CastPast(object, p + Vec3::Up() * 0.5f, -Vec3::Up(), kStandingReach + 0.5f)) {
      t.lastStood = p;
      t.stood = true;
    }
  }
}

}  // namespace engine
