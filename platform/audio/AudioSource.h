#pragma once
// Sound sources. Headless, a source keeps time as if it played, so the game reads the same.

#include <string>

#include "platform/core/Behaviour.h"

namespace engine {

class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  std::string clip;
  float length = 1;  // seconds
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  /// Plays the clip from its start.
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return plays_; }

  void OnCreated() override {
    if (playOnAwake) Play();
  }
  void AnimationStep(float delta) override;

  static void Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("length", &AudioSource::length)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("playCount", &AudioSource::plays_)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
  }

 private:
  bool playing_ = false;
  float position_ = 0;
  int plays_ = 0;
};

}  // namespace engine
