#pragma once
// What `formshift check-content` knows of the game beyond the loader: the lists kept one entry a
// robot or a level, what each level's target can count, where each level starts, which tag each
// trigger waits for, and the sound clips. The rules run over a whole loaded content folder
// (engine::ContentCheck).

#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/scene/ContentCheck.h"

namespace game {

/// Adds the game's rules (and the engine's placed-nowhere rule) to `check`. Clips are looked
/// up as `<soundsDir>/<name>.wav`, then as the content's `music/<name>.ogg`; an empty
/// `soundsDir` skips them.
void AddContentRules(engine::ContentCheck& check, const std::filesystem::path& soundsDir);

struct CheckContentSettings {
  std::filesystem::path content;
  std::filesystem::path soundsDir;
  /// Faults allowed for now, one key a line with its reason; empty: none.
  std::filesystem::path known;
};

/// Runs the whole check and prints every fault, known ones marked so, then a summary. 0 when
/// every fault is a known one and every known one is still found; 1 otherwise.
int CheckContent(const CheckContentSettings& settings, std::ostream& out);

}  // namespace game
