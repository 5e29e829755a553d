/*
 * Turns a built-in table of input actions into the set of bindings in force and answers questions
 * about it. Load starts from Defaults and lets Apply lay a player's text over them; Format and
 * Save write the set out again in that line form. Key names pass through CanonicalKey on the way
 * in from text, since lookups afterwards compare keys as exact strings. The list of actions is the
 * one state the methods share: text and SetKey change the keys of its entries but neither add nor
 * remove an action, and queries return pointers into it.
 */
#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/PlayerFile.h"
#include "platform/base/Text.h"

namespace engine {

namespace {

// One action pushes one way, so opposite directions are separate entries: move_up carries {0, 1}
// and move_down {0, -1} on the same stick.
InputAction Axis(std::string name, std::string description, std::string axis, Vec2 direction,
                 std::vector<std::string> keys) {
  InputAction a;
  a.name = std::move(name);
  a.kind = InputActionKind::Axis;
  a.description = std::move(description);
  a.axis = std::move(axis);
  a.direction = direction;
  a.keys = std::move(keys);
  return a;
}

InputAction Hold(std::string name, std::string description, std::string button, std::vector<std::string> keys) {
  InputAction a;
  a.name = std::move(name);
  a.kind = InputActionKind::Hold;
  a.description = std::move(description);
  a.button = std::move(button);
  a.keys = std::move(keys);
  return a;
}

// The order of the targets is kept, and it matters: the earlier name is preferred when several
// could be clicked.
InputAction Click(std::string name, std::string description, std::vector<std::string> targets,
                  std::vector<std::string> keys) {
  InputAction a;
  a.name = std::move(name);
  a.kind = InputActionKind::Click;
  a.description = std::move(description);
  a.targets = std::move(targets);
  a.keys = std::move(keys);
  return a;
}

// Axis, button and targets stay empty, so the name is all that tells one window command from
// another.
InputAction WindowCommand(std::string name, std::string description, std::vector<std::string> keys) {
  InputAction a;
  a.name = std::move(name);
  a.kind = InputActionKind::Window;
  a.description = std::move(description);
  a.keys = std::move(keys);
  return a;
}

// Returns an owned copy, so the result may outlive the text it was cut from. The second loop stops
// at b, so blank text gives an empty string.
std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// The cast matters: tolower is undefined for negative values, which a plain char holding a
// non-ASCII byte can have.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The separator depends on whether anything has been written yet, so {"W", "Up"} gives "W, Up" and
// an empty list gives "".
std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

// The buttons are found by the object names the scenes give them; an action lists every button
// that stands for it in some form (the car's fire button, the Bee's), and a key clicks the one
// the player can see.
KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  // Names must be lower case, because Apply lowers a name before looking it up. The order shows in
  // Format and HelpLines, and the help joins only neighbours, so grab and board must stay side by
  // side. A key may serve several actions: W is both move_up and gas.
  b.actions_ = {
      Axis("move_up", "move forward", "JoyStick1", {0, 1}, {"W", "Up"}),
      Axis("move_down", "move back", "JoyStick1", {0, -1}, {"S", "Down"}),
      Axis("move_left", "move left", "JoyStick1", {-1, 0}, {"A", "Left"}),
      Axis("move_right", "move right", "JoyStick1", {1, 0}, {"D", "Right"}),
      Axis("look_up", "look up", "JoyStick2", {0, 1}, {"I"}),
      Axis("look_down", "look down", "JoyStick2", {0, -1}, {"K"}),
      Axis("look_left", "look left", "JoyStick2", {-1, 0}, {"J"}),
      Axis("look_right", "look right", "JoyStick2", {1, 0}, {"L"}),
      Hold("jump", "jump", "Jump", {"Space", "pad:a"}),
      Hold("gas", "accelerate (car, bike)", "Gas", {"W", "Up", "pad:righttrigger"}),
      Hold("brake", "brake, reverse (car, bike)", "Brake", {"S", "Down", "pad:lefttrigger"}),
      Hold("melee", "melee strike", "Attack", {"X", "pad:x"}),
      Click("fire", "fire (the twin gun on foot, the vehicle's gun)",
            {"GoliButton", "player_fire_btn", "CarFireButton", "BeeFireButton", "BikeGunButton"},
            {"F", "Left Ctrl", "pad:rightshoulder"}),
      Click("power_1", "the robot's first power", {"PowerButton0", "PowerButton2", "PowerButton4", "PowerButton6"},
            {"5", "pad:dpleft"}),
      Click("power_2", "the robot's second power", {"PowerButton1", "PowerButton3", "PowerButton5", "PowerButton7"},
            {"6", "pad:dpright"}),
      Click("power_fire", "fire power", {"FireButton"}, {"1"}),
      Click("power_fireball", "fireball power", {"FireBallButton", "FireBallPickButton"}, {"2"}),
      Click("power_spell", "magic spell power", {"MegicSpellButton"}, {"3"}),
      Click("power_snow", "snow power", {"SnowButton"}, {"4"}),
      Click("rockets", "rockets", {"PlayerRocketButton", "CarRocketButton", "JetRocketButton"},
            {"R", "pad:leftshoulder"}),
      Click("missile", "missile (car, bike)", {"MissileButton", "BikeMissileButton"}, {"M", "pad:dpup"}),
      Click("cannon", "cannon (car)", {"CannonButton"}, {"N", "pad:dpdown"}),
      Click("to_robot", "turn into the robot", {"CarToRobotButton", "BeeToRobotButton", "BikeToRobotButton"},
            {"T", "pad:y"}),
      Click("to_car", "turn into the car", {"CarButton", "BeeToCarButton"}, {"C"}),
      Click("to_bike", "turn into the bike", {"BikeButton"}, {"B"}),
      Click("to_bee", "turn into the Bee", {"BeeButton", "CarToBeeButton"}, {"V"}),
      Click("pick", "pick up the weapon",
            {"WeaponPickButton1", "WeaponPickButton2", "WeaponPickButton3", "WeaponPickButton4"}, {"E", "pad:b"}),
      Click("drop", "drop the weapon",
            {"WeaponDropButton1", "WeaponDropButton2", "WeaponDropButton3", "WeaponDropButton4"}, {"Q"}),
      Click("grab", "grab the car and throw it", {"PickCarButton"}, {"G"}),
      Click("board", "get into the vehicle", {"DriveButton"}, {"G"}),
      Click("skip", "skip the cut-scene", {"cutsceneskipbtnNew", "SkipButton"}, {"Return"}),
      // Esc closes what is open first (the pause panel, a dialog), else goes back a screen, else
      // pauses; in the main menu it asks to leave the game.
      Click("pause", "pause, resume; close a dialog; back",
            {"ResumeButton", "ResetNoButton", "RateNoButton", "RateExitNoButton", "btn_no", "CloseButton", "Close",
             "OkButton", "Back_levelMode", "BackButton", "Pause_Btn", "ExitButton"},
            {"Escape", "pad:start"}),
      WindowCommand("help", "show or hide this help", {"F1"}),
      WindowCommand("record", "start or stop recording the session", {"F9"}),
  };
  return b;
}

// Names an older bindings file may hold: an action renamed since, or "" for one that no longer
// exists (its keys drove nothing a player could see), which is passed over without a warning.
const std::vector<std::pair<std::string, std::string>>& KeyBindings::RenamedActions() {
  // Old names must be lower case too. Apply makes a single lookup here, so the right-hand side has
  // to be a current action name, not another old one.
  static const std::vector<std::pair<std::string, std::string>> renamed = {
      {"punch", "melee"},
      {"drive", "board"},
      {"fire_held", ""},
  };
  return renamed;
}

// Takes the name to an SDL code and back again, so different spellings of one key end up as one
// string: "space" becomes "Space" and "PAD:A" becomes "pad:a".
std::string KeyBindings::CanonicalKey(std::string_view written) {
  const std::string text = Trim(written);
  if (text.empty()) return "";
  const std::string lower = Lower(text);
  if (lower.rfind("pad:", 0) == 0) {
    const std::string rest = lower.substr(4);
    // SDL treats the triggers as axes, not buttons, so the button lookup below would not know
    // them.
    if (rest == "lefttrigger" || rest == "righttrigger") return "pad:" + rest;
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(rest.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return "";
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name ? "pad:" + std::string(name) : "";
  }
  // Physical keys (scancodes): WASD stays where it is on any keyboard layout, and needs no
  // video subsystem to name.
  const SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
  // The lookup gets the text in the player's own case, which is enough because SDL ignores case in
  // key names.
  if (code == SDL_SCANCODE_UNKNOWN) return "";
  const char* name = SDL_GetScancodeName(code);
  return name && *name ? std::string(name) : "";
}

// A good line replaces the action's whole key list, so the last good line for an action wins, and
// an action without a line keeps what it had.
void KeyBindings::Apply(std::string_view text, const std::string& label) {
  // A file of bad lines says what is wrong with the first few, then how many more there were.
  BoundedWarnings warnings(label + ": ", "faulty lines");
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and remarks are skipped, so the number in a message matches the
    // one an editor shows.
    ++number;
    const std::string where = label + ":" + std::to_string(number) + ": ";
    // Trimming also drops the carriage return that getline leaves at the end of a line from a
    // Windows file.
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // Only the first equals sign divides the line, so "drop = =" binds the key named "=".
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos) {
      warnings.Warn(where + "expected ACTION = KEY, KEY, ... but found " + Quote(trimmed) + "; the line is ignored");
      continue;
    }
    std::string name = Lower(Trim(std::string_view(trimmed).substr(0, eq)));
    const auto& renamed = RenamedActions();
    if (auto r = std::find_if(renamed.begin(), renamed.end(), [&](const auto& p) { return p.first == name; });
        r != renamed.end()) {
      // A retired name ends here, before its keys are looked at, so they cannot cause a warning
      // either.
      if (r->second.empty()) continue;
      name = r->second;
    }
    auto action = std::find_if(actions_.begin(), actions_.end(), [&](const InputAction& a) { return a.name == name; });
    if (action == actions_.end()) {
      warnings.Warn(where + "no action is called " + Quote(name) +
                   "; the line is ignored (the actions are listed in docs/input.md)");
      continue;
    }
    // Keys gather in a local list, so a bad word halfway along leaves the action's present keys
    // untouched.
    std::vector<std::string> keys;
    bool ok = true;
    std::string_view rest = std::string_view(trimmed).substr(eq + 1);
    // Blank remains end the loop, so a trailing comma is accepted. An empty word between commas is
    // not: "W,,Up" yields "" as its second word and the line is refused.
    while (ok && !Trim(rest).empty()) {
      const std::size_t comma = rest.find(',');
      const std::string word = Trim(rest.substr(0, comma));
      // The last word needs its own case: npos + 1 wraps to 0, which would hand back the same text
      // and never end the loop.
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      const std::string key = CanonicalKey(word);
      if (key.empty()) {
        warnings.Warn(where + Quote(word) + " names no key; " + action->name + " keeps " +
                     (action->keys.empty() ? std::string("no key") : JoinKeys(action->keys)));
        ok = false;
      } else if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        // Duplicates are caught after spelling is settled, so "space, Space" stores one key.
        keys.push_back(key);
      }
    }
    if (ok) action->keys = std::move(keys);  // an empty list unbinds the action
  }
}

// Begins with the defaults, so each early return still hands back a usable set.
KeyBindings KeyBindings::Load(const std::filesystem::path& file) {
  KeyBindings b = Defaults();
  bool absent = false;
  std::string why = CheckPlayerFile(file.string(), kMaxBindingsBytes, "key bindings file", &absent);
  if (absent) return b;
  std::optional<std::string> text;
  if (why.empty()) text = ReadPlayerFile(file.string(), kMaxBindingsBytes, "key bindings file", why);
  // Reached without text either when the check gave a reason or when the read itself failed
  // afterwards; both get the same warning.
  if (!text) {
    Log::Warning(Shorten(file.string()) + ": the key bindings could not be read (" + why +
                 "); the game's own bindings hold");
    return b;
  }
  b.Apply(*text, file.string());
  return b;
}

// The heading and descriptions start with "#", which Apply skips. An unbound action is still
// written, as a name with nothing after the equals sign, so reading it back keeps it unbound
// instead of restoring its default keys.
std::string KeyBindings::Format() const {
  std::string out =
      "# Formshift key bindings: ACTION = KEY, KEY, ...   (an action with no key is unbound)\n"
      "# Keys by their names on a US keyboard: W, Up, Space, Left Ctrl, Escape, Return, F1, 1.\n"
      "# Pad buttons: pad:a, pad:b, pad:x, pad:y, pad:leftshoulder, pad:rightshoulder, pad:start,\n"
      "# pad:back, pad:dpup, pad:dpdown, pad:dpleft, pad:dpright, pad:lefttrigger, pad:righttrigger.\n"
      "# The left stick moves, the right stick and the mouse (right button held) look.\n";
  for (const InputAction& a : actions_) {
    out += "\n# " + a.description + "\n" + a.name + " = " + JoinKeys(a.keys) + "\n";
  }
  return out;
}

bool KeyBindings::Save(const std::filesystem::path& file, std::string& error) const {
  // Binary mode keeps the line ends as Format wrote them on every platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Format();
  // Closing flushes what is still buffered, so the test must come after it. Stream errors stick,
  // so that one test covers opening, writing and closing.
  out.close();
  if (!out) {
    error = file.string() + ": the key bindings could not be written";
    return false;
  }
  return true;
}

// The match is exact, including case. The pointer leads into this object's own list, so it must
// not be used once the object is gone or assigned anew.
const InputAction* KeyBindings::Find(std::string_view name) const {
  for (const InputAction& a : actions_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// Expects the canonical spelling: with the defaults "W" gives move_up, then gas, in table order,
// while "w" gives nothing.
std::vector<const InputAction*> KeyBindings::ActionsOf(std::string_view key) const {
  std::vector<const InputAction*> out;
  for (const InputAction& a : actions_) {
    if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) out.push_back(&a);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> KeyBindings::HelpLines(
    const std::function<bool(const InputAction&)>& works) const {
  std::vector<std::pair<std::string, std::string>> lines;
  // An empty function cannot be called without throwing, so it is tested first and means that each
  // action is shown.
  auto shown = [&](const InputAction& a) { return !works || works(a); };
  for (const InputAction& a : actions_) {
    if (!shown(a)) continue;
    // Unbound actions share the text "(none)", and the check for empty keys below keeps them from
    // being joined into one line.
    const std::string keys = a.keys.empty() ? "(none)" : JoinKeys(a.keys);
    // Two actions on the same keys (grab and board on G) read as one line.
    if (!lines.empty() && lines.back().first == keys && !a.keys.empty()) {
      lines.back().second += "; " + a.description;
    } else {
      lines.emplace_back(keys, a.description);
    }
  }
  // The sticks and the mouse appear in no key list, so move_up and look_up stand in for their
  // groups: if one is filtered out, its stick line goes too.
  const InputAction* move = Find("move_up");
  const InputAction* look = Find("look_up");
  if (move && shown(*move)) lines.emplace_back("left stick", "move");
  if (look && shown(*look)) lines.emplace_back("right stick, mouse (right button)", "look");
  return lines;
}

bool KeyBindings::SetKey(std::string_view action, const std::string& key) {
  // Refuses "w" because its canonical form is "W". The empty string equals its own canonical form,
  // so it needs the second test.
  if (CanonicalKey(key) != key || key.empty()) return false;
  for (InputAction& a : actions_) {
    if (a.name != action) continue;
    // A key already bound counts as success. Without this, setting "Up" on {"W", "Up"} would leave
    // "Up" twice.
    if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return true;
    const bool pad = key.starts_with("pad:");
    auto same =
        std::find_if(a.keys.begin(), a.keys.end(), [&](const std::string& k) { return k.starts_with("pad:") == pad; });
    // Replacing in place keeps the other keys and their order: "pad:x" on {"F", "Left Ctrl",
    // "pad:rightshoulder"} gives {"F", "Left Ctrl", "pad:x"}. Other actions that use the key keep
    // it.
    if (same != a.keys.end()) {
      *same = key;
    } else {
      a.keys.push_back(key);
    }
    return true;
  }
  return false;
}

std::filesystem::path BindingsPathIn(const std::filesystem::path& configDir) { return configDir / "bindings.txt"; }

// For a bare file name the parent path is empty, and the result is then relative to the working
// directory.
std::filesystem::path BindingsPathBeside(const std::filesystem::path& prefsFile) {
  return prefsFile.parent_path() / "bindings.txt";
}

}  // namespace engine
