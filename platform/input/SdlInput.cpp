/*
 * Turns SDL events and script calls into axes, held buttons, pointer state and button clicks for
 * the game. HandleEvent sorts each event into a key name, a touch, a stick value or a pointer
 * move; keysDown_ keeps the pressed names and bindings_ says what they do. Sources are stored
 * apart and merged in one place, UpdateAxis for axes and Holder for buttons, which pass a change
 * on to state_ and the recorder. Stick, mouse-look and touch pushes wait for BeforeFrame, so it
 * has to run after the events and before the frame.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/automation/ScriptRecorder.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"

namespace engine {

namespace {

// Tested on each stick axis alone, without rescaling: raw 6553 reads 0, while raw 6554 reads about
// 0.2.
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDown = 0.5f;
// Mouse pixels per frame that push the look stick all the way.
constexpr float kMouseFullLook = 20.0f;
// These two axes also take the pad sticks, and the look axis the mouse; any other axis is fed by
// bindings, scripts and touch.
constexpr const char* kMoveAxis = "JoyStick1";
constexpr const char* kLookAxis = "JoyStick2";
constexpr const char* kScriptHolder = "script";

// NaN is caught first because std::clamp would hand it back, and a stored NaN never equals itself,
// so UpdateAxis would see a change on every call.
float Clamp1(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// SDL's range is lopsided: -32768 / 32767 falls just below -1, which the max cuts off.
float PadValue(Sint16 raw) {
  const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

// A scancode stands for a place on the keyboard, so a binding stays on the same physical key under
// another layout. Empty means SDL has no name for it.
std::string ScancodeKey(SDL_Scancode code) {
  const char* name = SDL_GetScancodeName(code);
  return name ? std::string(name) : std::string();
}

// The "pad:" prefix keeps pad buttons apart from keyboard keys in keysDown_ and lets the removal
// of a controller find them.
std::string PadKey(Uint8 button) {
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  return name ? "pad:" + std::string(name) : std::string();
}

// A widget a player can see: on, and its picture (if it has one) shown.
bool Shown(const Component& widget) {
  if (!widget.IsActiveAndEnabled()) return false;
  const Image* image = widget.GetGameObject().FindComponent<Image>();
  return !image || image->IsEnabled();
}

// What a tap could reach: a shown, clickable button with something to call.
bool Tappable(const Button& button) { return button.IsClickable() && Shown(button) && !button.onClick.empty(); }

}  // namespace

SdlInput::SdlInput(World& world, KeyBindings bindings) : world_(world), bindings_(std::move(bindings)), state_(world) {
  // Controllers plugged in before this arrive as "added" events, which open them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    // Failure is not fatal; padsStarted_ stays false so that the destructor does not quit a
    // subsystem that never started.
    Log::Warning(std::string("game controllers are not available: ") + SDL_GetError() + "; keys, mouse and touch work");
    padsStarted_ = false;
  } else {
    padsStarted_ = true;
  }
}

SdlInput::~SdlInput() {
  // Controllers are closed while their subsystem is still running.
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      // Listening comes before the bindings, so the key being chosen does not also act in the
      // game. Repeats are left out: a key held since earlier is not an answer.
      if (listener_ && !e.key.repeat) {
        const std::string key = ScancodeKey(e.key.keysym.scancode);
        // A key without a name could not be bound, so it is swallowed and the listening goes on.
        if (key.empty()) return true;
        Heard(e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? "" : key);
        return true;
      }
      // A repeat changes nothing, but for a bound key it is still claimed, so the caller does not
      // act on it.
      if (e.key.repeat) return !bindings_.ActionsOf(ScancodeKey(e.key.keysym.scancode)).empty();
      const std::string key = ScancodeKey(e.key.keysym.scancode);
      if (key.empty() || bindings_.ActionsOf(key).empty()) return false;
      KeyDown(key);
      return true;
    }
    case SDL_KEYUP: {
      const std::string key = ScancodeKey(e.key.keysym.scancode);
      // The release is claimed only if the press was noted; a key that the listener took or
      // ReleaseAll let go is not in the set.
      if (!keysDown_.count(key)) return false;
      KeyUp(key);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device `which` is a device index, while the removal event carries the
      // instance id, so the map is keyed by the latter.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      // SDL counts opens of one controller, so a second open would need a second close.
      if (controllers_.count(id)) return true;
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_[id] = pad;
        Log::Info(std::string("game controller connected: ") +
                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
      }
      // What the pad held lets go, so nothing stays pushed by a pad that is gone.
      std::vector<std::string> padKeys;
      // Names are gathered first because KeyUp erases from keysDown_, which would break this
      // loop's iterator.
      for (const std::string& k : keysDown_) {
        if (k.rfind("pad:", 0) == 0) padKeys.push_back(k);
      }
      for (const std::string& k : padKeys) KeyUp(k);
      // The centred sticks reach the game at the next BeforeFrame.
      padSticks_[0] = padSticks_[1] = Vec2{};
      padTriggers_[0] = padTriggers_[1] = false;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const std::string key = PadKey(e.cbutton.button);
      if (listener_) {
        if (!key.empty()) Heard(key);
        return true;
      }
      if (!key.empty()) KeyDown(key);
      return true;
    }
    case SDL_CONTROLLERBUTTONUP: {
      const std::string key = PadKey(e.cbutton.button);
      if (!key.empty()) KeyUp(key);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: PadAxis(e.caxis.axis, static_cast<float>(e.caxis.value)); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events say it
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        mouseLook_ = down;
        // Movement not yet read is dropped, so the look stops with the button.
        if (!down) mouseMotion_ = Vec2{};
        return true;
      }
      if (e.button.button == SDL_BUTTON_LEFT) {
        PointerAt({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, down);
        // A press is claimed only when it lands on an on-screen joystick or held button.
        if (down) return TouchDown("mouse", pointer_);
        TouchUp("mouse");
      }
      return false;  // the screen's buttons want it too
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Passing the current down state makes no edge, so the move waits for BeforeFrame.
      PointerAt({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, pointerDown_);
      if (pointerDown_) TouchMove("mouse", pointer_);
      if (mouseLook_) {
        // Several motion events can arrive in one frame, so their steps are summed.
        mouseMotion_.x += static_cast<float>(e.motion.xrel);
        mouseMotion_.y += static_cast<float>(e.motion.yrel);
        return true;
      }
      return false;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window: (0.5, 0.5) in 1280 by 720 is (640, 360).
      // Fingers share the one pointer, but their touches are kept apart by id.
      PointerAt({e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y}, e.type != SDL_FINGERUP);
      const std::string id = "finger:" + std::to_string(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) return TouchDown(id, pointer_);
      if (e.type == SDL_FINGERMOTION) TouchMove(id, pointer_);
      if (e.type == SDL_FINGERUP) TouchUp(id);
      return false;
    }
    case SDL_WINDOWEVENT:
      // A release made while another window has the focus may not arrive here, and its key would
      // stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return false;
    default: return false;
  }
}

// Sticks are only stored here and merged by BeforeFrame; triggers are turned into keys and act at
// once.
void SdlInput::PadAxis(int axis, float raw) {
  const float v = PadValue(static_cast<Sint16>(raw));
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: padSticks_[0].x = v; break;
    case SDL_CONTROLLER_AXIS_LEFTY: padSticks_[0].y = -v; break;  // SDL's y points down
    case SDL_CONTROLLER_AXIS_RIGHTX: padSticks_[1].x = v; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: padSticks_[1].y = -v; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
      const int side = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
      // Half of 32767 is 16383.5, so raw 16384 counts as down and 16383 as up.
      const bool down = raw / 32767.0f >= kTriggerDown;
      // A trigger reports many values on its way; only crossing the threshold is a press or
      // release.
      if (down == padTriggers_[side]) break;
      padTriggers_[side] = down;
      const std::string key = side == 0 ? "pad:lefttrigger" : "pad:righttrigger";
      if (down) {
        KeyDown(key);
      } else {
        KeyUp(key);
      }
      break;
    }
    default: break;
  }
}

// An edge is applied at once because a press and release within one frame would leave pointerDown_
// as it was by the time BeforeFrame looks.
void SdlInput::PointerAt(Vec2 point, bool down) {
  pointer_ = point;
  const bool edge = down != pointerDown_;
  pointerDown_ = down;
  if (edge) ApplyPointer();
}

void SdlInput::ApplyPointer() {
  if (pointer_.x == appliedPointer_.x && pointer_.y == appliedPointer_.y && pointerDown_ == appliedDown_) return;
  appliedPointer_ = pointer_;
  appliedDown_ = pointerDown_;
  state_.SetPointer(pointer_, pointerDown_);
  if (recorder_) recorder_->Pointer(pointer_, pointerDown_);
}

// Unlike PointerAt, a script's plain move is applied without waiting for the frame.
bool SdlInput::SetPointer(Vec2 position, bool down) {
  pointer_ = position;
  pointerDown_ = down;
  ApplyPointer();
  return true;
}

void SdlInput::BeforeFrame() {
  ApplyPointer();
  // Ten pixels to the right in a frame give 10 / 20 = 0.5, and 20 or more give 1. Y is negated
  // because the screen's y points down.
  mouseLookAxis_ = {Clamp1(mouseMotion_.x / kMouseFullLook), Clamp1(-mouseMotion_.y / kMouseFullLook)};
  // Cleared each frame, so a mouse that stops moving reads zero in the next one.
  mouseMotion_ = Vec2{};
  UpdateAxis(kMoveAxis);
  UpdateAxis(kLookAxis);
  // TouchMove only stores its push; here it reaches the axis, whatever name the joystick gave it.
  for (const auto& [axis, push] : touchAxes_) UpdateAxis(axis);
}

bool SdlInput::TouchDown(const std::string& id, Vec2 point) {
  // A press under an id still in use ends the old touch first, or its button would keep a holder
  // that nothing removes.
  TouchUp(id);
  GameObject* hit = WidgetAt(world_, windowSize_, point);
  if (!hit) return false;
  ScreenRect rect;
  // The topmost widget may be just a part of the control, so the search goes up through the
  // parents.
  Joystick* stick = hit->FindComponentInParent<Joystick>();
  if (stick && Shown(*stick) && FindScreenRect(world_, windowSize_, stick->GetGameObject(), rect)) {
    Touch t;
    t.axis = stick->axis;
    t.center = rect.Center();
    // Half the shorter side: 200 by 160 gives 80. The floor of 1 keeps TouchMove from dividing by
    // zero.
    t.radius = std::max(1.0f, std::min(rect.width, rect.height) * 0.5f);
    touches_[id] = t;
    // The press itself already pushes the stick if it lands off centre.
    TouchMove(id, point);
    return true;
  }
  if (HoldButton* hold = hit->FindComponentInParent<HoldButton>(); hold && Shown(*hold)) {
    Touch t;
    t.button = hold->button;
    touches_[id] = t;
    // The touch id is the source, so a key and a finger can hold the same button independently.
    Holder(t.button, id, true);
    return true;
  }
  return false;
}

void SdlInput::TouchMove(const std::string& id, Vec2 point) {
  auto it = touches_.find(id);
  // A touch on a held button has no axis, so sliding off it does not let go.
  if (it == touches_.end() || it->second.axis.empty()) return;
  // With centre (100, 100) and radius 50, a touch at (125, 75) gives (0.5, 0.5). Each component is
  // clamped alone, so a corner can read (1, 1).
  const Touch& t = it->second;
  // Screen y points down; a joystick pushed up reads +y.
  touchAxes_[t.axis] = {Clamp1((point.x - t.center.x) / t.radius), Clamp1((t.center.y - point.y) / t.radius)};
}

void SdlInput::TouchUp(const std::string& id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Copied because the erase destroys the entry, and its names are needed afterwards.
  const Touch t = it->second;
  touches_.erase(it);
  if (!t.button.empty()) Holder(t.button, id, false);
  if (!t.axis.empty()) {
    touchAxes_[t.axis] = Vec2{};
    UpdateAxis(t.axis);
  }
}

void SdlInput::SetBindings(KeyBindings bindings) {
  // Must come before the swap: KeyUp looks up what to let go in bindings_, and the new ones may
  // not name the same buttons.
  ReleaseAll();
  bindings_ = std::move(bindings);
}

void SdlInput::Heard(const std::string& key) {
  // Taken out first: the listener may listen again or change the bindings.
  auto heard = std::move(listener_);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly for
  // IsListening.
  listener_ = nullptr;
  heard(key);
}

// Covers keys, pad buttons and touches, working from copies because KeyUp and TouchUp erase from
// the containers. Script holds and script axes stay.
void SdlInput::ReleaseAll() {
  const std::vector<std::string> down(keysDown_.begin(), keysDown_.end());
  for (const std::string& k : down) KeyUp(k);
  std::vector<std::string> touching;
  for (const auto& [id, touch] : touches_) touching.push_back(id);
  for (const std::string& id : touching) TouchUp(id);
  mouseLook_ = false;
  mouseMotion_ = Vec2{};
}

std::vector<std::string> SdlInput::TakeWindowCommands() {
  std::vector<std::string> out;
  out.swap(windowCommands_);
  return out;
}

void SdlInput::SetRecorder(ScriptRecorder* recorder) {
  recorder_ = recorder;
  if (!recorder_) return;
  for (const auto& [axis, value] : applied_) recorder_->Stick(axis, value);
  // A pointer that is up at (0, 0) matches the starting values, so it need not be written.
  if (appliedDown_ || appliedPointer_.x != 0 || appliedPointer_.y != 0)
    recorder_->Pointer(appliedPointer_, appliedDown_);
  for (const auto& [button, sources] : holders_) {
    // Holder leaves an empty set behind after the last release, so an entry alone does not mean
    // held.
    if (!sources.empty()) recorder_->Hold(button);
  }
}

void SdlInput::KeyDown(const std::string& key) {
  // The key goes in before its actions run, since UpdateAxis reads keysDown_; a key already down
  // does nothing more.
  if (!keysDown_.insert(key).second) return;
  for (const InputAction* action : bindings_.ActionsOf(key)) {
    switch (action->kind) {
      case InputActionKind::Axis: UpdateAxis(action->axis); break;
      case InputActionKind::Hold: Holder(action->button, key, true); break;
      case InputActionKind::Click: ClickFirstVisible(action->targets); break;
      case InputActionKind::Window: windowCommands_.push_back(action->name); break;
    }
  }
}

void SdlInput::KeyUp(const std::string& key) {
  // Erased first, so that UpdateAxis no longer counts it. Clicks and window commands act on the
  // press and have nothing to undo.
  if (!keysDown_.erase(key)) return;
  for (const InputAction* action : bindings_.ActionsOf(key)) {
    if (action->kind == InputActionKind::Axis) UpdateAxis(action->axis);
    if (action->kind == InputActionKind::Hold) Holder(action->button, key, false);
  }
}

// A button is down while its set of sources is not empty. If a key and then a finger hold it, the
// set grows 1, 2 and shrinks 1, 0: the press is sent at the first step and the release at the
// last. Letting go of a source that was not holding changes nothing.
void SdlInput::Holder(const std::string& button, const std::string& source, bool down) {
  auto it = holders_.find(button);
  if (it == holders_.end()) it = holders_.emplace(button, std::set<std::string>{}).first;
  const bool wasHeld = !it->second.empty();
  if (down) {
    it->second.insert(source);
  } else {
    it->second.erase(source);
  }
  const bool held = !it->second.empty();
  if (held == wasHeld) return;
  if (held) {
    state_.PressButton(button);
    if (recorder_) recorder_->Hold(button);
  } else {
    state_.ReleaseButton(button);
    if (recorder_) recorder_->Release(button);
  }
}

// Sums the sources afresh on each call instead of adding and subtracting changes, so the order of
// presses and releases cannot leave a remainder.
void SdlInput::UpdateAxis(const std::string& axis) {
  Vec2 v{};
  for (const InputAction& a : bindings_.Actions()) {
    if (a.kind != InputActionKind::Axis || a.axis != axis) continue;
    // An action counts once, even with two of its keys down.
    if (std::any_of(a.keys.begin(), a.keys.end(), [&](const std::string& k) { return keysDown_.count(k) > 0; })) {
      v = v + a.direction;
    }
  }
  if (axis == kMoveAxis) v = v + padSticks_[0];
  if (axis == kLookAxis) v = v + padSticks_[1] + mouseLookAxis_;
  if (auto s = scriptAxes_.find(axis); s != scriptAxes_.end()) v = v + s->second;
  if (auto t = touchAxes_.find(axis); t != touchAxes_.end()) v = v + t->second;
  // Clamped after the sum, so opposite pushes cancel: a key's 1 and a stick's -0.4 give 0.6, while
  // 1 and 1 give 1.
  v = {Clamp1(v.x), Clamp1(v.y)};
  auto it = applied_.find(axis);
  if (it != applied_.end() && it->second.x == v.x && it->second.y == v.y) return;
  if (it == applied_.end()) {
    if (v.x == 0 && v.y == 0) return;  // an axis never pushed reads zero already
    it = applied_.emplace(axis, v).first;
  }
  it->second = v;
  state_.SetAxis(axis, v);
  if (recorder_) recorder_->Stick(axis, v);
}

bool SdlInput::CoveredOnScreen(const Button& button) const {
  ScreenRect rect;
  if (!FindScreenRect(world_, windowSize_, button.GetGameObject(), rect)) return false;  // no layout: nothing covers
  const GameObject* top = WidgetAt(world_, windowSize_, rect.Center());
  // A hit on the button's own label leads up to this same Button and does not count as cover.
  return !top || top->FindComponentInParent<Button>() != &button;
}

std::vector<std::pair<std::string, std::string>> SdlInput::HelpLines() const {
  // One walk over the scene (hidden objects too: a pick-up or a form may show them later).
  std::set<std::string> buttons, held, axes;
  world_.ForEachObject([&](GameObject& o) {
    // Click targets are matched by object name, held buttons and joysticks by the name in their
    // own field.
    if (const Button* b = o.FindComponent<Button>(); b && !b->onClick.empty()) buttons.insert(o.GetName());
    if (const HoldButton* h = o.FindComponent<HoldButton>()) held.insert(h->button);
    if (const Joystick* j = o.FindComponent<Joystick>()) axes.insert(j->axis);
  });
  return bindings_.HelpLines([&](const InputAction& a) {
    switch (a.kind) {
      case InputActionKind::Axis: return axes.count(a.axis) > 0;
      case InputActionKind::Hold: return held.count(a.button) > 0;
      case InputActionKind::Click:
        return std::any_of(a.targets.begin(), a.targets.end(), [&](const std::string& t) { return buttons.count(t) > 0; });
      case InputActionKind::Window: return true;
    }
    return true;
  });
}

// The order of `targets` is the priority; names not found or not tappable are passed over.
GameObject* SdlInput::ClickFirstVisible(const std::vector<std::string>& targets) {
  for (const std::string& name : targets) {
    GameObject* object = world_.Find(name);
    if (!object) continue;
    Button* button = object->FindComponent<Button>();
    // A panel over the button takes the tap; the key reaches no further.
    if (!button || !Tappable(*button) || CoveredOnScreen(*button)) continue;
    // Recorded before the click, whose handler may change the scene.
    if (recorder_) recorder_->Press(*object);
    button->Click();
    return object;
  }
  return nullptr;
}

bool SdlInput::SetAxis(std::string_view name, Vec2 value) {
  // The value is kept and added to the player's push until a script sets another, so a script ends
  // its push by setting zero.
  scriptAxes_[std::string(name)] = {Clamp1(value.x), Clamp1(value.y)};
  UpdateAxis(std::string(name));
  return true;
}

bool SdlInput::PressButton(std::string_view name) {
  // Scripts share one source name, so repeated presses need a single release, and a player letting
  // go does not end a script's hold.
  Holder(std::string(name), kScriptHolder, true);
  return true;
}

bool SdlInput::ReleaseButton(std::string_view name) {
  Holder(std::string(name), kScriptHolder, false);
  return true;
}

}  // namespace engine
