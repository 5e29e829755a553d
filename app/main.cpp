// The `formshift` executable. There is no window yet: it runs headless, driven by an automation
// script (`run --headless --script FILE`), or plays the demonstration script with tracing.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "game/GameTypes.h"
#include "game/menus/StoreLinks.h"
#include "game/promo/CatalogueSettings.h"
#include "platform/automation/ScriptFile.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptText.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/net/SystemReachability.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/scene/SceneLibrary.h"

#ifndef FORMSHIFT_CONTENT_DIR
#define FORMSHIFT_CONTENT_DIR "content"
#endif

namespace {

std::filesystem::path ContentDir(const app::Options& options) {
  if (!options.content.empty()) return options.content;
  if (const char* env = std::getenv("FORMSHIFT_CONTENT"); env && *env) return env;
  return FORMSHIFT_CONTENT_DIR;
}

std::string SettingOrEnv(const std::string& given, const char* variable) {
  if (!given.empty()) return given;
  const char* env = std::getenv(variable);
  return env ? env : "";
}

int Run(const app::Options& options) {
  const std::filesystem::path content = ContentDir(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    std::cerr << "formshift: no content folder at " << content.string()
              << " (give --content DIR or set FORMSHIFT_CONTENT)\n";
    return app::kExitCannotStart;
  }

  std::string script = options.script;
  bool trace = options.trace;
  if (options.mode == app::Options::Mode::Play) {
    if (script.empty()) script = (content / "scripts" / "demo.fsa").string();
    trace = true;
    std::cout << "formshift runs headless (there is no window yet): playing " << script << "\n";
  }
  // Read before anything starts: a directory, a pipe or a device is refused here with the reason.
  std::string readError;
  const std::optional<std::string> text = engine::ReadScriptFile(script, readError);
  if (!text) {
    std::cerr << "formshift: " << engine::Shorten(script) << ": " << readError
              << (options.mode == app::Options::Mode::Play && options.script.empty()
                      ? " (the demonstration script is missing)\n"
                      : "\n");
    return engine::kScriptError;
  }

  game::RegisterGameTypes();
  game::StoreLinks::storePage = SettingOrEnv(options.storePage, "FORMSHIFT_STORE_PAGE");
  game::StoreLinks::moreGames = SettingOrEnv(options.moreGames, "FORMSHIFT_MORE_GAMES");
  engine::World world;
  // Real bodies, contacts and casts, headless too; declared after the world, so it detaches first.
  engine::PhysicsWorld physics(world);
  // Agents walk a mesh built from each scene's level geometry.
  world.GetServices().SetNavigation(std::make_unique<engine::DetourNavigation>(world));
  const std::string prefsPath = options.prefs.empty() ? engine::DefaultPrefsPath() : options.prefs;
  std::unique_ptr<engine::PrefStore> prefs = engine::SqlitePrefStore::Open(prefsPath);
  const bool prefsSaved = prefs->SavesChanges();
  world.SetPrefs(std::move(prefs));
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
  return runner.RunText(*text, script);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  const bool parsed = app::ParseOptions(args, options, error);
  app::AddCatalogueAddressesFromEnvironment(options);
  if (!parsed) {
    std::cerr << "formshift: " << error << "\n"
              << "try: formshift --help\n";
    return app::kExitCannotStart;
  }
  if (options.mode == app::Options::Mode::Help) {
    std::cout << app::Usage();
    return 0;
  }
  return Run(options);
}
