/*
 * Both addresses start empty, and Open tests for that first, so an unset link ends in a log line
 * without reaching the link opener.
 */
#include "game/menus/StoreLinks.h"

#include "platform/base/Log.h"

namespace game {

std::string StoreLinks::storePage;
std::string StoreLinks::moreGames;

void StoreLinks::Open(engine::World& world, const std::string& address, std::string_view what) {
  if (address.empty()) {
    engine::Log::Info("no address is set for " + std::string(what) + "; nothing opened");
    return;
  }
  engine::Log::Info("opening " + std::string(what) + ": " + address);
  world.GetServices().GetLinkOpener().OpenLink(address);
}

}  // namespace game
