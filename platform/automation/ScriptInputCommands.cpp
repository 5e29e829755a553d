// What a player does: press, call, type, tap, touch and untouch, sticks and held buttons.

#include "platform/automation/ScriptSession.h"
#include "platform/automation/ScriptText.h"
#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"

namespace engine {

// CannotRun is for a command that makes no sense, such as one on an object without a Button, and
// Refuse for one a player could not carry out now. CannotRun must not return: button is used right
// after the null check. The reasons are tested from the outside in, so an inactive object is named
// before a disabled Button.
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
  // errorsEver is compared before and after, so errors logged during the click show in the result
  // even when Click returns true.
  std::size_t errors = errorsEver;
  bool ok = button->Click();
  std::size_t calls = button->onClick.size();
  std::string result = "clicked, " + std::to_string(calls) + (calls == 1 ? " call" : " calls");
  if (!ok || errorsEver != errors) result += " (an error was logged)";
  return result;
}

// Resolves component and operation from one word, turns the optional second word into the kind of
// value the operation takes, then runs it. A wrong kind or a missing argument ends the command
// before anything is called.
std::string ScriptRunner::State::Call(const Command& c) {
  auto [component, op] = objects.Operation(c.args[0].text);
  std::string name = component->GetType().name + "." + op->name;
  Value arg;
  if (c.args.size() > 1) {
    const ScriptWord& w = c.args[1];
    bool isInt = false;
    // A quoted word is never read as a number: a bare 5 suits an int operation, "5" only a text
    // one. An int operation also refuses 2.5 and anything outside 32 bits.
    auto n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
    switch (op->arg) {
      case ArgKind::None: CannotRun(name + " takes no argument");
      case ArgKind::Int:
        if (!n || !isInt || !FitsInt32(*n)) CannotRun(name + " takes an int");
        arg = Value(static_cast<int64_t>(*n));
        break;
      case ArgKind::Float:
        if (!n || !FitsFloat(*n)) CannotRun(name + " takes a number (within the range of a float)");
        arg = Value(*n);
        break;
      case ArgKind::Text:
        if (!w.quoted) CannotRun(name + " takes a quoted text");
        arg = Value(w.text);
        break;
    }
  } else if (op->arg != ArgKind::None) {
    // The order must follow the values of ArgKind, which index it.
    static const char* kinds[] = {"", "an int", "a number", "a quoted text"};
    CannotRun(name + " takes " + kinds[static_cast<int>(op->arg)]);
  }
  std::size_t errors = errorsEver;
  // Plain copies, because a lambda in C++17 cannot capture the structured bindings component and
  // op.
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
  // The result quotes the field's text as it stands afterwards, not the typed words, so it shows
  // what the field made of them.
  field->Type(c.args[1].text);
  return "text " + Quote(field->text);
}

std::string ScriptRunner::State::Tap(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  if (!o.FindComponent<Collider>()) CannotRun(Form(o) + " has no Collider");
  // Tap itself decides; only after a refusal is the reason worked out here, and an active object
  // leaves the Collider as the one to blame.
  if (!world.Tap(o)) {
    Refuse("a player could not tap " + Form(o) + ": " +
           (o.IsActiveInHierarchy() ? std::string("its Collider is disabled")
                                    : "it is inactive (" + InactiveReason(o, objects) + ")"));
  }
  return "tapped";
}

// Both objects are resolved before either Collider is checked, so an unknown object is reported
// ahead of a missing Collider.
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
  // The overlap is set even when the warning below applies, and the command still succeeds: the
  // warning goes to output, not through CannotRun.
  world.SetOverlap(*ca, *cb, true);
  // The contact rules would stay silent; say so rather than let the script wonder why.
  std::string note;
  // One trigger on either side and one Rigidbody, on a collider's object or above it, are enough
  // to avoid the warning.
  if (!ca->isTrigger && !cb->isTrigger) {
    note = "neither collider is a trigger: no trigger callbacks will come";
  } else if (!ca->GetGameObject().FindComponentInParent<Rigidbody>(true) &&
             !cb->GetGameObject().FindComponentInParent<Rigidbody>(true)) {
    note = "neither side has a Rigidbody: no trigger callbacks will come";
  }
  if (!note.empty()) output += "warning: " + Shorten(c.line.source) + ": " + note + "\n";
  return "overlapping; the callbacks come with the next physics step";
}

std::string ScriptRunner::State::Untouch(const Command& c) {
  auto [ca, cb] = Colliders(c);
  world.SetOverlap(*ca, *cb, false);
  return "apart; the exit comes with the next physics step";
}

namespace {

// The word must already be known to be a number, as the parsed value is taken without a test.
float Arg(const ScriptWord& w) { return static_cast<float>(*ParseScriptNumber(w.text)); }

}  // namespace

std::string ScriptRunner::State::Stick(const Command& c) {
  const Vec2 want{Arg(c.args[1]), Arg(c.args[2])};
  // Both ends are allowed: 1 and -1 pass, while 1.01 is refused rather than clamped.
  if (want.x < -1 || want.x > 1 || want.y < -1 || want.y > 1) CannotRun("a stick reads -1 to 1 on each axis");
  if (!world.GetServices().GetInput().SetAxis(c.args[0].text, want))
    CannotRun("this input cannot be driven by a script");
  return c.args[0].text + " at " + Number(want.x) + " " + Number(want.y) + " until changed";
}

std::string ScriptRunner::State::Hold(const Command& c) {
  if (!world.GetServices().GetInput().PressButton(c.args[0].text)) CannotRun("this input cannot be driven by a script");
  return "held from the next frame";
}

std::string ScriptRunner::State::Release(const Command& c) {
  if (!world.GetServices().GetInput().ReleaseButton(c.args[0].text))
    CannotRun("this input cannot be driven by a script");
  return "released from the next frame";
}

std::string ScriptRunner::State::Pointer(const Command& c) {
  const std::string& state = c.args[2].text;
  // Bare words only: a quoted "down" is refused like any other word, before the pointer is
  // touched.
  if (c.args[2].quoted || (state != "down" && state != "up")) CannotRun("the pointer is down or up");
  const Vec2 at{Arg(c.args[0]), Arg(c.args[1])};
  if (!world.GetServices().GetInput().SetPointer(at, state == "down"))
    CannotRun("this input cannot be driven by a script");
  return "pointer " + state + " at " + Number(at.x) + " " + Number(at.y) + " from the next frame";
}

// Keys and clicks go through the window's own devices, as a player's would: the key bindings,
// the widgets under the pointer, and a recording see them like any others.
void ScriptRunner::State::Send(const DeviceInput& input) {
  if (!sendDevice)
    CannotRun("keys and clicks need a window: run without --headless (SDL_VIDEODRIVER=offscreen draws unseen)");
  // An empty string means the input was accepted; a refusal ends the calling command here, before
  // its result is built.
  const std::string error = sendDevice(input);
  if (!error.empty()) CannotRun(error);
}

std::string ScriptRunner::State::KeyDown(const Command& c) {
  Send({DeviceInput::Kind::KeyDown, c.args[0].text, nullptr});
  return c.args[0].text + " down with the next frame";
}

std::string ScriptRunner::State::KeyUp(const Command& c) {
  Send({DeviceInput::Kind::KeyUp, c.args[0].text, nullptr});
  return c.args[0].text + " up with the next frame";
}

std::string ScriptRunner::State::Key(const Command& c) {
  Send({DeviceInput::Kind::KeyDown, c.args[0].text, nullptr});
  // Sent only if the press was accepted, since Send leaves through CannotRun otherwise; the order
  // makes it a full stroke.
  Send({DeviceInput::Kind::KeyUp, c.args[0].text, nullptr});
  return c.args[0].text + " pressed and let go with the next frame";
}

std::string ScriptRunner::State::Click(const Command& c) {
  GameObject& o = Obj(c.args[0]);
  Send({DeviceInput::Kind::Click, "", &o});
  return "a click on " + Form(o) + " with the next frame";
}

}  // namespace engine
