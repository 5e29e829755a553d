// A link button opens web links only, through the platform's opener.

#include "game/menus/GotoUrl.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace game {
namespace {

// Each address goes through the button in a world of its own, whose headless opener only records
// what it is asked to open. Just the http and https addresses without a space get through.
TEST(GotoUrl, OpensWebLinksAndRefusesEverythingElse) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://games.example/formshift", true},
      {"http://games.example:8080/page?x=1", true},
      {"file:///etc/passwd", false},
      {"https://games.example/a b", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::World world;
    auto& links = world.GetServices().SetLinkOpener(std::make_unique<engine::HeadlessLinkOpener>());
    auto& button = world.CreateObject("Link").AddComponent<GotoUrl>();
    engine::LogCapture log;
    button.GoTuUrl(c.url);
    EXPECT_EQ(links.GetOpenedLinks().size(), c.opened ? 1u : 0u);
    // The log line is expected for refused addresses as well, even the empty one.
    EXPECT_TRUE(log.Contains(std::string("opening link ") + c.url));
  }
}

}  // namespace
}  // namespace game
