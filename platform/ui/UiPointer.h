#pragma once
// A pointer (mouse or touch) on the screen's widgets: pressing a button shows it pressed, and
// letting go over the same button clicks it in the frame's input phase; a press on an input
// field gives it the keyboard until Enter or a press elsewhere ends the edit.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widgets.h"

namespace engine {

class World;

class UiPointer {
 public:
  /// `world` must outlive the pointer.
  explicit UiPointer(World& world) : world_(world) {}

  /// True when the press landed on a widget (the game's own pointer handling should leave it).
  bool PointerDown(Vec2 windowSize, Vec2 point);
  /// Clicks the pressed button when the pointer comes up over it; true when a press was held.
  bool PointerUp(Vec2 windowSize, Vec2 point);

  /// Told of each click and each finished edit just before it reaches the game (a recorder).
  std::function<void(Button&)> onClick;
  std::function<void(InputField&, const std::string&)> onType;

  /// The button held down now, shown pressed; null when none (or it went away).
  Button* GetPressed() const { return pressed_.get(); }
  /// The input field being typed into, or null.
  InputField* GetFocused() const { return focused_.get(); }
  /// What the focused field shows while it is edited.
  const std::string& GetDraft() const { return draft_; }

  /// Adds typed text (UTF-8) to the draft, within the field's character limit.
  void TypeText(std::string_view utf8);
  /// Removes the last character (a whole UTF-8 sequence).
  void Backspace();
  /// The edit ends: the field gets the draft as a player's typing, in the input phase.
  void EndEdit();

 private:
  World& world_;
  Ref<Button> pressed_;
  Ref<InputField> focused_;
  std::string draft_;
};

/// Characters (UTF-8 code points) in `text`.
std::size_t CountCharacters(std::string_view text);

}  // namespace engine
