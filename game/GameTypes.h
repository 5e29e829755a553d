#pragma once

namespace game {
/// Makes the game's behaviours known by name to scene files and scripts (the engine's too).
void RegisterGameTypes();
}  // namespace game
