#pragma once
// What the car's, the bike's and the jet's guns share: two muzzles found by tag among the form's
// own objects every frame while empty, and a press that fires the robot's bullet from each muzzle
// found, the way the form faces, with a shot of sound each. Each behaviour is a thin class over
// this, on its form, with its own tags.

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class TwinGuns : public engine::Behaviour {
 public:
  Ref<GameObject> shoot_1;
  Ref<GameObject> shoot_2;
  Ref<engine::AudioSource> shoot_sound;
  engine::List<engine::Template> particle_Prefabs;  // each robot's bullet

  template <class Self>
  static void DescribeGuns(engine::TypeBuilder<Self>& t) {
    t.Field("shoot_1", &Self::shoot_1)
        .Field("shoot_2", &Self::shoot_2)
        .Field("shoot_sound", &Self::shoot_sound)
        .Field("particle_Prefabs", &Self::particle_Prefabs);
  }

 protected:
  TwinGuns(const char* tag1, const char* tag2) : shoot1Tag_(tag1), shoot2Tag_(tag2) {}
  /// Every frame (and before a press, in case the form came out this frame).
  void FindMuzzles();
  /// A muzzle not found yet is skipped; a form out of play fires nothing.
  void FireTwinGuns();
  int RobotNumber() const;

 private:
  const char* shoot1Tag_;
  const char* shoot2Tag_;
};

}  // namespace game
