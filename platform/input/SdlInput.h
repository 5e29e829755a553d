#pragma once
// The window's input service: keys, mouse, game controllers and touch from SDL events, and
// scripts through SetAxis / PressButton / ReleaseButton, all onto the named axes, held buttons
// and on-screen buttons the game reads. Events are handled between frames; what they change is
// seen by frames exactly as a script's commands are (the service keeps its state in a
// HeadlessInput), so a recording of them replays headless to the same frames.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/InputService.h"
#include "platform/input/KeyBindings.h"

union SDL_Event;

namespace engine {

class Button;
class GameObject;
class ScriptRecorder;
class World;

class SdlInput final : public InputService {
 public:
  /// Opens the game controllers already plugged in (SDL's game-controller subsystem is started
  /// here and stopped with the service). `world` must outlive the service.
  SdlInput(World& world, KeyBindings bindings);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// One event, between frames. Returns true when it was the game's input (a bound key, a pad,
  /// the mouse-look button); other events are left to the caller.
  bool HandleEvent(const SDL_Event& event);
  /// Between the events and the next frame: the mouse's look movement since the last frame
  /// becomes this frame's "JoyStick2".
  void BeforeFrame();
  /// Lets go of every key and button (the window lost focus, the player types into a field).
  void ReleaseAll();

  /// Window commands bound to keys ("help", "record") asked for since the last call.
  std::vector<std::string> TakeWindowCommands();

  /// What the player does is written to `recorder` from now on (null stops); the axes and
  /// buttons held now are written first.
  void SetRecorder(ScriptRecorder* recorder);
  /// Where the pointer's pixels are measured: the window's size in pixels (touch events come
  /// in fractions of it).
  void SetWindowSize(Vec2 size) { windowSize_ = size; }

  /// Clicks the first of `targets` a player could tap now (active, enabled, interactable, its
  /// picture shown, no panel over it) as a tap would, at once; records it. Returns the object
  /// clicked, or null.
  GameObject* ClickFirstVisible(const std::vector<std::string>& targets);

  const KeyBindings& GetBindings() const { return bindings_; }
  /// The help panel's lines: only the actions that do something in the scene at hand (a move
  /// key where a joystick reads its axis, a button key where a button of that name has
  /// something to call), with the keys in force.
  std::vector<std::pair<std::string, std::string>> HelpLines() const;
  /// New bindings from the next event on; what the old ones held is let go first.
  void SetBindings(KeyBindings bindings);
  /// The next key or pad button pressed goes to `heard` (its canonical name, or "" for Escape,
  /// which cancels) instead of the game; null stops listening.
  void ListenForKey(std::function<void(const std::string& key)> heard) { listener_ = std::move(heard); }
  bool IsListening() const { return static_cast<bool>(listener_); }

  // InputService
  Vec2 GetAxis(std::string_view name) const override { return state_.GetAxis(name); }
  bool IsButtonPressed(std::string_view name) const override { return state_.IsButtonPressed(name); }
  bool IsButtonHeld(std::string_view name) const override { return state_.IsButtonHeld(name); }
  bool IsButtonReleased(std::string_view name) const override { return state_.IsButtonReleased(name); }
  Vec2 GetPointerPosition() const override { return state_.GetPointerPosition(); }
  bool IsPointerDown() const override { return state_.IsPointerDown(); }
  Vec2 GetPointerDelta() const override { return state_.GetPointerDelta(); }
  bool SetAxis(std::string_view name, Vec2 value) override;
  bool PressButton(std::string_view name) override;
  bool ReleaseButton(std::string_view name) override;
  bool SetPointer(Vec2 position, bool down) override;

 private:
  void Heard(const std::string& key);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  /// A source (a key, a pad button, a script) holds or lets go of an input button.
  void Holder(const std::string& button, const std::string& source, bool down);
  void UpdateAxis(const std::string& axis);
  void PadAxis(int axis, float value);
  /// Laid out on screen with something else on top at its middle, where a tap would land.
  bool CoveredOnScreen(const Button& button) const;
  // Going down or up reaches the game (and a recording) at once, with where it happened; moves
  // between are handed on once a frame, where the last of them is all a frame can read.
  void PointerAt(Vec2 point, bool down);
  void ApplyPointer();
  // A finger (or the left mouse button) on an on-screen joystick or held button drives the
  // service's axis or button of that name, which the widget reads, so a recording holds it too.
  bool TouchDown(const std::string& id, Vec2 point);
  void TouchMove(const std::string& id, Vec2 point);
  void TouchUp(const std::string& id);

  World& world_;
  KeyBindings bindings_;
  std::function<void(const std::string&)> listener_;
  HeadlessInput state_;
  ScriptRecorder* recorder_ = nullptr;
  Vec2 windowSize_{1280, 720};

  std::set<std::string> keysDown_;
  std::map<std::string, std::set<std::string>, std::less<>> holders_;  // button -> who holds it
  std::map<std::string, Vec2, std::less<>> scriptAxes_;
  std::map<std::string, Vec2, std::less<>> applied_;  // what the state holds, for the recorder
  Vec2 padSticks_[2]{};                               // left: move, right: look
  bool padTriggers_[2]{};                             // left, right
  bool mouseLook_ = false;
  Vec2 mouseMotion_{};  // since the last frame, while looking
  Vec2 mouseLookAxis_{};
  Vec2 pointer_{};
  bool pointerDown_ = false;
  Vec2 appliedPointer_{};
  bool appliedDown_ = false;
  std::vector<std::string> windowCommands_;
  struct Touch {
    std::string axis;    // a joystick's, or empty
    std::string button;  // a held button's, or empty
    Vec2 center{};
    float radius = 1;
  };
  std::map<std::string, Touch> touches_;                // finger id ("mouse", "finger:N") -> what it holds
  std::map<std::string, Vec2, std::less<>> touchAxes_;  // axis -> the touch's push
  std::map<int, void*> controllers_;                    // instance id -> SDL_GameController
  bool padsStarted_ = false;
};

}  // namespace engine
