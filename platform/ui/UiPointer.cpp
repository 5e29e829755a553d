/*
 * Turns presses, releases and typed text into button clicks and finished edits. A press finds the
 * top widget, then the field or button it belongs to; the release clicks only if that same button
 * is still under the pointer. Typed text gathers in a draft, which reaches the field when the edit
 * ends.
 */
#include "platform/ui/UiPointer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t CountCharacters(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += IsContinuation(c) ? 0 : 1;
  return n;
}

bool UiPointer::PointerDown(Vec2 windowSize, Vec2 point) {
  GameObject* hit = WidgetAt(world_, windowSize, point);
  InputField* field = hit ? hit->FindComponentInParent<InputField>() : nullptr;
  if (focused_ && focused_.get() != field) EndEdit();
  pressed_ = nullptr;
  if (!hit) return false;
  // Pressing the field already being edited keeps its draft.
  if (field && field->IsActiveAndEnabled() && !focused_) {
    focused_ = field;
    draft_ = field->text;
  }
  Button* button = hit->FindComponentInParent<Button>();
  if (button && button->IsClickable()) pressed_ = button;
  return true;
}

bool UiPointer::PointerUp(Vec2 windowSize, Vec2 point) {
  Ref<Button> pressed = std::move(pressed_);
  pressed_ = nullptr;
  if (!pressed) return false;
  GameObject* hit = WidgetAt(world_, windowSize, point);
  // At once, between frames, where a script's `press` lands too: a recorded click replays on
  // the same frame. Checked again: what ran since the press may have hidden the button.
  if (hit && hit->FindComponentInParent<Button>() == pressed.get() && pressed->IsClickable()) {
    if (onClick) onClick(*pressed);
    pressed->Click();
  }
  return true;
}

void UiPointer::TypeText(std::string_view utf8) {
  if (!focused_) return;
  const int limit = focused_->characterLimit;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t end = i + 1;
    while (end < utf8.size() && IsContinuation(utf8[end])) ++end;
    // Checked before each whole character: with a limit of 3 and the draft "né", one more fits and
    // the rest is dropped.
    if (limit > 0 && CountCharacters(draft_) >= static_cast<std::size_t>(limit)) return;
    draft_.append(utf8.substr(i, end - i));
    i = end;
  }
}

void UiPointer::Backspace() {
  if (!focused_ || draft_.empty()) return;
  // Steps back to the lead byte: "é" is two bytes, and both go.
  std::size_t cut = draft_.size() - 1;
  while (cut > 0 && IsContinuation(draft_[cut])) --cut;
  draft_.resize(cut);
}

void UiPointer::EndEdit() {
  // Focus is given up before the callbacks run, so a nested call finds no edit to end.
  Ref<InputField> field = std::move(focused_);
  focused_ = nullptr;
  if (!field) return;
  // At once, as a script's `type` does.
  const std::string text = std::move(draft_);
  draft_.clear();
  if (!field->IsActiveAndEnabled()) return;
  if (onType) onType(*field, text);
  field->Type(text);
}

}  // namespace engine
