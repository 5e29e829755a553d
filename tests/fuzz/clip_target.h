#pragma once
// Clip files as the Animator reads them: any bytes parse to a clip or to an error naming the
// file, and a clip that parses samples every track at any time without fault.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/AnimationClip.h"

inline int FuzzClip(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto clip = engine::AnimationClip::Parse(text, "content/animations/Fuzz.json", error);
  if (!clip) {
    if (error.rfind("content/animations/Fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!(clip->length >= 0) || (clip->loop && clip->length <= 0)) __builtin_trap();
  for (const engine::ClipTrack& track : clip->tracks) {
    if (track.keys.empty()) __builtin_trap();
    for (double t : {-1.0, 0.0, clip->length * 0.5, clip->length, clip->length + 1}) {
      auto v = track.Sample(t, 1e-5);
      for (double x : v) {
        if (!std::isfinite(x)) __builtin_trap();
      }
    }
  }
  for (std::size_t i = 1; i < clip->events.size(); ++i) {
    if (clip->events[i].time < clip->events[i - 1].time) __builtin_trap();
  }
  return 0;
}
