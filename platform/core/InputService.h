#pragma once
// What the player does: named axes (the on-screen joysticks), held buttons by name, and the
// pointer. Edges (pressed, released) belong to one frame: a press and release between two
// frames is still seen, once, by the next frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class World;

class InputService {
 public:
  virtual ~InputService() = default;
  /// An axis pair by name ("JoyStick1", "JoyStick2"), each of x and y in -1..1; zero when unknown.
  virtual Vec2 GetAxis(std::string_view name) const = 0;
  /// True only in the frame the button went down.
  virtual bool IsButtonPressed(std::string_view name) const = 0;
  /// True while the button is down, the frame it went down included.
  virtual bool IsButtonHeld(std::string_view name) const = 0;
  /// True only in the frame the button came up.
  virtual bool IsButtonReleased(std::string_view name) const = 0;
  /// Screen position in pixels, from the top left.
  virtual Vec2 GetPointerPosition() const = 0;
  virtual bool IsPointerDown() const = 0;
  /// Pixels moved since the last frame while down; counted from where it went down, so a
  /// touch that lands elsewhere is no drag.
  virtual Vec2 GetPointerDelta() const = 0;

  /// Scripts and recordings drive input through these, beside whatever else feeds the service
  /// (keys, pads, touch). A service that cannot be driven this way answers false.
  virtual bool SetAxis(std::string_view /*name*/, Vec2 /*value*/) { return false; }
  virtual bool PressButton(std::string_view /*name*/) { return false; }
  virtual bool ReleaseButton(std::string_view /*name*/) { return false; }
  /// The pointer at a screen position, down or up, seen from the next frame.
  virtual bool SetPointer(Vec2 /*position*/, bool /*down*/) { return false; }
};

/// The headless form, set by calls (tests, automation). Axes apply at once; button and pointer
/// changes are seen from the next World frame on, and their edges last that one frame. It
/// reads the frame from World::GetFrameCount, so it needs no per-frame call; `world` must
/// outlive it.
class HeadlessInput final : public InputService {
 public:
  explicit HeadlessInput(const World& world) : world_(world) {}

  /// Clamps each of x and y to -1..1 (NaN reads as 0).
  bool SetAxis(std::string_view name, Vec2 value) override;
  /// Pressing a held button, or releasing one that is up, changes nothing.
  bool PressButton(std::string_view name) override {
    Record(name, true);
    return true;
  }
  bool ReleaseButton(std::string_view name) override {
    Record(name, false);
    return true;
  }
  bool SetPointer(Vec2 position, bool down) override;

  Vec2 GetAxis(std::string_view name) const override;
  bool IsButtonPressed(std::string_view name) const override;
  bool IsButtonHeld(std::string_view name) const override;
  bool IsButtonReleased(std::string_view name) const override;
  Vec2 GetPointerPosition() const override;
  bool IsPointerDown() const override;
  Vec2 GetPointerDelta() const override;

 private:
  // A change and the first frame that sees it.
  struct ButtonChange {
    uint64_t frame;
    bool down;
  };
  struct Button {
    bool down = false;  // as of the frames before the pending changes
    std::vector<ButtonChange> changes;
  };
  struct PointerChange {
    uint64_t frame;
    Vec2 position;
    bool down;
  };
  struct PointerState {
    Vec2 position{};
    bool down = false;
  };
  struct Edges {
    bool held = false, pressed = false, released = false;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  uint64_t CurrentFrame() const;
  void Record(std::string_view name, bool down);
  Edges ButtonAt(std::string_view name) const;
  // The pointer at the end of the last frame and now, with where this frame's drag began.
  void PointerAt(PointerState& now, Vec2& dragFrom) const;

  const World& world_;
  std::unordered_map<std::string, Vec2, StringHash, std::equal_to<>> axes_;
  std::unordered_map<std::string, Button, StringHash, std::equal_to<>> buttons_;
  PointerState pointer_;  // as of the frames before the pending changes
  std::vector<PointerChange> pointerChanges_;
};

}  // namespace engine
