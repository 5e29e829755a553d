/*
 * Counts play time for a source: Play rewinds it, and each animation step advances it until the
 * clip's length ends or wraps it.
 */
#include "platform/audio/AudioSource.h"

namespace engine {

void AudioSource::Play() {
  playing_ = true;
  position_ = 0;
  ++plays_;
}

void AudioSource::AnimationStep(float delta) {
  if (!playing_) return;
  position_ += delta;
  if (position_ < length) return;
  if (loop && length > 0) {
    while (position_ >= length) position_ -= length;
  } else {
    playing_ = false;
  }
}

}  // namespace engine
