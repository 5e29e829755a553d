#pragma once
// Animation controllers: play a state by name, from its start.

#include <string>

#include "platform/core/Behaviour.h"

namespace engine {

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  /// The states this controller knows; empty: any name is accepted.
  List<std::string> states;
  std::string defaultState;
  float speed = 1;

  /// Plays `state` from its start. An unknown state is logged and the current one goes on.
  void Play(std::string state);
  const std::string& CurrentState() const { return current_; }
  /// Seconds since the current state started (scaled by speed).
  float StateTime() const { return stateTime_; }
  int PlayCount() const { return plays_; }

  void OnCreated() override;
  void AnimationStep(float delta) override { stateTime_ += delta * speed; }

  static void Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("currentState", &Animator::current_)
        .Operation("Play", &Animator::Play);
  }

 private:
  std::string current_;
  float stateTime_ = 0;
  int plays_ = 0;
};

}  // namespace engine
