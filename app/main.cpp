// The `formshift` executable: the game in a window when a display is there, a script played in
// the window at real speed (`run --script FILE`), or headless: an automation script
// (`run --headless --script FILE`), or the demonstration script with tracing.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InstallPaths.h"
#include "app/Options.h"
#include "app/PlayerSession.h"
#include "app/Version.h"
#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "game/menus/StoreLinks.h"
#include "game/state/ContentRules.h"
#include "game/state/SaveKeys.h"
#include "game/promo/CatalogueSettings.h"
#include "platform/automation/ScriptFile.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptText.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/PlayerSettings.h"
#include "platform/core/LinkOpenerService.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/net/SystemReachability.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/SceneSchema.h"

namespace {

// The settings file gives what the command line did not.
void FillFromSettings(app::Options& options, const engine::PlayerSettings& s) {
  if (!options.Given("--width")) options.width = s.width;
  if (!options.Given("--height")) options.height = s.height;
  if (!options.Given("--fullscreen") && !options.Given("--windowed")) options.fullscreen = s.fullscreen;
  if (!options.Given("--shadows") && !options.Given("--no-shadows")) options.shadows = s.shadows;
}

std::string SettingOrEnv(const std::string& given, const char* variable) {
  if (!given.empty()) return given;
  const char* env = std::getenv(variable);
  return env ? env : "";
}

// The window, or null after one line saying why the game goes on headless.
std::unique_ptr<engine::GameWindow> OpenWindow(engine::World& world, const app::Options& options, std::string& why) {
  if (options.headless) {
    why = "--headless";
    return nullptr;
  }
  if (!engine::DisplayAvailable()) {
    why = "no display: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset";
    return nullptr;
  }
  engine::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  settings.vsync = options.vsync;
  std::string error;
  auto window = engine::GameWindow::Open(world, settings, error);
  if (!window) {
    why = error;
    return nullptr;
  }
  window->GetSceneDrawer().SetShadows(options.shadows);
  // The game's names for what the drawer follows: the minimap marker, its height in the store and
  // the robot, which the stand-in view follows while no camera is on.
  window->GetSceneDrawer().SetFollowing({"follow_this", std::string(game::keys::MinimapCameraHeight.text),
                                         game::keys::MinimapCameraHeight.absent, "Player"});
  // Effects show as bright points wherever the particle systems have particles alive.
  window->GetSceneDrawer().SetParticleSource([](const engine::World& w, std::vector<engine::Particle>& out) {
    w.ForEachObject([&](engine::GameObject& o) {
      for (const engine::ParticleSystem* system : o.GetComponents<engine::ParticleSystem>()) {
        if (!system->IsActiveAndEnabled()) continue;
        for (const auto& p : system->GetParticles()) out.push_back({p.position, p.size, p.color});
      }
    });
  });
  return window;
}

int Run(app::Options options) {
  const std::filesystem::path content = app::ContentDir(options.content);
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    std::cerr << "formshift: no content folder at " << content.string()
              << " (give --content DIR or set FORMSHIFT_CONTENT)\n";
    return app::kExitCannotStart;
  }

  const std::filesystem::path configDir =
      options.config.empty() ? engine::DefaultConfigDir() : std::filesystem::path(options.config);
  const engine::PlayerSettings settings = engine::PlayerSettings::Load(app::SettingsFile(configDir));
  FillFromSettings(options, settings);

  game::RegisterGameTypes();
  game::StoreLinks::storePage = SettingOrEnv(options.storePage, "FORMSHIFT_STORE_PAGE");
  game::StoreLinks::moreGames = SettingOrEnv(options.moreGames, "FORMSHIFT_MORE_GAMES");
  engine::World world;
  game::KillCounter::ConnectEnemyKits(world);
  // Real bodies, contacts and casts, headless too; declared after the world, so it detaches first.
  engine::PhysicsWorld physics(world);
  // Agents walk a mesh built from each scene's level geometry.
  world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  std::string headlessWhy;
  std::unique_ptr<engine::GameWindow> window = OpenWindow(world, options, headlessWhy);
  // A player in the window sees links open in the browser; headless, links are only logged.
  if (window) world.GetServices().SetLinkOpener(std::make_unique<engine::SystemLinkOpener>());
  const bool play = options.mode == app::Options::Mode::Play;
  // A window that was asked for and could not open says so once; the game goes on headless.
  if (!window && !options.headless && !play) std::cerr << "formshift: " << headlessWhy << "; running headless\n";

  std::string script = options.script;
  bool trace = options.trace;
  if (play && !window) {
    if (script.empty()) script = (content / "scripts" / "demo.fsa").string();
    trace = true;
    std::cout << "formshift runs headless (" << headlessWhy << "): playing " << script << "\n";
  }
  // Read before anything starts: a directory, a pipe or a device is refused here with the reason.
  std::optional<std::string> text;
  if (!script.empty()) {
    std::string readError;
    text = engine::ReadScriptFile(script, readError);
    if (!text) {
      std::cerr << "formshift: " << engine::Shorten(script) << ": " << readError
                << (play && options.script.empty() ? " (the demonstration script is missing)\n" : "\n");
      return engine::kScriptError;
    }
  }

  const std::string prefsPath = options.prefs.empty() ? engine::DefaultPrefsPath() : options.prefs;
  std::unique_ptr<engine::PrefStore> prefs = engine::SqlitePrefStore::Open(prefsPath);
  const bool prefsSaved = prefs->SavesChanges();
  world.SetPrefs(std::move(prefs));
  world.GetServices().GetSettings().SetFile(app::SettingsFile(configDir), settings);
  if (options.seed) world.GetRandom().Seed(*options.seed);
  world.GetServices().SetReachability(std::make_unique<engine::SystemReachability>());
  game::CatalogueSettings::catalogueUrl = options.catalogueUrl;
  game::CatalogueSettings::offlineCatalogueUrl = options.offlineCatalogueUrl;

  engine::ContentRoot::Set(content);
  engine::SceneLibrary library(content);
  library.Install(world);

  // Made before the first scene loads, so `expect no errors` sees the load's own faults too.
  engine::ScriptRunner runner(world, std::cout);
  runner.SetTrace(trace);
  // Keys, pads, sound, help and recording belong to the window; headless, scripts drive input.
  std::unique_ptr<app::PlayerSession> player;
  if (window) {
    player = std::make_unique<app::PlayerSession>(world, *window, prefsPath, configDir, settings,
                                                  app::SoundsDir(content), options.sound);
    runner.SetDeviceInput([&player](const engine::ScriptRunner::DeviceInput& in) { return player->SendDevice(in); });
  }
  if (window) {
    runner.SetFramePlayer([&window] { window->FrameAtRealSpeed(); });
    runner.SetScreenshotTaker([&window](const std::string& path) { return window->Screenshot(path); });
  }

  const std::string first = options.scene.empty() ? "0" : options.scene;
  if (!world.LoadSceneNow(first)) {
    std::cerr << "formshift: the first scene (" << (options.scene.empty() ? "build index 0" : "\"" + first + "\"")
              << ") could not be loaded from " << content.string() << "; the log above says why\n";
    return app::kExitCannotStart;
  }
  if (trace) {
    std::cout << "scene \"" << world.GetSceneName() << "\" (index " << world.GetSceneIndex() << "), prefs " << prefsPath
              << (prefsSaved ? "" : " (progress is not saved this run)") << "\n";
  }
  if (!options.record.empty()) {
    if (player) {
      if (!player->StartRecording(options.record)) return app::kExitCannotStart;
    } else {
      std::cerr << "formshift: --record records a session in the window; this run is headless, nothing is recorded\n";
    }
  }
  int status = engine::kScriptPassed;
  if (text) status = runner.RunText(*text, script);
  // Played in the window, the game goes on after its script until the player closes it.
  if (window && play && status == engine::kScriptPassed) window->RunUntilClosed();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  app::CommandLine line(options, FORMSHIFT_VERSION);
  const bool parsed = line.Parse(args, error);
  app::AddCatalogueAddressesFromEnvironment(options);
  if (!parsed) {
    std::cerr << "formshift: " << error << "\n"
              << "try: formshift --help\n";
    return app::kExitCannotStart;
  }
  if (options.mode == app::Options::Mode::Help) {
    std::cout << line.Help();
    return 0;
  }
  if (options.mode == app::Options::Mode::Version) {
    std::cout << "formshift " << FORMSHIFT_VERSION << "\n";
    return 0;
  }
  if (options.mode == app::Options::Mode::CheckContent) {
    game::RegisterGameTypes();
    const std::filesystem::path content = app::ContentDir(options.content);
    std::error_code ec;
    const std::filesystem::path known = content / "known-content-faults.txt";
    return game::CheckContent({content, app::SoundsDir(content), std::filesystem::exists(known, ec) ? known : ""},
                              std::cout);
  }
  if (options.mode == app::Options::Mode::Schema) {
    game::RegisterGameTypes();
    std::cout << engine::MakeSceneSchema(engine::TypeRegistry::Global()).dump(2) << "\n";
    return 0;
  }
  return Run(options);
}
