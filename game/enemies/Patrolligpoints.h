#pragma once
// A patrol over waypoints on the navigation mesh: in order once through (halting at the last,
// its wheels or rotors stopped), or at random for ever.

#include "platform/core/Behaviour.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

class Patrolligpoints : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Patrolligpoints";

  engine::List<engine::Ref<engine::GameObject>> waypoints;
  int32_t number = 0;
  float speed = 1;
  bool Stop = false;
  bool sequenced = false;
  int32_t StoppingDistance = 0;

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeBuilder<Patrolligpoints>& t) {
    t.Field("waypoints", &Patrolligpoints::waypoints)
        .Field("number", &Patrolligpoints::number)
        .Field("speed", &Patrolligpoints::speed)
        .Field("Stop", &Patrolligpoints::Stop)
        .Field("sequenced", &Patrolligpoints::sequenced)
        .Field("StoppingDistance", &Patrolligpoints::StoppingDistance);
  }

 private:
  engine::NavMeshAgent& Agent() const;
  int Count() const { return static_cast<int>(waypoints.size()); }
  void GoTo(int index);
};

}  // namespace game
