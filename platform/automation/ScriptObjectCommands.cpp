// Objects and the values of their fields: set active, set value and the expectations about them.

#include <cmath>

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace engine {

// Meant for an object that is inactive in the hierarchy. Its own flag is tested first, then its
// ancestors from the nearest up, so with both a parent and a grandparent off the parent is named.
// If all those flags are on, being outside the scene is the remaining answer.
std::string InactiveReason(const GameObject& o, const ScriptObjects& objects) {
  if (!o.IsActiveSelf()) return "its own flag is off";
  for (const GameObject* p = o.GetParent(); p; p = p->GetParent()) {
    if (!p->IsActiveSelf()) return "its parent " + objects.FormOf(*p) + " is off";
  }
  return "it is not in the scene";
}

std::string ScriptRunner::State::SetActive(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  o.SetActive(c.args[1].text == "true");
  // Reports the effective state: turning on a child of an inactive parent answers inactive, though
  // its own flag was set.
  return Form(o) + (o.IsActiveInHierarchy() ? " active" : " inactive");
}

std::string ScriptRunner::State::SetValue(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Expected e = ReadExpected(c.args, 1);
  // What the field holds now says how to read a bare word, and guards whole-number fields
  // against numbers no whole number can hold.
  const Value now = f.Get();
  const bool holdsText = now.As<std::string>() || now.As<AssetValue>();
  // Checked before the field is set, so a refused number leaves it untouched.
  if (now.As<int64_t>() && e.kind == Expected::Num && !FitsInt64(e.number)) {
    CannotRun(f.Shown() + ": " + ExpectedText(e) + " does not fit a whole number");
  }
  std::string error = f.Set(ToValue(e, holdsText));
  if (!error.empty()) CannotRun(f.label + ": " + error);
  // Read back from the field, so the result shows what it now holds rather than what was asked.
  return f.Shown() + " = " + Found(f.Get());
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
  // A Text wins over an InputField when the object has both.
  if (auto* t = o.FindComponent<Text>()) {
    shown = &t->text;
  } else if (auto* in = o.FindComponent<InputField>()) {
    shown = &in->text;
  } else {
    CannotRun(Form(o) + " has no Text or InputField");
  }
  const std::string& want = c.args[1].text;
  if (*shown != want) {
    std::string found = Quote(*shown);
    // Two long texts cut alike would read the same: say where they part.
    if (found == Quote(want) || want.size() > kCitedBytes || shown->size() > kCitedBytes) {
      // Counting starts at 0: abc and abd part at byte 2, and if one text is the start of the
      // other, they part at the shorter one's length.
      std::size_t at = 0;
      while (at < want.size() && at < shown->size() && want[at] == (*shown)[at]) ++at;
      found += " (they differ from byte " + std::to_string(at) + ")";
    }
    Mismatch(Quote(want), found);
  }
  return "ok";
}

std::string ScriptRunner::State::ExpectPosition(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  Vec3 want(static_cast<float>(*ParseScriptNumber(c.args[1].text)),
            static_cast<float>(*ParseScriptNumber(c.args[2].text)),
            static_cast<float>(*ParseScriptNumber(c.args[3].text)));
  Vec3 have = o.GetTransform().GetPosition();
  // Each axis is compared on its own, unlike ExpectNear, which measures the straight-line
  // distance.
  if (!Near(have.x, want.x) || !Near(have.y, want.y) || !Near(have.z, want.z)) Mismatch(Vector(want), Vector(have));
  return "ok";
}

std::string ScriptRunner::State::ExpectNear(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  const Vec3 want(static_cast<float>(*ParseScriptNumber(c.args[1].text)),
                  static_cast<float>(*ParseScriptNumber(c.args[2].text)),
                  static_cast<float>(*ParseScriptNumber(c.args[3].text)));
  const double within = *ParseScriptNumber(c.args[4].text);
  if (within < 0) CannotRun("a distance is 0 or more");
  const Vec3 have = o.GetTransform().GetPosition();
  const double dx = have.x - want.x, dy = have.y - want.y, dz = have.z - want.z;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // kTolerance leaves room for rounding at the edge: from 0 0 0 to 3 4 0 the distance is 5, which
  // passes when within is 5.
  if (distance > within + kTolerance) {
    Mismatch("within " + Number(within) + " of " + Vector(want), Vector(have) + ", " + Number(distance) + " away");
  }
  return "ok, " + Number(distance) + " away";
}

std::string ScriptRunner::State::ExpectValue(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Compare(f.Get(), ReadExpected(c.args, 1));
  return "ok";
}

std::string ScriptRunner::State::ExpectCount(const Command& c) {
  ScriptField f = objects.Field(c.args[0].text);
  Value v = f.Get();
  // list points into v, so v has to stay alive for as long as list is used.
  auto* list = v.As<ValueList>();
  if (!list) CannotRun(f.label + " is not a list: it holds " + Found(v));
  auto want = static_cast<std::size_t>(*ParseScriptNumber(c.args[1].text));
  if (list->size() != want) Mismatch(std::to_string(want) + " entries", std::to_string(list->size()));
  return "ok";
}

std::string ScriptRunner::State::ExpectTag(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (o.GetTag() != c.args[1].text) Mismatch(Quote(c.args[1].text), Quote(o.GetTag()));
  return "ok";
}

std::string ScriptRunner::State::ExpectExists(const Command& c) {
  // Obj reports a failed lookup by throwing. Several matches still prove that something exists, so
  // Ambiguous passes; faults other than these two are passed on to the caller.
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
    // Here several matches are a failure, the reverse of ExpectExists, and the resolver's own text
    // says what was found.
    if (e.Fault() == ResolveFault::Ambiguous) Mismatch("no object", e.what());
    throw;
  }
}

}  // namespace engine
