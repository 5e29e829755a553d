#pragma once
// Animation controllers: play a state by name, from its start. A state may play a clip
// (content/animations/<name>.json) that drives fields, transforms and active flags over time and
// calls operations at set times; docs/animation.md has the format and the timing rules.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"

namespace engine {

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  /// The states this controller knows; empty: any name is accepted.
  List<std::string> states;
  /// The clip each state plays, by its place in `states`; "" or no entry: none (the state still
  /// plays, driving nothing).
  List<std::string> clips;
  std::string defaultState;
  /// How fast clip time runs against the frame's scaled time; 0 (or below) holds the clip.
  float speed = 1;

  /// Plays `state` from its start. An unknown state is logged and the current one goes on.
  void Play(std::string state);
  const std::string& CurrentState() const { return current_; }
  /// Seconds since the current state started (scaled by speed).
  float StateTime() const { return static_cast<float>(time_); }
  int PlayCount() const { return plays_; }
  /// The clip the current state plays, once the animation phase has bound it; nullptr if none.
  const AnimationClip* CurrentClip() const { return clip_.get(); }

  void OnCreated() override;
  void AnimationStep(float delta) override;

  static void Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("clips", &Animator::clips)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("currentState", &Animator::current_)
        .Operation("Play", &Animator::Play);
  }

 private:
  struct BoundTrack {
    const ClipTrack* track = nullptr;
    Ref<GameObject> object;
    Ref<Component> component;          // for a field track
    const FieldInfo* field = nullptr;  // for a field track
    int channel = -1;                  // the channel's place in the field's value, or -1: whole
    bool live = false;                 // false once it failed: skipped for the rest of the play
  };

  std::string ClipNameOf(const std::string& state);
  void BindCurrentState();
  bool BindTrack(BoundTrack& bound, std::string& error);
  void ApplyTracks(double clipTime);
  void ApplyTrack(BoundTrack& bound, const std::array<double, 4>& v, std::string& error);
  void FireEvents(int plays);
  void FireEvent(const ClipEvent& event);
  GameObject* ObjectAt(const std::string& path) const;
  /// Logged once per Animator and text, under the animation phase.
  void Fault(const std::string& what);

  std::string current_;
  double time_ = 0;
  int plays_ = 0;
  bool bindPending_ = true;  // the current state's clip is bound in the next animation step
  bool finished_ = false;    // a clip that does not loop has written its end
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<BoundTrack> bound_;
  std::size_t nextEvent_ = 0;  // the next event of this pass over the clip
  int64_t pass_ = 0;           // passes over a looping clip completed
};

}  // namespace engine
