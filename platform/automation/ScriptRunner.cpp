#include "platform/automation/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/automation/ScriptObjects.h"
#include "platform/automation/ScriptSyntax.h"
#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

constexpr double kTolerance = 0.001;
// Floats read from fields come through doubles; the margin keeps 0.001 itself inside.
bool Near(double a, double b) { return std::fabs(a - b) <= kTolerance + 1e-9; }

/// Why a command stopped the run. Thrown and caught inside the runner only.
struct Stop {
  int status;
  std::string message;
};

[[noreturn]] void Mismatch(const std::string& expected, const std::string& found) {
  throw Stop{kScriptFailed, "expected " + expected + ", found " + found};
}
/// Something a player could not do (press an inactive button): the session cannot go on.
[[noreturn]] void Refuse(const std::string& why) { throw Stop{kScriptFailed, why}; }
[[noreturn]] void CannotRun(const std::string& why) { throw Stop{kScriptError, why}; }

std::string Quote(std::string_view s) { return QuoteScriptText(s); }

/// Short text for a number: a float field's 0.1 reads "0.1", not its double expansion.
std::string Number(double d) {
  char buf[64];
  std::to_chars_result r;
  float f = static_cast<float>(d);
  if (static_cast<double>(f) == d) {
    r = std::to_chars(buf, buf + sizeof buf, f);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, d);
  }
  return std::string(buf, r.ptr);
}

std::string Vector(Vec3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

std::string Clock(const World& w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "t=%.3f", w.GetTime());
  return buf;
}

std::string PrefTypeName(const PrefValue& v) {
  if (std::holds_alternative<int32_t>(v)) return "an int";
  if (std::holds_alternative<float>(v)) return "a float";
  return "a text";
}

/// Why an object is not active in the hierarchy.
std::string InactiveReason(const GameObject& o, const ScriptObjects& objects) {
  if (!o.IsActiveSelf()) return "its own flag is off";
  for (const GameObject* p = o.GetParent(); p; p = p->GetParent()) {
    if (!p->IsActiveSelf()) return "its parent " + objects.FormOf(*p) + " is off";
  }
  return "it is not in the scene";
}

// --- Arguments --------------------------------------------------------------------------------

// Argument kinds in a command's pattern; a leading '?' makes one optional.
//   O object form   T TARGET.name   N number   P number >= 0   I count >= 0   S quoted text
//   K key           V 12, 1.5 or "text"       B true/false    W word        E expected value
//   (one word, or three numbers: a vector); E takes the rest of the line.
struct Expected {
  enum Kind { Num, Text, Bool, None, Vec, Ref } kind = None;
  double number = 0;
  bool isInt = false;
  std::string text;
  bool flag = false;
  Vec3 vec{};
};

Expected ReadExpected(const std::vector<ScriptWord>& words, std::size_t from) {
  Expected e;
  if (words.size() - from == 3) {
    e.kind = Expected::Vec;
    e.vec = Vec3(static_cast<float>(*ParseScriptNumber(words[from].text)),
                 static_cast<float>(*ParseScriptNumber(words[from + 1].text)),
                 static_cast<float>(*ParseScriptNumber(words[from + 2].text)));
    return e;
  }
  const ScriptWord& w = words[from];
  e.text = w.text;
  if (w.quoted) {
    e.kind = Expected::Text;
  } else if (w.text == "true" || w.text == "false") {
    e.kind = Expected::Bool;
    e.flag = w.text == "true";
  } else if (w.text == "none") {
    e.kind = Expected::None;
  } else if (auto n = ParseScriptNumber(w.text, &e.isInt)) {
    e.kind = Expected::Num;
    e.number = *n;
  } else {
    e.kind = Expected::Ref;
  }
  return e;
}

std::string ExpectedText(const Expected& e) {
  switch (e.kind) {
    case Expected::Num: return e.isInt ? e.text : Number(e.number);
    case Expected::Text: return Quote(e.text);
    case Expected::Bool: return e.flag ? "true" : "false";
    case Expected::None: return "none";
    case Expected::Vec: return Vector(e.vec);
    case Expected::Ref: return e.text;
  }
  return "?";
}

bool FitsInt32(double d) {
  return d >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
         d <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

std::string Ordinal(std::size_t i) {
  static const char* names[] = {"first", "second", "third", "fourth", "fifth"};
  return i < 5 ? names[i] : std::to_string(i + 1) + "th";
}

/// Checks one argument against its kind; returns what is wrong, or empty.
std::string CheckArg(char kind, const ScriptWord& w) {
  bool isInt = false;
  std::optional<double> n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
  switch (kind) {
    case 'O':
    case 'K':
    case 'W': return w.text.empty() ? "is empty" : "";
    case 'T': return w.text.find('.') == std::string::npos ? "must be TARGET.name" : "";
    case 'N': return n ? "" : "must be a number";
    case 'P': return n && *n >= 0 ? "" : "must be a number, 0 or more";
    case 'I': return n && isInt && *n >= 0 && *n <= 1e9 ? "" : "must be a whole number, 0 or more";
    case 'S': return w.quoted ? "" : "must be a quoted text, \"like this\"";
    case 'B': return !w.quoted && (w.text == "true" || w.text == "false") ? "" : "must be true or false";
    case 'V':
    case 'A':
      if (w.quoted) return "";
      if (!n) return "must be a number (12, 1.5) or a quoted text";
      if (kind == 'V' && isInt && !FitsInt32(*n)) return "does not fit an int (write 1.0e10 for a float)";
      return "";
    default: return "";
  }
}

}  // namespace

// --- The runner -------------------------------------------------------------------------------

struct ScriptRunner::State {
  struct Command;
  using Handler = std::string (State::*)(const Command&);
  struct CommandForm {
    const char* name;     // the command's words: "expect no pref"
    const char* pattern;  // its arguments, see CheckArg
    const char* usage;
    Handler run;
    bool traced = true;  // echo prints its own text instead of a trace line
  };
  struct Command {
    const CommandForm* form = nullptr;
    ScriptLine line;
    std::vector<ScriptWord> args;
  };

  State(World& w, std::ostream& o) : world(w), out(o), objects(w) {
    sink = Log::AddSink([this](const LogLine& line) {
      lines.push_back(line);
      if (line.level == LogLevel::Error) ++errorsEver;
    });
  }
  ~State() { Log::RemoveSink(sink); }

  World& world;
  std::ostream& out;
  ScriptObjects objects;
  bool trace = false;
  int sink = 0;
  std::vector<LogLine> lines;  // since the start or the last `clear log`
  std::size_t errorsEver = 0;
  std::string output;  // what the running command prints

  static const std::vector<CommandForm>& Grammar();
  int Run(std::string_view script, const std::string& label);
  std::optional<Command> Parse(const ScriptLine& line, std::string& error) const;
  void Print(const std::string& text) {
    out << text << '\n';
    out.flush();  // log lines go to stderr as they happen; keep the two in step
  }
  void Frames(long long count) {
    for (long long i = 0; i < count; ++i) world.Frame(World::kHeadlessFrame);
  }
  GameObject& Obj(const ScriptWord& w) const { return objects.Object(w.text); }
  std::string Form(const GameObject& o) const { return objects.FormOf(o); }
  std::string Found(const Value& v) const;
  void Compare(const Value& found, const Expected& e) const;
  Value ToValue(const Expected& e) const;

  // Commands.
  std::string Load(const Command&);
  std::string Advance(const Command&);
  std::string FrameCount(const Command&);
  std::string Press(const Command&);
  std::string Call(const Command&);
  std::string Type(const Command&);
  std::string Tap(const Command&);
  std::string Touch(const Command&);
  std::string Untouch(const Command&);
  std::pair<Collider*, Collider*> Colliders(const Command&);
  std::string SetPref(const Command&);
  std::string SetTimescale(const Command&);
  std::string SetActive(const Command&);
  std::string SetValue(const Command&);
  std::string ExpectPref(const Command&);
  std::string ExpectNoPref(const Command&);
  std::string ExpectActive(const Command&);
  std::string ExpectInactive(const Command&);
  std::string ExpectText(const Command&);
  std::string ExpectPosition(const Command&);
  std::string ExpectValue(const Command&);
  std::string ExpectCount(const Command&);
  std::string ExpectTimescale(const Command&);
  std::string ExpectScene(const Command&);
  std::string ExpectTag(const Command&);
  std::string ExpectLog(const Command&);
  std::string ExpectNoLog(const Command&);
  std::string ExpectNoErrors(const Command&);
  std::string ExpectExists(const Command&);
  std::string ExpectNoObject(const Command&);
  std::string DumpPrefs(const Command&);
  std::string DumpTree(const Command&);
  std::string Echo(const Command&);
  std::string ClearLog(const Command&);
};

const std::vector<ScriptRunner::State::CommandForm>& ScriptRunner::State::Grammar() {
  using S = State;
  static const std::vector<CommandForm> forms = {
      {"load", "W", "load SCENE", &S::Load},
      {"advance", "P", "advance SECONDS", &S::Advance},
      {"frames", "I", "frames N", &S::FrameCount},
      {"press", "O", "press OBJECT", &S::Press},
      {"call", "T ?A", "call TARGET.operation [ARG]", &S::Call},
      {"type", "O S", "type OBJECT \"text\"", &S::Type},
      {"tap", "O", "tap OBJECT", &S::Tap},
      {"touch", "O O", "touch A B", &S::Touch},
      {"untouch", "O O", "untouch A B", &S::Untouch},
      {"set pref", "K V", "set pref KEY VALUE", &S::SetPref},
      {"set timescale", "P", "set timescale VALUE", &S::SetTimescale},
      {"set active", "O B", "set active OBJECT true|false", &S::SetActive},
      {"set value", "T E", "set value TARGET.field VALUE", &S::SetValue},
      {"expect pref", "K V", "expect pref KEY VALUE", &S::ExpectPref},
      {"expect no pref", "K", "expect no pref KEY", &S::ExpectNoPref},
      {"expect active", "O", "expect active OBJECT", &S::ExpectActive},
      {"expect inactive", "O", "expect inactive OBJECT", &S::ExpectInactive},
      {"expect text", "O S", "expect text OBJECT \"text\"", &S::ExpectText},
      {"expect position", "O N N N", "expect position OBJECT X Y Z", &S::ExpectPosition},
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
  };
  return forms;
}

std::optional<ScriptRunner::State::Command> ScriptRunner::State::Parse(const ScriptLine& line,
                                                                       std::string& error) const {
  const auto& words = line.words;
  const CommandForm* form = nullptr;
  std::size_t nameWords = 0;
  for (const CommandForm& s : Grammar()) {
    std::vector<std::string_view> parts;
    for (std::string_view n = s.name;;) {
      auto space = n.find(' ');
      parts.push_back(n.substr(0, space));
      if (space == std::string_view::npos) break;
      n.remove_prefix(space + 1);
    }
    if (parts.size() > words.size() || parts.size() <= nameWords) continue;
    bool match = true;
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
  cmd.args.assign(words.begin() + static_cast<long>(nameWords), words.end());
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
  std::size_t at = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    bool optional = kinds[k].front() == '?';
    char kind = kinds[k].back();
    if (at >= cmd.args.size()) {
      if (optional) break;
      return fail(std::string(form->name) + " needs more arguments");
    }
    if (kind == 'E') {
      std::size_t rest = cmd.args.size() - at;
      if (rest == 3) {
        for (std::size_t i = at; i < at + 3; ++i) {
          if (cmd.args[i].quoted || !ParseScriptNumber(cmd.args[i].text)) {
            return fail("a vector value is three numbers");
          }
        }
      } else if (rest != 1) {
        return fail("the value is one word, or three numbers for a vector");
      }
      at = cmd.args.size();
      continue;
    }
    std::string wrong = CheckArg(kind, cmd.args[at]);
    if (!wrong.empty()) return fail("the " + Ordinal(at) + " argument " + wrong);
    ++at;
  }
  if (at < cmd.args.size()) {
    return fail("too many arguments: " + (cmd.args[at].quoted ? Quote(cmd.args[at].text) : cmd.args[at].text));
  }
  return cmd;
}

int ScriptRunner::State::Run(std::string_view script, const std::string& label) {
  // Every line is checked before the first one runs.
  std::vector<Command> commands;
  int lineNumber = 0;
  for (std::size_t start = 0; start <= script.size();) {
    auto newline = script.find('\n', start);
    std::string_view text =
        script.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? script.size() + 1 : newline + 1;
    ++lineNumber;
    ScriptLine line;
    line.line = lineNumber;
    std::string error;
    auto words = SplitScriptLine(text, error, &line.source);
    if (words && words->empty()) continue;
    std::optional<Command> cmd;
    if (words) {
      line.words = std::move(*words);
      cmd = Parse(line, error);
    }
    if (!cmd) {
      std::string shown = line.source.empty() ? std::string(text) : line.source;
      Print(label + ":" + std::to_string(lineNumber) + ": syntax error: " + error + "\n    " + shown);
      return kScriptError;
    }
    commands.push_back(std::move(*cmd));
  }

  for (const Command& cmd : commands) {
    std::string result;
    output.clear();
    int status = kScriptPassed;
    std::string message;
    try {
      result = (this->*cmd.form->run)(cmd);
    } catch (const Stop& stop) {
      status = stop.status;
      message = stop.message;
    } catch (const ResolveError& e) {
      status = kScriptError;
      message = e.what();
    } catch (const std::exception& e) {
      status = kScriptError;
      message = std::string("fault: ") + e.what();
    }
    if (status != kScriptPassed) {
      if (!output.empty()) out << output;
      Print(label + ":" + std::to_string(cmd.line.line) + ": " + cmd.line.source + ": " + message);
      if (trace)
        Print(label + ": " + (status == kScriptFailed ? "failed" : "stopped") + " at line " +
              std::to_string(cmd.line.line));
      return status;
    }
    if (trace && cmd.form->traced) Print("  " + cmd.line.source + (result.empty() ? "" : "  -> " + result));
    if (!output.empty()) {
      out << output;
      out.flush();
    }
  }
  if (trace) {
    Print(label + ": passed, " + std::to_string(commands.size()) +
          (commands.size() == 1 ? " command, " : " commands, ") + Clock(world) + ", frame " +
          std::to_string(world.GetFrameCount()));
  }
  return kScriptPassed;
}

// --- Values -----------------------------------------------------------------------------------

std::string ScriptRunner::State::Found(const Value& v) const {
  if (v.IsNone()) return "none";
  if (auto* b = v.As<bool>()) return *b ? "true" : "false";
  if (auto* i = v.As<int64_t>()) return std::to_string(*i);
  if (auto* d = v.As<double>()) return Number(*d);
  if (auto* s = v.As<std::string>()) return Quote(*s);
  if (auto* x = v.As<Vec3>()) return Vector(*x);
  if (auto* o = v.As<ObjectValue>()) {
    GameObject* target = ResolveObject(o->target);
    if (!target) return "none";
    if (auto* c = dynamic_cast<Component*>(o->target)) return Form(*target) + " (" + c->GetType().name + ")";
    return Form(*target);
  }
  if (auto* t = v.As<TemplateValue>()) return t->prototype ? "template " + Quote(t->name) : "none";
  if (auto* list = v.As<ValueList>()) {
    std::string s = "[";
    for (std::size_t i = 0; i < list->size(); ++i) s += (i ? ", " : "") + Found((*list)[i]);
    return s + "]";
  }
  return FormatValue(v);
}

void ScriptRunner::State::Compare(const Value& found, const Expected& e) const {
  const std::string want = ExpectedText(e);
  if (found.As<ValueList>()) {
    CannotRun("the field is a list: name an entry (field[0]) or use expect count");
  }
  if (found.As<BindingValue>()) CannotRun("a button binding cannot be compared");
  bool same = false;
  switch (e.kind) {
    case Expected::Num:
      if (auto* i = found.As<int64_t>()) same = Near(static_cast<double>(*i), e.number);
      if (auto* d = found.As<double>()) same = Near(*d, e.number);
      break;
    case Expected::Text:
      if (auto* s = found.As<std::string>()) same = *s == e.text;
      if (auto* t = found.As<TemplateValue>()) same = t->prototype && t->name == e.text;
      break;
    case Expected::Bool:
      if (auto* b = found.As<bool>()) same = *b == e.flag;
      break;
    case Expected::None:
      if (found.IsNone()) same = true;
      if (auto* o = found.As<ObjectValue>()) same = ResolveObject(o->target) == nullptr;
      if (auto* t = found.As<TemplateValue>()) same = !t->prototype;
      break;
    case Expected::Vec:
      if (auto* x = found.As<Vec3>()) same = Near(x->x, e.vec.x) && Near(x->y, e.vec.y) && Near(x->z, e.vec.z);
      break;
    case Expected::Ref: {
      if (!found.IsNone() && !found.As<ObjectValue>()) {
        CannotRun(Quote(e.text) + " is not a number, a quoted text, true/false or none, and the field holds " +
                  Found(found) + ", not a reference");
      }
      GameObject& wanted = objects.Object(e.text);
      const auto* o = found.As<ObjectValue>();
      same = o && ResolveObject(o->target) == &wanted;
      if (!same) Mismatch(Form(wanted), Found(found));
      return;
    }
  }
  if (!same) Mismatch(want, Found(found));
}

Value ScriptRunner::State::ToValue(const Expected& e) const {
  switch (e.kind) {
    case Expected::Num:
      if (e.isInt) return Value(static_cast<int64_t>(e.number));
      return Value(e.number);
    case Expected::Text: return Value(e.text);
    case Expected::Bool: return Value(e.flag);
    case Expected::None: return Value();
    case Expected::Vec: return Value(e.vec);
    case Expected::Ref: return Value(ObjectValue{&objects.Object(e.text)});
  }
  return Value();
}

// --- Commands that drive the game -------------------------------------------------------------

std::string ScriptRunner::State::Load(const Command& c) {
  const std::string& wanted = c.args[0].text;
  bool isInt = false;
  auto index = ParseScriptNumber(wanted, &isInt);
  bool byIndex = index && isInt && !c.args[0].quoted;
  const std::string beforeName = world.GetSceneName();
  const int beforeIndex = world.GetSceneIndex();
  const std::size_t seen = lines.size();

  world.LoadScene(wanted);
  world.Frame(World::kHeadlessFrame);

  std::string loadError;
  const std::string mark = "scene \"" + wanted + "\"";
  for (std::size_t i = seen; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error && lines[i].text.find(mark) != std::string::npos) loadError = lines[i].text;
  }
  bool matches = byIndex ? world.GetSceneIndex() == static_cast<int>(*index) : world.GetSceneName() == wanted;
  bool changed = matches || world.GetSceneName() != beforeName || world.GetSceneIndex() != beforeIndex;
  if (!loadError.empty() || !changed) {
    CannotRun("the scene did not load (still " + Quote(world.GetSceneName()) + ")" +
              (loadError.empty() ? "" : ": " + loadError));
  }
  return "scene " + Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + "), " +
         Clock(world);
}

std::string ScriptRunner::State::Advance(const Command& c) {
  double seconds = *ParseScriptNumber(c.args[0].text);
  Frames(std::llround(seconds / World::kHeadlessFrame));
  return Clock(world);
}

std::string ScriptRunner::State::FrameCount(const Command& c) {
  Frames(static_cast<long long>(*ParseScriptNumber(c.args[0].text)));
  return Clock(world) + ", frame " + std::to_string(world.GetFrameCount());
}

std::string ScriptRunner::State::Press(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  Button* button = o.FindComponent<Button>();
  if (!button) CannotRun(Form(o) + " has no Button");
  if (!button->IsClickable()) {
    std::string why;
    if (!o.IsActiveInHierarchy()) {
      why = "it is inactive (" + InactiveReason(o, objects) + ")";
    } else if (!button->IsEnabled()) {
      why = "its Button is disabled";
    } else if (!button->interactable) {
      why = "its Button is not interactable";
    } else {
      why = "its Button is not active";
    }
    Refuse("a player could not press " + Form(o) + ": " + why);
  }
  std::size_t errors = errorsEver;
  bool ok = button->Click();
  std::size_t calls = button->onClick.size();
  std::string result = "clicked, " + std::to_string(calls) + (calls == 1 ? " call" : " calls");
  if (!ok || errorsEver != errors) result += " (an error was logged)";
  return result;
}

std::string ScriptRunner::State::Call(const Command& c) {
  auto [component, op] = objects.Operation(c.args[0].text);
  std::string name = component->GetType().name + "." + op->name;
  Value arg;
  if (c.args.size() > 1) {
    const ScriptWord& w = c.args[1];
    bool isInt = false;
    auto n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
    switch (op->arg) {
      case ArgKind::None: CannotRun(name + " takes no argument");
      case ArgKind::Int:
        if (!n || !isInt || !FitsInt32(*n)) CannotRun(name + " takes an int");
        arg = Value(static_cast<int64_t>(*n));
        break;
      case ArgKind::Float:
        if (!n) CannotRun(name + " takes a number");
        arg = Value(*n);
        break;
      case ArgKind::Text:
        if (!w.quoted) CannotRun(name + " takes a quoted text");
        arg = Value(w.text);
        break;
    }
  } else if (op->arg != ArgKind::None) {
    static const char* kinds[] = {"", "an int", "a number", "a quoted text"};
    CannotRun(name + " takes " + kinds[static_cast<int>(op->arg)]);
  }
  std::size_t errors = errorsEver;
  Component* target = component;
  const OperationInfo* operation = op;
  world.Guard(*component, op->name.c_str(), [&] { operation->call(*target, arg); });
  std::string result = "called " + name + (arg.IsNone() ? "" : "(" + Found(arg) + ")");
  if (errorsEver != errors) result += " (an error was logged)";
  return result;
}

std::string ScriptRunner::State::Type(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  InputField* field = o.FindComponent<InputField>();
  if (!field) CannotRun(Form(o) + " has no InputField");
  if (!field->IsActiveAndEnabled()) {
    Refuse("a player could not type into " + Form(o) + ": " +
           (o.IsActiveInHierarchy() ? std::string("its InputField is disabled")
                                    : "it is inactive (" + InactiveReason(o, objects) + ")"));
  }
  field->Type(c.args[1].text);
  return "text " + Quote(field->text);
}

std::string ScriptRunner::State::Tap(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (!o.FindComponent<Collider>()) CannotRun(Form(o) + " has no Collider");
  if (!world.Tap(o)) {
    Refuse("a player could not tap " + Form(o) + ": " +
           (o.IsActiveInHierarchy() ? std::string("its Collider is disabled")
                                    : "it is inactive (" + InactiveReason(o, objects) + ")"));
  }
  return "tapped";
}

std::pair<Collider*, Collider*> ScriptRunner::State::Colliders(const Command& c) {
  GameObject& a = Obj(c.args[0]);
  GameObject& b = Obj(c.args[1]);
  Collider* ca = a.FindComponent<Collider>();
  Collider* cb = b.FindComponent<Collider>();
  if (!ca) CannotRun(Form(a) + " has no Collider");
  if (!cb) CannotRun(Form(b) + " has no Collider");
  return {ca, cb};
}

std::string ScriptRunner::State::Touch(const Command& c) {
  auto [ca, cb] = Colliders(c);
  world.SetOverlap(*ca, *cb, true);
  // The contact rules would stay silent; say so rather than let the script wonder why.
  std::string note;
  if (!ca->isTrigger && !cb->isTrigger) {
    note = "neither collider is a trigger: no trigger callbacks will come";
  } else if (!ca->GetGameObject().FindComponentInParent<Rigidbody>(true) &&
             !cb->GetGameObject().FindComponentInParent<Rigidbody>(true)) {
    note = "neither side has a Rigidbody: no trigger callbacks will come";
  }
  if (!note.empty()) output += "warning: " + c.line.source + ": " + note + "\n";
  return "overlapping; the callbacks come with the next physics step";
}

std::string ScriptRunner::State::Untouch(const Command& c) {
  auto [ca, cb] = Colliders(c);
  world.SetOverlap(*ca, *cb, false);
  return "apart; the exit comes with the next physics step";
}

std::string ScriptRunner::State::SetPref(const Command& c) {
  const std::string& key = c.args[0].text;
  const ScriptWord& w = c.args[1];
  bool isInt = false;
  if (w.quoted) {
    world.Prefs().SetString(key, w.text);
  } else if (double n = *ParseScriptNumber(w.text, &isInt); isInt) {
    world.Prefs().SetInt(key, static_cast<int32_t>(n));
  } else {
    world.Prefs().SetFloat(key, static_cast<float>(n));
  }
  return key + " = " + FormatPrefValue(*world.Prefs().Find(key));
}

std::string ScriptRunner::State::SetTimescale(const Command& c) {
  world.SetTimeScale(static_cast<float>(*ParseScriptNumber(c.args[0].text)));
  return "timescale " + Number(world.GetTimeScale());
}

std::string ScriptRunner::State::SetActive(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  o.SetActive(c.args[1].text == "true");
  return Form(o) + (o.IsActiveInHierarchy() ? " active" : " inactive");
}

std::string ScriptRunner::State::SetValue(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Expected e = ReadExpected(c.args, 1);
  std::string error = f.Set(ToValue(e));
  if (!error.empty()) CannotRun(f.label + ": " + error);
  return f.label + (f.index ? "[" + std::to_string(*f.index) + "]" : "") + " = " + Found(f.Get());
}

// --- Expectations -----------------------------------------------------------------------------

std::string ScriptRunner::State::ExpectPref(const Command& c) {
  const std::string& key = c.args[0].text;
  const ScriptWord& w = c.args[1];
  PrefValue want;
  bool isInt = false;
  if (w.quoted) {
    want = w.text;
  } else if (double n = *ParseScriptNumber(w.text, &isInt); isInt) {
    want = static_cast<int32_t>(n);
  } else {
    want = static_cast<float>(n);
  }
  const PrefValue* have = world.Prefs().Find(key);
  if (!have) Mismatch(FormatPrefValue(want), "no value");
  bool same = have->index() == want.index();
  if (same) {
    if (auto* f = std::get_if<float>(have)) {
      same = Near(*f, std::get<float>(want));
    } else {
      same = *have == want;
    }
  }
  if (!same) {
    std::string found = FormatPrefValue(*have);
    if (have->index() != want.index()) found += " (" + PrefTypeName(*have) + ", not " + PrefTypeName(want) + ")";
    Mismatch(FormatPrefValue(want), found);
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectNoPref(const Command& c) {
  if (const PrefValue* have = world.Prefs().Find(c.args[0].text)) Mismatch("no value", FormatPrefValue(*have));
  return "ok";
}

std::string ScriptRunner::State::ExpectActive(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (!o.IsActiveInHierarchy()) Mismatch("active", "inactive (" + InactiveReason(o, objects) + ")");
  return "ok";
}

std::string ScriptRunner::State::ExpectInactive(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (o.IsActiveInHierarchy()) Mismatch("inactive", "active");
  return "ok";
}

std::string ScriptRunner::State::ExpectText(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  const std::string* shown = nullptr;
  if (auto* t = o.FindComponent<Text>()) {
    shown = &t->text;
  } else if (auto* in = o.FindComponent<InputField>()) {
    shown = &in->text;
  } else {
    CannotRun(Form(o) + " has no Text or InputField");
  }
  if (*shown != c.args[1].text) Mismatch(Quote(c.args[1].text), Quote(*shown));
  return "ok";
}

std::string ScriptRunner::State::ExpectPosition(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  Vec3 want(static_cast<float>(*ParseScriptNumber(c.args[1].text)),
            static_cast<float>(*ParseScriptNumber(c.args[2].text)),
            static_cast<float>(*ParseScriptNumber(c.args[3].text)));
  Vec3 have = o.GetTransform().GetPosition();
  if (!Near(have.x, want.x) || !Near(have.y, want.y) || !Near(have.z, want.z)) Mismatch(Vector(want), Vector(have));
  return "ok";
}

std::string ScriptRunner::State::ExpectValue(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Compare(f.Get(), ReadExpected(c.args, 1));
  return "ok";
}

std::string ScriptRunner::State::ExpectCount(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Value v = f.Get();
  auto* list = v.As<ValueList>();
  if (!list) CannotRun(f.label + " is not a list: it holds " + Found(v));
  auto want = static_cast<std::size_t>(*ParseScriptNumber(c.args[1].text));
  if (list->size() != want) Mismatch(std::to_string(want) + " entries", std::to_string(list->size()));
  return "ok";
}

std::string ScriptRunner::State::ExpectTimescale(const Command& c) {
  double want = *ParseScriptNumber(c.args[0].text);
  if (!Near(world.GetTimeScale(), want)) Mismatch(Number(want), Number(world.GetTimeScale()));
  return "ok";
}

std::string ScriptRunner::State::ExpectScene(const Command& c) {
  const ScriptWord& w = c.args[0];
  bool isInt = false;
  auto n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
  std::string found = Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + ")";
  if (n && isInt) {
    if (world.GetSceneIndex() != static_cast<int>(*n)) Mismatch("index " + w.text, found);
  } else if (world.GetSceneName() != w.text) {
    Mismatch(Quote(w.text), found);
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectTag(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (o.GetTag() != c.args[1].text) Mismatch(Quote(c.args[1].text), Quote(o.GetTag()));
  return "ok";
}

std::string ScriptRunner::State::ExpectLog(const Command& c) {
  for (const LogLine& l : lines) {
    if (l.text.find(c.args[0].text) != std::string::npos) return "ok";
  }
  Mismatch("a log line containing " + Quote(c.args[0].text),
           lines.empty() ? std::string("no log lines") : "none among " + std::to_string(lines.size()) + " log lines");
}

std::string ScriptRunner::State::ExpectNoLog(const Command& c) {
  for (const LogLine& l : lines) {
    if (l.text.find(c.args[0].text) != std::string::npos) {
      Mismatch("no log line containing " + Quote(c.args[0].text), Quote(l.text));
    }
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectNoErrors(const Command&) {
  std::vector<const LogLine*> errors;
  for (const LogLine& l : lines) {
    if (l.level == LogLevel::Error) errors.push_back(&l);
  }
  if (!errors.empty()) {
    Mismatch("no errors", std::to_string(errors.size()) + (errors.size() == 1 ? " error: " : " errors, the first: ") +
                              Quote(errors.front()->text));
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectExists(const Command& c) {
  try {
    return "found " + Form(Obj(c.args[0]));
  } catch (const ResolveError& e) {
    if (e.Fault() == ResolveFault::Ambiguous) return "found several";
    if (e.Fault() == ResolveFault::NotFound) Mismatch("an object", std::string("none (") + e.what() + ")");
    throw;
  }
}

std::string ScriptRunner::State::ExpectNoObject(const Command& c) {
  try {
    GameObject& o = Obj(c.args[0]);
    Mismatch("no object", Form(o));
  } catch (const ResolveError& e) {
    if (e.Fault() == ResolveFault::NotFound) return "ok";
    if (e.Fault() == ResolveFault::Ambiguous) Mismatch("no object", e.what());
    throw;
  }
}

// --- Output -----------------------------------------------------------------------------------

std::string ScriptRunner::State::DumpPrefs(const Command&) {
  const auto& entries = world.Prefs().Entries();
  output += "prefs (" + std::to_string(entries.size()) + (entries.size() == 1 ? " key):\n" : " keys):\n");
  for (const auto& [key, value] : entries) output += "  " + key + " = " + FormatPrefValue(value) + "\n";
  return "";
}

std::string ScriptRunner::State::DumpTree(const Command& c) {
  std::vector<GameObject*> tops;
  if (c.args.empty()) {
    tops = world.Roots();
    output += "scene " + Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + "), " +
              Clock(world) + ", frame " + std::to_string(world.GetFrameCount()) + ":\n";
  } else {
    tops.push_back(&Obj(c.args[0]));
  }
  auto line = [this](const GameObject& o, int depth, auto& self) -> void {
    std::string text(static_cast<std::size_t>(depth) * 2, ' ');
    text += o.GetName().empty() ? "\"\"" : o.GetName();
    if (!o.IsActiveSelf()) {
      text += "  inactive";
    } else if (!o.IsActiveInHierarchy()) {
      text += "  inactive (parent)";
    }
    if (o.GetTag() != "Untagged") text += "  tag " + Quote(o.GetTag());
    text += "  at " + Vector(o.GetTransform().GetPosition());
    if (!o.Components().empty()) {
      text += "  [";
      for (std::size_t i = 0; i < o.Components().size(); ++i) {
        const Component& comp = *o.Components()[i];
        text += (i ? ", " : "") + comp.GetType().name + (comp.IsEnabled() ? "" : " (disabled)");
      }
      text += "]";
    }
    output += text + "\n";
    for (const auto& child : o.Children()) self(*child, depth + 1, self);
  };
  for (GameObject* top : tops) line(*top, 0, line);
  return "";
}

std::string ScriptRunner::State::Echo(const Command& c) {
  output += c.args[0].text + "\n";
  return "";
}

std::string ScriptRunner::State::ClearLog(const Command&) {
  lines.clear();
  return "log cleared";
}

// --- Public face ------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(World& world, std::ostream& out) : state_(std::make_unique<State>(world, out)) {}
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetTrace(bool trace) { state_->trace = trace; }

int ScriptRunner::RunText(std::string_view script, const std::string& label) { return state_->Run(script, label); }

int ScriptRunner::RunFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    state_->Print(path + ": cannot read the script (missing or not readable)");
    return kScriptError;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    state_->Print(path + ": cannot read the script");
    return kScriptError;
  }
  return RunText(text.str(), path);
}

}  // namespace engine
