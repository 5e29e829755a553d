#pragma once
// The volume every sound is heard at: the menu's mute sets it to 0.

#include <algorithm>
#include <cmath>

namespace engine {

class AudioListenerService {
 public:
  virtual ~AudioListenerService() = default;
  /// 0 (silent) to 1 (full).
  virtual float GetVolume() const = 0;
  /// Clamped to 0..1; NaN is silence.
  virtual void SetVolume(float volume) = 0;

 protected:
  static float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
};

/// The headless form: keeps the volume, plays nothing. Full volume at first.
class HeadlessAudioListener final : public AudioListenerService {
 public:
  float GetVolume() const override { return volume_; }
  void SetVolume(float volume) override { volume_ = ClampVolume(volume); }

 private:
  float volume_ = 1;
};

}  // namespace engine
