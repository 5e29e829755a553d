#pragma once
// The level's edges, for every form that moves in it: no form leaves the box of the level (it
// stops at the side as at a wall, and the Bee at the sky's edge), and one that falls below the
// level's floor line (off the ground's edge inside the box, through a gap, dropped there) is put
// back where it last stood, losing `fallDamage` of its health. Whether that health loss ends the level
// is the game's rule (a form's health at 0). A robot whose body is hidden (parked, or standing in
// for a vehicle) is not in play and is left where it is.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace engine {

class WorldEdges : public Behaviour {
 public:
  static constexpr const char* kTypeName = "WorldEdges";

  /// The forms kept in: objects with a Rigidbody.
  List<Ref<GameObject>> bodies;
  /// The level's box in world space (metres): its x and z are the walls; its top is the sky.
  Vec3 center{0, 90, 0};
  Vec3 size{220, 200, 220};
  /// A form whose position drops below this height (metres) has fallen out of the level.
  float fallLine = -10;
  /// Health taken from a form that fell (through its ThirdPersonCharacter, if it has one).
  float fallDamage = 25;
  /// How near the wall a form's middle may come (metres).
  float margin = 1;

  // Read by the game and tests.
  int falls = 0;

  void FixedUpdate() override;

  static void Describe(TypeBuilder<WorldEdges>& t) {
    t.Field("bodies", &WorldEdges::bodies)
        .Field("center", &WorldEdges::center)
        .Field("size", &WorldEdges::size)
        .Field("fallLine", &WorldEdges::fallLine)
        .Field("fallDamage", &WorldEdges::fallDamage)
        .Field("margin", &WorldEdges::margin)
        .Field("falls", &WorldEdges::falls);
  }

 private:
  struct Tracked {
    Ref<GameObject> body;
    Vec3 lastStood{};
    bool stood = false;
    Vec3 lastProbe{};  // where the road under it was last looked for
    bool probed = false;
  };
  Tracked& TrackedFor(GameObject& body);
  /// The road under `above`, or under the first spot that has one on the way to the middle.
  Vec3 RoadTowardMiddle(Vec3 above) const;
  bool InPlay(const GameObject& body) const;

  std::vector<Tracked> tracked_;
};

}  // namespace engine
