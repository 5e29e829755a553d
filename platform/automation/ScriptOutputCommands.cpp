// Dumps and the log: dump tree, echo, clear log and the expectations about the log.

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"

namespace engine {

std::string ScriptRunner::State::ExpectLog(const Command& c) {
  // Any line that contains the fragment will do; the search is case-sensitive and stops at the
  // first hit.
  for (const LogLine& l : lines) {
    if (l.text.find(c.args[0].text) != std::string::npos) return "ok";
  }
  // Mismatch must not return: the function ends after it without a value.
  Mismatch("a log line containing " + Quote(c.args[0].text),
           lines.empty() ? std::string("no log lines") : "none among " + std::to_string(lines.size()) + " log lines");
}

std::string ScriptRunner::State::ExpectNoLog(const Command& c) {
  for (const LogLine& l : lines) {
    if (l.text.find(c.args[0].text) != std::string::npos) {
      // The first offending line is quoted in full, to show what the fragment matched.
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

std::string ScriptRunner::State::DumpTree(const Command& c) {
  std::vector<GameObject*> tops;
  if (c.args.empty()) {
    tops = world.Roots();
    output += "scene " + Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + "), " +
              Clock(world) + ", frame " + std::to_string(world.GetFrameCount()) + ":\n";
  } else {
    tops.push_back(&Obj(c.args[0]));
  }
  // A lambda cannot name itself, so it receives itself as `self`. The explicit void return type is
  // needed because the recursive call comes before a type could be deduced.
  auto line = [this](const GameObject& o, int depth, auto& self) -> void {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::string text = indent + (o.GetName().empty() ? "\"\"" : Shorten(o.GetName()));
    // Tells an object that is switched off itself from one that is only off through a parent.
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
    // Written before the recursion, so a parent comes before its children; at depth 2 the line
    // starts with four spaces.
    output += text + "\n";
    // Each field on a line of its own, marked so it never reads as a child.
    for (const auto& comp : o.Components()) {
      for (const FieldInfo& f : comp->GetType().fields) {
        output += indent + "  - " + comp->GetType().name + "." + f.name + " = " + Found(f.get(*comp)) + "\n";
      }
    }
    for (const auto& child : o.Children()) self(*child, depth + 1, self);
  };
  // A dump of one object starts at depth 0 too, so its indentation does not show how deep it sits
  // in the scene.
  for (GameObject* top : tops) line(*top, 0, line);
  return "";
}

std::string ScriptRunner::State::Echo(const Command& c) {
  output += c.args[0].text + "\n";
  return "";
}

std::string ScriptRunner::State::ClearLog(const Command&) {
  // The log expectations read these same lines, so after this they no longer see anything logged
  // earlier.
  lines.clear();
  return "log cleared";
}

std::string ScriptRunner::State::Screenshot(const Command& c) {
  // CannotRun must not return either, or the next statement would call takeScreenshot while it is
  // unset.
  if (!takeScreenshot)
    CannotRun("screenshot needs a window: run without --headless (SDL_VIDEODRIVER=offscreen draws unseen)");
  const std::string error = takeScreenshot(c.args[0].text);
  if (!error.empty()) CannotRun(error);
  return "wrote " + c.args[0].text;
}

}  // namespace engine
