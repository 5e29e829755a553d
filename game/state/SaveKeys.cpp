/*
 * Builds the composed save keys by plain joining, so level 7 gives "Level7", without padding.
 */
#include "game/state/SaveKeys.h"

namespace game::keys {

std::string Level(int n) { return "Level" + std::to_string(n); }
std::string Stars(int n) { return "Stars" + std::to_string(n); }
std::string Item(std::string_view robotName) { return "item" + std::string(robotName); }

}  // namespace game::keys
