/*
 * Gives a new service set its default implementations, headless ones for everything from physics
 * to screen sleep, and destroys them with the set.
 */
#include "platform/core/Services.h"

namespace engine {

// Only the input service is built from the world; the others start without arguments.
Services::Services(const World& world)
    : physics_(std::make_unique<HeadlessPhysicsQuery>()),
      navigation_(std::make_unique<HeadlessNavigation>()),
      input_(std::make_unique<HeadlessInput>(world)),
      audioListener_(std::make_unique<HeadlessAudioListener>()),
      clock_(std::make_unique<HeadlessClock>()),
      reachability_(std::make_unique<HeadlessReachability>()),
      linkOpener_(std::make_unique<HeadlessLinkOpener>()),
      quit_(std::make_unique<HeadlessQuit>()),
      screenSleep_(std::make_unique<HeadlessScreenSleep>()),
      settings_(std::make_unique<SettingsService>()),
      enemyKits_(std::make_unique<EnemyKitService>()) {}

// Defaulted out of line, so the services' cleanup is generated here, where their types are
// complete.
Services::~Services() = default;

}  // namespace engine
