// The table of command forms, and the checking of a line against it: every line of a script is
// checked before the first one runs.

#include "platform/automation/ScriptSession.h"

namespace engine {
namespace {

// Takes a position counted from 0: 0 gives "first", 4 gives "fifth", 5 would give "6th". The
// longest pattern in the table, that of `expect near`, has five arguments.
std::string Ordinal(std::size_t i) {
  static const char* names[] = {"first", "second", "third", "fourth", "fifth"};
  return i < 5 ? names[i] : std::to_string(i + 1) + "th";
}

// Argument kinds in a command's pattern; a leading '?' makes one optional.
//   O object form   T TARGET.name   N number   I count >= 0   S quoted text
//   K key           V 12, 1.5 or "text"       B true/false    W word        E expected value
//   D seconds for advance    F frames for frames    R a time scale    J seconds for wait jobs
//   (one word, or 2 to 4 numbers, see ScriptValues.h); E takes the rest of the line.

/// Checks one argument against its kind; returns what is wrong, or empty.
std::string CheckArg(char kind, const ScriptWord& w) {
  bool isInt = false;
  // A quoted word is never a number, so "12" in quotes stays text for every kind below.
  std::optional<double> n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
  switch (kind) {
    case 'O':
    case 'K':
    case 'W': return w.text.empty() ? "is empty" : "";
    // Only the dot is looked for here; whether the target and its member exist is not checked at
    // this point.
    case 'T': return w.text.find('.') == std::string::npos ? "must be TARGET.name" : "";
    case 'N':
      if (!n) return "must be a number";
      return FitsFloat(*n) ? "" : "is past the range of a float";
    // The upper limit of 1e9 keeps the count within a 32-bit int.
    case 'I': return n && isInt && *n >= 0 && *n <= 1e9 ? "" : "must be a whole number, 0 or more";
    case 'D':
      if (!n || *n < 0) return "must be a number, 0 or more";
      if (*n > kMaxAdvanceSeconds) {
        return "is " + Shorten(w.text) + " s, more than one advance plays (at most " + Number(kMaxAdvanceSeconds) +
               " s, 24 hours)";
      }
      return "";
    case 'F':
      if (!n || !isInt || *n < 0) return "must be a whole number, 0 or more";
      // The limit is compared as a double, before the handler casts the number to an integer.
      if (*n > static_cast<double>(kMaxFrames)) {
        return "is " + Shorten(w.text) + " frames, more than one frames command plays (at most " +
               std::to_string(kMaxFrames) + ", 24 hours)";
      }
      return "";
    case 'R':
      if (!n || *n < 0 || *n > kMaxTimeScale) return "must be a time scale from 0 to " + Number(kMaxTimeScale);
      return "";
    case 'J':
      // Zero is refused here, unlike for D and F, where it simply plays nothing.
      if (!n || *n <= 0 || *n > kMaxWaitJobsSeconds) {
        return "must be a number of seconds above 0, at most " + Number(kMaxWaitJobsSeconds);
      }
      return "";
    case 'S': return w.quoted ? "" : "must be a quoted text, \"like this\"";
    case 'B': return !w.quoted && (w.text == "true" || w.text == "false") ? "" : "must be true or false";
    case 'V':
    // A, the argument of `call`, shares the number-or-text rule but not the range checks. For V
    // the way a number is written picks its type: 3000000000 is a whole number too big for an int
    // and is refused, while 1.0e10 is taken as a float.
    case 'A':
      if (w.quoted) return "";
      if (!n) return "must be a number (12, 1.5) or a quoted text";
      if (kind == 'V' && isInt && !FitsInt32(*n)) return "does not fit an int (write 1.0e10 for a float)";
      if (kind == 'V' && !FitsFloat(*n)) return "does not fit a float";
      return "";
    default: return "";
  }
}

}  // namespace

// The table is built on the first call and kept for the life of the program. Parsed commands hold
// pointers into it, so it must not change afterwards. Entries may stand in any order, since Parse
// prefers the longest name that fits. An optional argument has to come last in its pattern,
// because Parse stops at the first one missing.
const std::vector<ScriptRunner::State::CommandForm>& ScriptRunner::State::Grammar() {
  using S = State;
  static const std::vector<CommandForm> forms = {
      {"load", "W", "load SCENE", &S::Load},
      {"advance", "D", "advance SECONDS", &S::Advance},
      {"frames", "F", "frames N", &S::FrameCount},
      {"wait jobs", "?J", "wait jobs [SECONDS]", &S::WaitJobs},
      {"press", "O", "press OBJECT", &S::Press},
      {"call", "T ?A", "call TARGET.operation [ARG]", &S::Call},
      {"type", "O S", "type OBJECT \"text\"", &S::Type},
      {"tap", "O", "tap OBJECT", &S::Tap},
      {"touch", "O O", "touch A B", &S::Touch},
      {"untouch", "O O", "untouch A B", &S::Untouch},
      {"stick", "W N N", "stick NAME X Y", &S::Stick},
      {"hold", "W", "hold BUTTON", &S::Hold},
      {"release", "W", "release BUTTON", &S::Release},
      {"pointer", "N N W", "pointer X Y down|up", &S::Pointer},
      {"key", "W", "key KEY", &S::Key},
      {"key down", "W", "key down KEY", &S::KeyDown},
      {"key up", "W", "key up KEY", &S::KeyUp},
      {"click", "O", "click OBJECT", &S::Click},
      {"set pref", "K V", "set pref KEY VALUE", &S::SetPref},
      {"set timescale", "R", "set timescale VALUE", &S::SetTimescale},
      {"set seed", "I", "set seed N", &S::SetSeed},
      {"set active", "O B", "set active OBJECT true|false", &S::SetActive},
      {"set value", "T E", "set value TARGET.field VALUE", &S::SetValue},
      {"expect pref", "K V", "expect pref KEY VALUE", &S::ExpectPref},
      {"expect no pref", "K", "expect no pref KEY", &S::ExpectNoPref},
      {"expect active", "O", "expect active OBJECT", &S::ExpectActive},
      {"expect inactive", "O", "expect inactive OBJECT", &S::ExpectInactive},
      {"expect text", "O S", "expect text OBJECT \"text\"", &S::ExpectText},
      {"expect position", "O N N N", "expect position OBJECT X Y Z", &S::ExpectPosition},
      {"expect near", "O N N N N", "expect near OBJECT X Y Z DISTANCE", &S::ExpectNear},
      {"expect value", "T E", "expect value TARGET.field VALUE", &S::ExpectValue},
      {"expect count", "T I", "expect count TARGET.field N", &S::ExpectCount},
      {"expect timescale", "N", "expect timescale VALUE", &S::ExpectTimescale},
      {"expect scene", "W", "expect scene NAME", &S::ExpectScene},
      {"expect tag", "O W", "expect tag OBJECT \"tag\"", &S::ExpectTag},
      {"expect log", "S", "expect log \"fragment\"", &S::ExpectLog},
      {"expect no log", "S", "expect no log \"fragment\"", &S::ExpectNoLog},
      {"expect no errors", "", "expect no errors", &S::ExpectNoErrors},
      {"expect exists", "O", "expect exists OBJECT", &S::ExpectExists},
      {"expect no object", "O", "expect no object OBJECT", &S::ExpectNoObject},
      {"dump prefs", "", "dump prefs", &S::DumpPrefs},
      {"dump tree", "?O", "dump tree [OBJECT]", &S::DumpTree},
      {"echo", "S", "echo \"text\"", &S::Echo, false},
      {"clear log", "", "clear log", &S::ClearLog},
      {"screenshot", "W", "screenshot FILE", &S::Screenshot},
  };
  return forms;
}

// Finds the form whose name begins the line, takes the remaining words as arguments and checks
// each against the form's pattern. Nothing is run and the world is not consulted. The line must
// have at least one word. `error` is written only when nullopt is returned.
std::optional<ScriptRunner::State::Command> ScriptRunner::State::Parse(const ScriptLine& line,
                                                                       std::string& error) const {
  const auto& words = line.words;
  const CommandForm* form = nullptr;
  std::size_t nameWords = 0;
  for (const CommandForm& s : Grammar()) {
    std::vector<std::string_view> parts;
    // Splits the name at its spaces: "expect no pref" gives three parts, each compared with one
    // word of the line.
    for (std::string_view n = s.name;;) {
      auto space = n.find(' ');
      parts.push_back(n.substr(0, space));
      if (space == std::string_view::npos) break;
      n.remove_prefix(space + 1);
    }
    // Only a name longer than the best so far is tried. `key down A` fits both `key` and `key
    // down`, and the latter wins whichever comes first in the table.
    if (parts.size() > words.size() || parts.size() <= nameWords) continue;
    bool match = true;
    // Quoted words never count as part of a name, so `key "down"` is the command `key` with the
    // argument down.
    for (std::size_t i = 0; i < parts.size() && match; ++i) match = !words[i].quoted && words[i].text == parts[i];
    if (match) {
      form = &s;
      nameWords = parts.size();
    }
  }
  if (!form) {
    std::string first = words.front().text;
    std::string known;
    for (const CommandForm& s : Grammar()) {
      std::string_view n = s.name;
      // Suggests the commands sharing the first word: `set foo` lists `set pref`, `set timescale`
      // and the rest. A line of one word gets no list, which also keeps words[1] below from being
      // read when it does not exist.
      if (words.size() > 1 && n.starts_with(first + " ")) known += (known.empty() ? "" : ", ") + std::string(n);
    }
    std::string name = first;
    if (!known.empty()) name += " " + words[1].text;
    error = "unknown command " + Quote(name) +
            (known.empty() ? " (the commands are listed in docs/automation.md)" : " (known: " + known + ")");
    return std::nullopt;
  }

  Command cmd;
  cmd.form = form;
  cmd.line = line;
  // What follows the name are the arguments: `wait jobs 5` leaves just 5.
  cmd.args.assign(words.begin() + static_cast<long>(nameWords), words.end());
  // Adds the usage to the reason, so every complaint about arguments also shows the right form.
  auto fail = [&](const std::string& why) {
    error = why + " (usage: " + form->usage + ")";
    return std::nullopt;
  };

  std::vector<std::string_view> kinds;
  for (std::string_view p = form->pattern; !p.empty();) {
    auto space = p.find(' ');
    kinds.push_back(p.substr(0, space));
    if (space == std::string_view::npos) break;
    p.remove_prefix(space + 1);
  }
  // The next argument to check. It moves in step with the pattern until an E takes all that
  // remain.
  std::size_t at = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    bool optional = kinds[k].front() == '?';
    char kind = kinds[k].back();
    // Running out of words is fine at an optional kind: `dump tree` alone passes with no
    // arguments, and its handler must allow for that. At a required kind it is an error, so `key
    // down` by itself asks for more arguments.
    if (at >= cmd.args.size()) {
      if (optional) break;
      return fail(std::string(form->name) + " needs more arguments");
    }
    if (kind == 'E') {
      std::string wrong = CheckExpected(cmd.args, at);
      if (!wrong.empty()) return fail(wrong);
      // Marks all the remaining words as used, or the check for leftovers would refuse an expected
      // value of several numbers.
      at = cmd.args.size();
      continue;
    }
    std::string wrong = CheckArg(kind, cmd.args[at]);
    // Counted without the command's name: in `set pref KEY VALUE` a bad value is the second
    // argument.
    if (!wrong.empty()) return fail("the " + Ordinal(at) + " argument " + wrong);
    ++at;
  }
  // Catches words the pattern has no place for. An object name with a space needs quotes: `press
  // Main Menu` takes Main as the object and reports Menu here.
  if (at < cmd.args.size()) {
    return fail("too many arguments: " + (cmd.args[at].quoted ? Quote(cmd.args[at].text) : Shorten(cmd.args[at].text)));
  }
  return cmd;
}

}  // namespace engine
