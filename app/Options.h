#pragma once
// The `formshift` command line, on CLI11. One table of definitions (CommandLine) parses, prints
// --help and writes the manual page, so the three cannot disagree. Header-only: the executable
// is app/main.cpp alone, and the tests and the manual-page maker read the same parser.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Exit statuses beyond the script's own 0 / 1 / 2 (engine::ScriptStatus).
inline constexpr int kExitCannotStart = 3;  // a bad command line, no content, a first scene that cannot load

struct Options {
  enum class Mode { Play, Run, Help, Version, CheckContent, Schema };
  Mode mode = Mode::Play;
  bool headless = false;
  bool trace = false;
  std::string script;   // run: the automation script; play: empty for the demonstration
  std::string prefs;    // empty: the default store (FORMSHIFT_PREFS, then the user's data folder)
  std::string config;   // empty: the default settings folder ($XDG_CONFIG_HOME/formshift)
  std::string scene;    // empty: build index 0
  std::string content;  // empty: FORMSHIFT_CONTENT, then the folder beside the executable
  std::string record;   // the window session's input is written here as a script
  bool sound = true;
  std::optional<uint64_t> seed;
  std::string storePage;            // the rate buttons' page; empty: FORMSHIFT_STORE_PAGE, else none
  std::string moreGames;            // the more-games page; empty: FORMSHIFT_MORE_GAMES, else none
  std::string catalogueUrl;         // empty: FORMSHIFT_CATALOGUE_URL, else unset (promotion hidden)
  std::string offlineCatalogueUrl;  // empty: FORMSHIFT_OFFLINE_CATALOGUE_URL, else unset
  // The window; ignored headless. The settings file gives the defaults of these.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool shadows = true;
  /// The long names of the options given on the command line ("--width"), so settings fill
  /// only the rest.
  std::set<std::string> given;

  bool Given(std::string_view name) const { return given.contains(std::string(name)); }
};

/// The definitions of the command line, bound to one Options.
class CommandLine {
 public:
  static constexpr const char* kCommands = "play, run, check-content, schema or help";

  explicit CommandLine(Options& out, std::string version = "") : out_(out), version_(std::move(version)) {
    app_.name("formshift");
    app_.description("A robot that fights on foot and turns into a car, a bike and a flying Bee.");
    // Help is read after every argument, so a bad one is reported even beside --help.
    app_.set_help_flag();
    app_.allow_extras();
    app_.get_formatter()->column_width(32);
    app_.add_option("COMMAND", command_,
                    "play: the default; plays in a window from the first scene of the build, or with --headless or "
                    "no display plays the demonstration script\n"
                    "run: formshift run --script FILE plays the script in the window at real speed; formshift run "
                    "--headless --script FILE runs it without a window, as fast as it goes\n"
                    "check-content: loads every scene and template and reports what is wrong; faults listed in "
                    "known-content-faults.txt of the content folder are allowed\n"
                    "schema: prints a JSON Schema of scene files, from the registered types\n"
                    "help: prints this text")
        ->type_name("");
    Flag("-h,--help", help_, "print this text and leave");
    Flag("--version", version_flag_, "print the version and leave");
    Text("--script", out_.script, "FILE", "the automation script (docs/automation.md)");
    Text("--prefs", out_.prefs, "PATH",
         "the preference store file (default: $FORMSHIFT_PREFS, then $XDG_DATA_HOME/formshift/prefs.db or "
         "~/.local/share/formshift/prefs.db)");
    Text("--config", out_.config, "DIR",
         "the folder of settings.txt and bindings.txt (default: $XDG_CONFIG_HOME/formshift or ~/.config/formshift)");
    Text("--scene", out_.scene, "NAME|N", "the first scene, by name or build index (default: build index 0)");
    Text("--content", out_.content, "DIR",
         "the game's content folder (default: $FORMSHIFT_CONTENT, then the one installed with the executable)");
    Text("--seed", seedText_, "N", "seed of the game's random source (default 1)");
    Flag("--trace", out_.trace, "print each command of a script with a short result");
    Text("--store-page", out_.storePage, "URL",
         "the game's store page, opened by rate (default: $FORMSHIFT_STORE_PAGE, else none)");
    Text("--more-games", out_.moreGames, "URL",
         "the developer's page, opened by more games (default: $FORMSHIFT_MORE_GAMES, else none)");
    Text("--catalogue-url", out_.catalogueUrl, "URL",
         "the promotion catalogue server (default: $FORMSHIFT_CATALOGUE_URL; unset: no promotion panels)");
    Text("--offline-catalogue-url", out_.offlineCatalogueUrl, "URL",
         "the offline catalogue's host (default: $FORMSHIFT_OFFLINE_CATALOGUE_URL)");
    Flag("--headless", out_.headless, "run without a window (also when no display is found)");
    Text("--width", widthText_, "N", "window width in pixels, 160 to 16384 (default: the settings, else 1280)");
    Text("--height", heightText_, "N", "window height in pixels, 160 to 16384 (default: the settings, else 720)");
    Flag("--fullscreen", out_.fullscreen, "fill the screen");
    Flag("--windowed", windowed_, "play in a window even when the settings say full screen");
    Flag("--no-vsync", noVsync_, "draw as fast as the machine can, not at the display's rate");
    Flag("--shadows", shadowsOn_, "draw the sun's shadows even when the settings turn them off");
    Flag("--no-shadows", noShadows_, "draw without the sun's shadows (faster on software GL)");
    Text("--record", out_.record, "FILE",
         "write the window session's input to FILE as a script that `run --headless --script FILE` replays frame "
         "for frame (F9 too)");
    Flag("--no-sound", noSound_, "play silent");
    app_.footer(Footer());
  }

  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  /// Reads the arguments after the program name; false, with `error` set, on a bad command line.
  bool Parse(const std::vector<std::string>& args, std::string& error) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
      app_.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
      error = MismatchMessage(e);
      return false;
    } catch (const CLI::ParseError& e) {
      error = e.what();
      return false;
    }
    for (const CLI::Option* o : app_.get_options()) {
      if (o->count() > 0 && !o->get_lnames().empty()) out_.given.insert("--" + o->get_lnames().front());
    }
    for (const std::string& extra : app_.remaining()) {
      if (extra.starts_with("-")) {
        error = "unknown option " + extra.substr(0, extra.find('='));
      } else {
        error = "unexpected argument \"" + extra + "\"";
      }
      return false;
    }
    if (!command_.empty()) {
      if (command_ == "run") {
        out_.mode = Options::Mode::Run;
      } else if (command_ == "play") {
        out_.mode = Options::Mode::Play;
      } else if (command_ == "check-content") {
        out_.mode = Options::Mode::CheckContent;
      } else if (command_ == "schema") {
        out_.mode = Options::Mode::Schema;
      } else if (command_ == "help") {
        out_.mode = Options::Mode::Help;
      } else {
        error = "unknown command \"" + command_ + "\" (the commands are " + kCommands + ")";
        return false;
      }
    }
    if (help_) out_.mode = Options::Mode::Help;
    if (version_flag_) out_.mode = Options::Mode::Version;
    if (out_.mode == Options::Mode::Help || out_.mode == Options::Mode::Version) return true;
    for (const CLI::Option* o : app_.get_options()) {
      if (o->count() > 0 && o->get_expected_min() > 0 && o->as<std::string>().empty()) {
        error = o->get_name() + " needs a value";
        return false;
      }
    }
    if (Given("--seed")) {
      uint64_t seed = 0;
      auto [ptr, ec] = std::from_chars(seedText_.data(), seedText_.data() + seedText_.size(), seed);
      if (ec != std::errc() || ptr != seedText_.data() + seedText_.size()) {
        error = "--seed needs a whole number 0 or more, not \"" + seedText_ + "\"";
        return false;
      }
      out_.seed = seed;
    }
    if (Given("--width") && !Pixels("--width", widthText_, out_.width, error)) return false;
    if (Given("--height") && !Pixels("--height", heightText_, out_.height, error)) return false;
    if (windowed_ && out_.fullscreen) {
      error = "--fullscreen and --windowed ask for opposite things";
      return false;
    }
    if (shadowsOn_ && noShadows_) {
      error = "--shadows and --no-shadows ask for opposite things";
      return false;
    }
    if (noVsync_) out_.vsync = false;
    if (noShadows_) out_.shadows = false;
    if (noSound_) out_.sound = false;
    if (out_.mode == Options::Mode::Run && out_.script.empty()) {
      error = "run needs --script FILE";
      return false;
    }
    return true;
  }

  std::string Help() const { return app_.help(); }

  /// Every option's names as a player writes them ("--width", "-h"), in the order of the table.
  std::vector<std::string> OptionNames() const {
    std::vector<std::string> names;
    for (const CLI::Option* o : app_.get_options()) {
      if (o->get_positional()) continue;
      for (const std::string& s : o->get_snames()) names.push_back("-" + s);
      for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
    }
    return names;
  }

  /// The manual page (roff, section 6), from the same definitions as Help().
  std::string ManPage() const {
    std::ostringstream man;
    man << ".TH FORMSHIFT 6 \"\" \"formshift " << version_ << "\" \"Games\"\n"
        << ".SH NAME\nformshift \\- " << Roff(app_.get_description()) << "\n"
        << ".SH SYNOPSIS\n.B formshift\n[\\fICOMMAND\\fR] [\\fIOPTIONS\\fR]\n"
        << ".SH COMMANDS\n";
    for (const CLI::Option* o : app_.get_options()) {
      if (!o->get_positional()) continue;
      std::istringstream lines(o->get_description());
      for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        man << ".TP\n.B " << Roff(line.substr(0, colon)) << "\n" << Roff(line.substr(colon + 2)) << "\n";
      }
    }
    man << ".SH OPTIONS\n";
    for (const CLI::Option* o : app_.get_options()) {
      if (o->get_positional()) continue;
      man << ".TP\n";
      std::string names;
      for (const std::string& s : o->get_snames()) names += "\\fB\\-" + s + "\\fR, ";
      for (const std::string& l : o->get_lnames()) names += "\\fB" + Roff("--" + l) + "\\fR";
      if (o->get_expected_min() > 0) names += " \\fI" + Roff(o->get_type_name()) + "\\fR";
      man << names << "\n" << Roff(o->get_description()) << "\n";
    }
    man << ".SH NOTES\n";
    std::istringstream lines(Footer());
    for (std::string line; std::getline(lines, line);) man << Roff(line) << "\n.br\n";
    return man.str();
  }

 private:
  static std::string Footer() {
    return "In the window: F1 lists the keys, F3 shows the frame time and its phases, F9 starts and stops\n"
           "a recording; closing the window quits. Settings (Settings in the menu and the pause) and keys\n"
           "are kept in settings.txt and bindings.txt in the settings folder (--config).\n"
           "SDL_VIDEODRIVER=offscreen draws without showing anything (tests, screenshots).\n"
           "Exit status: 0 passed, 1 an expect failed, 2 a script error, 3 could not start.";
  }

  // Escapes what roff reads as commands: a leading dot or quote, backslashes and hyphens.
  static std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\\') {
        out += "\\e";
      } else if (c == '-') {
        out += "\\-";
      } else if (c == '\n') {
        out += ' ';
      } else {
        out += c;
      }
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
  }

  void Flag(const std::string& names, bool& target, const std::string& description) {
    app_.add_flag(names, target, description)
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  void Text(const std::string& name, std::string& target, const std::string& typeName, const std::string& description) {
    // The last one given counts, as players expect of a repeated option.
    app_.add_option(name, target, description)
        ->type_name(typeName)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  // CLI11's "--script: 1 required TEXT missing" and "trace was given a disallowed flag override"
  // in the game's words.
  static std::string MismatchMessage(const CLI::ArgumentMismatch& e) {
    const std::string what = e.what();
    if (what.find("flag override") != std::string::npos)
      return "--" + what.substr(0, what.find(' ')) + " takes no value";
    return what.substr(0, what.find(':')) + " needs a value";
  }

  static bool Pixels(const std::string& name, const std::string& text, int& out, std::string& error) {
    int pixels = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), pixels);
    if (ec != std::errc() || ptr != text.data() + text.size() || pixels < 160 || pixels > 16384) {
      error = name + " needs a whole number of pixels from 160 to 16384, not \"" + text + "\"";
      return false;
    }
    out = pixels;
    return true;
  }

  bool Given(const char* name) const { return out_.Given(name); }

  Options& out_;
  std::string version_;
  CLI::App app_;
  std::string command_;
  bool help_ = false;
  bool version_flag_ = false;
  bool windowed_ = false;
  bool noVsync_ = false;
  bool shadowsOn_ = false;
  bool noShadows_ = false;
  bool noSound_ = false;
  std::string seedText_, widthText_, heightText_;
};

/// The help text, from the parser's own definitions.
inline std::string Usage() {
  Options unused;
  return CommandLine(unused).Help();
}

/// The catalogue addresses not given on the command line, from FORMSHIFT_CATALOGUE_URL and
/// FORMSHIFT_OFFLINE_CATALOGUE_URL; still empty (unset) when those are not set either.
inline void AddCatalogueAddressesFromEnvironment(Options& out) {
  auto fill = [](std::string& address, const char* variable) {
    // A value from the command line wins over the environment.
    if (!address.empty()) return;
    // getenv gives null for an unset variable, which must not be assigned to a string. A variable
    // set to nothing leaves the address empty, the same as unset.
    if (const char* env = std::getenv(variable)) address = env;
  };
  fill(out.catalogueUrl, "FORMSHIFT_CATALOGUE_URL");
  fill(out.offlineCatalogueUrl, "FORMSHIFT_OFFLINE_CATALOGUE_URL");
}

/// Reads the arguments after the program name; false, with `error` set, on a bad command line.
inline bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  CommandLine line(out);
  return line.Parse(args, error);
}

}  // namespace app
