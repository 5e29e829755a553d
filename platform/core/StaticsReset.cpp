/*
 * Collects reset callbacks in one process-wide list and replays them on request.
 */
#include "platform/core/StaticsReset.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Built on first call, so code running during static initialisation can already register.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

void ResetWithEachWorld(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetStatics() {
  for (const auto& reset : Resets()) reset();
}

}  // namespace engine
