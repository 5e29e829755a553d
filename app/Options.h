#pragma once
// The `formshift` command line. Header-only: the executable is app/main.cpp alone, and the tests
// read the same parser.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Exit statuses beyond the script's own 0 / 1 / 2 (engine::ScriptStatus).
inline constexpr int kExitCannotStart = 3;  // a bad command line, no content, a first scene that cannot load

struct Options {
  enum class Mode { Play, Run, Help, CheckContent, Schema };
  Mode mode = Mode::Play;
  bool headless = false;
  bool trace = false;
  std::string script;   // run: the automation script; play: empty for the demonstration
  std::string prefs;    // empty: the default store (FORMSHIFT_PREFS, then the user's data folder)
  std::string scene;    // empty: build index 0
  std::string content;  // empty: FORMSHIFT_CONTENT, then the folder the build knows
  std::string record;   // the window session's input is written here as a script
  bool sound = true;
  std::optional<uint64_t> seed;
  std::string storePage;  // the rate buttons' page; empty: FORMSHIFT_STORE_PAGE, else none
  std::string moreGames;  // the more-games page; empty: FORMSHIFT_MORE_GAMES, else none
  std::string catalogueUrl;         // empty: FORMSHIFT_CATALOGUE_URL, else unset (promotion hidden)
  std::string offlineCatalogueUrl;  // empty: FORMSHIFT_OFFLINE_CATALOGUE_URL, else unset
  // The window; ignored headless.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool shadows = true;
};

inline std::string Usage() {
  return "usage:\n"
         "  formshift [play] [OPTIONS]                    play in a window (the first scene of the build); with\n"
         "                                                --headless or no display, play the demonstration script\n"
         "  formshift run --script FILE [OPTIONS]         play an automation script in the window, at real speed\n"
         "  formshift run --headless --script FILE [OPTIONS]   run an automation script without a window\n"
         "  formshift check-content [--content DIR]        load every scene and template and report what is wrong;\n"
         "                                                faults listed in DIR/known-content-faults.txt are allowed\n"
         "  formshift schema [--content DIR]              print a JSON Schema of scene files, from the registered types\n"
         "  formshift --help\n"
         "options:\n"
         "  --script FILE     the automation script (docs/automation.md)\n"
         "  --prefs PATH      the preference store file (default: $FORMSHIFT_PREFS, then\n"
         "                    $XDG_DATA_HOME/formshift/prefs.db or ~/.local/share/formshift/prefs.db)\n"
         "  --scene NAME|N    the first scene, by name or build index (default: build index 0)\n"
         "  --content DIR     the game's content folder (default: $FORMSHIFT_CONTENT, then the build's)\n"
         "  --seed N          seed of the game's random source (default 1)\n"
         "  --store-url URL   the game's store page, opened by the rate button (default: $FORMSHIFT_STORE_URL, else "
         "none)\n"
         "  --trace           print each command with a short result\n"
         "  --store-page URL  the game's store page, opened by rate (default: $FORMSHIFT_STORE_PAGE, else none)\n"
         "  --more-games URL  the developer's page, opened by more games (default: $FORMSHIFT_MORE_GAMES, else none)\n"
         "  --catalogue-url URL          the promotion catalogue server (default: $FORMSHIFT_CATALOGUE_URL;\n"
         "                               unset: no promotion panels)\n"
         "  --offline-catalogue-url URL  the offline catalogue's host (default: $FORMSHIFT_OFFLINE_CATALOGUE_URL)\n"
         "  --headless        run without a window (the only way for now)\n"
         "  --headless        run without a window (also when no display is found)\n"
         "  --width N         window width in pixels (default 1280)\n"
         "  --height N        window height in pixels (default 720)\n"
         "  --fullscreen      fill the screen\n"
         "  --no-vsync        draw as fast as the machine can, not at the display's rate\n"
         "  --no-shadows      draw without the sun's shadows (faster on software GL)\n"
         "  --record FILE     write the window session's input to FILE as a script that\n"
         "                    `run --headless --script FILE` replays frame for frame (F9 too)\n"
         "  --no-sound        play silent\n"
         "in the window: F1 lists the keys, F3 shows the frame time and its phases, F9 starts and stops\n"
         "a recording; closing the window quits. Keys are changed in bindings.txt beside the store.\n"
         "SDL_VIDEODRIVER=offscreen draws without showing anything (tests, screenshots).\n"
         "exit status: 0 passed, 1 an expect failed, 2 a script error, 3 could not start\n";
}

/// The catalogue addresses not given on the command line, from FORMSHIFT_CATALOGUE_URL and
/// FORMSHIFT_OFFLINE_CATALOGUE_URL; still empty (unset) when those are not set either.
inline void AddCatalogueAddressesFromEnvironment(Options& out) {
  auto fill = [](std::string& address, const char* variable) {
    if (!address.empty()) return;
    if (const char* env = std::getenv(variable)) address = env;
  };
  fill(out.catalogueUrl, "FORMSHIFT_CATALOGUE_URL");
  fill(out.offlineCatalogueUrl, "FORMSHIFT_OFFLINE_CATALOGUE_URL");
}

/// Reads the arguments after the program name; false, with `error` set, on a bad command line.
inline bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  std::size_t i = 0;
  if (!args.empty() && !args[0].starts_with("-")) {
    if (args[0] == "run") {
      out.mode = Options::Mode::Run;
    } else if (args[0] == "play") {
      out.mode = Options::Mode::Play;
    } else if (args[0] == "check-content") {
      out.mode = Options::Mode::CheckContent;
    } else if (args[0] == "schema") {
      out.mode = Options::Mode::Schema;
    } else if (args[0] == "help") {
      out.mode = Options::Mode::Help;
    } else {
      error = "unknown command \"" + args[0] + "\" (the commands are run, play, check-content and schema)";
      return false;
    }
    i = 1;
  }
  for (; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.mode = Options::Mode::Help;
      return true;
    }
    if (!arg.starts_with("--")) {
      error = "unexpected argument \"" + std::string(arg) + "\"";
      return false;
    }
    std::string name(arg);
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (name == "--headless" || name == "--trace" || name == "--fullscreen" || name == "--no-vsync" ||
        name == "--no-shadows" || name == "--no-sound") {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      if (name == "--headless") out.headless = true;
      if (name == "--trace") out.trace = true;
      if (name == "--fullscreen") out.fullscreen = true;
      if (name == "--no-vsync") out.vsync = false;
      if (name == "--no-shadows") out.shadows = false;
      if (name == "--no-sound") out.sound = false;
      continue;
    }
    std::string* target = nullptr;
    if (name == "--script") target = &out.script;
    if (name == "--prefs") target = &out.prefs;
    if (name == "--scene") target = &out.scene;
    if (name == "--content") target = &out.content;
    if (name == "--store-page") target = &out.storePage;
    if (name == "--more-games") target = &out.moreGames;
    if (name == "--catalogue-url") target = &out.catalogueUrl;
    if (name == "--offline-catalogue-url") target = &out.offlineCatalogueUrl;
    if (name == "--record") target = &out.record;
    std::string seedText, widthText, heightText;
    if (name == "--seed") target = &seedText;
    if (name == "--width") target = &widthText;
    if (name == "--height") target = &heightText;
    if (!target) {
      error = "unknown option " + name;
      return false;
    }
    if (inlineValue) {
      *target = *inlineValue;
    } else if (i + 1 < args.size()) {
      *target = args[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
    if (target->empty()) {
      error = name + " needs a value";
      return false;
    }
    if (target == &seedText) {
      uint64_t seed = 0;
      auto [ptr, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
      if (ec != std::errc() || ptr != seedText.data() + seedText.size()) {
        error = "--seed needs a whole number 0 or more, not \"" + seedText + "\"";
        return false;
      }
      out.seed = seed;
    }
    if (target == &widthText || target == &heightText) {
      int pixels = 0;
      auto [ptr, ec] = std::from_chars(target->data(), target->data() + target->size(), pixels);
      if (ec != std::errc() || ptr != target->data() + target->size() || pixels < 160 || pixels > 16384) {
        error = name + " needs a whole number of pixels from 160 to 16384, not \"" + *target + "\"";
        return false;
      }
      (target == &widthText ? out.width : out.height) = pixels;
    }
  }
  if (out.mode == Options::Mode::Run) {
    if (out.script.empty()) {
      error = "run needs --script FILE";
      return false;
    }
  }
  return true;
}

}  // namespace app
