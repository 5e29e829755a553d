#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {

void Animator::OnCreated() {
  if (current_.empty()) current_ = defaultState;
}

void Animator::Play(std::string state) {
  if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
    Log::Warning(GetLabel() + ": no animation state \"" + state + "\"");
    return;
  }
  current_ = std::move(state);
  stateTime_ = 0;
  ++plays_;
}

}  // namespace engine
