#pragma once
// The addresses the rate and more-games buttons open: the game's store page and the developer's
// page. They are settings of the run (command line or environment, see app/Options.h), unset by
// default; an unset address is logged and nothing is opened.

#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace game {

struct StoreLinks {
  static std::string storePage;
  static std::string moreGames;

  /// Opens `address` with the world's link opener, or logs that `what` has no address set.
  static void Open(engine::World& world, const std::string& address, std::string_view what);
};

}  // namespace game
