#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Bindings.h"

namespace engine {

Ref<GameObject> EventSystem::currentSelectedGameObject;

bool Button::Click() {
  EventSystem::currentSelectedGameObject = &GetGameObject();
  bool ok = true;
  List<Binding> calls = onClick;  // a call may change the bindings
  for (const Binding& b : calls) ok = CallBinding(b) && ok;
  return ok;
}

void InputField::Type(std::string value) {
  // The limit counts characters: a cut inside a UTF-8 sequence would leave a broken name.
  if (characterLimit > 0) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
      if (characters++ == static_cast<std::size_t>(characterLimit)) {
        value.resize(i);
        break;
      }
    }
  }
  text = std::move(value);
  List<Binding> calls = onEndEdit;
  for (const Binding& b : calls) CallBinding(b);
}

namespace {

// A widget the player can see: active, enabled, and its picture (if it has one) shown.
bool Visible(const Component& widget) {
  if (!widget.IsActiveAndEnabled()) return false;
  const Ref<Image> image = widget.GetGameObject().GetComponent<Image>();
  return !image || image->IsEnabled();
}

float Clamp1(float v) { return v != v ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

Vec2 Joystick::Read() const {
  if (!Visible(*this)) return {};
  const Vec2 fromInput = GetWorld().GetServices().GetInput().GetAxis(axis);
  return {Clamp1(fromInput.x + touchValue.x), Clamp1(fromInput.y + touchValue.y)};
}

bool HoldButton::IsHeld() const {
  if (!Visible(*this)) return false;
  // A tap let go before the frame (a key's quick press) still holds the button for that frame.
  const InputService& input = GetWorld().GetServices().GetInput();
  return touchHeld || input.IsButtonHeld(button) || input.IsButtonPressed(button);
}

}  // namespace engine
