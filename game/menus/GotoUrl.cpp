/*
 * Logs the link, then passes it unchanged to the world's link opener.
 */
#include "game/menus/GotoUrl.h"

#include "platform/base/Log.h"

namespace game {

void GotoUrl::GoTuUrl(std::string url) {
  engine::Log::Info("opening link " + url);
  GetWorld().GetServices().GetLinkOpener().OpenLink(url);
}

}  // namespace game
