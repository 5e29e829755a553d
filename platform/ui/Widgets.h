#pragma once
// The UI widgets the game touches: images, texts, buttons and input fields. Drawing them is the
// renderer's business; the game only shows, hides, fills and clicks them.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Sprite.h"

namespace engine {

/// An image; disabling the component hides it (the on-screen joysticks do so).
class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  std::string sprite;
  float fillAmount = 1;
  Vec3 color = Vec3::One();
  /// Replaces the default look (a highlight that blinks); empty: none.
  MaterialRef material;
  /// A sprite made at run time (a downloaded picture); drawn in place of `sprite` while set.
  /// Not scene data: a copy of the widget starts without one.
  SpriteRef runtimeSprite;

  static void Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("color", &Image::color)
        .Field("material", &Image::material);
  }
};

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
  static constexpr EnumName<TextAlignment> kNames[] = {
      {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
};

/// A text label, centred on its rectangle's height; `fontSize` in reference pixels.
class Text : public Component {
 public:
  static constexpr const char* kTypeName = "Text";
  std::string text;
  int fontSize = 24;
  /// Light by default: the game's panels and buttons are dark or strongly coloured.
  Vec3 color{0.96f, 0.96f, 0.97f};
  TextAlignment alignment = TextAlignment::Center;

  static void Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
  }
};

/// The UI object the player selected last: a button becomes it when clicked, before its calls
/// run, so a call shared by many buttons can tell which one it was. Empty once destroyed.
struct EventSystem {
  static Ref<GameObject> currentSelectedGameObject;
};

/// A button: a click calls its bound operations in order.
class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  List<Binding> onClick;
  bool interactable = true;

  /// Whether a player could click it now: active, enabled and interactable.
  bool IsClickable() const { return interactable && IsActiveAndEnabled(); }
  /// Calls every bound operation; false when some binding could not be called.
  bool Click();

  static void Describe(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Operation("Click", &Button::ClickOp);
  }

 private:
  void ClickOp() { Click(); }
};

/// A text input; typing replaces the text and calls the end-edit bindings.
class InputField : public Component {
 public:
  static constexpr const char* kTypeName = "InputField";
  std::string text;
  int characterLimit = 0;  // 0: none
  List<Binding> onEndEdit;

  /// As a player typing it: the limit applies, then the end-edit calls run.
  void Type(std::string value);

  static void Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onEndEdit", &InputField::onEndEdit);
  }
};

/// An on-screen joystick. Kits read it through Read(): a hidden joystick (object inactive or
/// component disabled, or its Image disabled) reads zero, so no key or pad can drive a control
/// the player cannot see. The value is the input service's axis of that name (keys, pads,
/// scripts) plus what a touch on the widget sets, each of x and y clamped to -1..1.
class Joystick : public Component {
 public:
  static constexpr const char* kTypeName = "Joystick";
  std::string axis = "JoyStick1";
  /// Set by a touch dragging the widget; -1..1.
  Vec2 touchValue{};

  Vec2 Read() const;

  static void Describe(TypeBuilder<Joystick>& t) {
    t.Field("axis", &Joystick::axis).Field("touchValue", &Joystick::touchValue);
  }
};

/// A button held rather than clicked (the "Gas" and "Brake" pedals, fire held down). Like a
/// joystick it reads false while hidden; otherwise it is held while the input service's button
/// of that name is held or a touch holds the widget.
class HoldButton : public Component {
 public:
  static constexpr const char* kTypeName = "HoldButton";
  std::string button = "Gas";
  bool touchHeld = false;

  bool IsHeld() const;

  static void Describe(TypeBuilder<HoldButton>& t) {
    t.Field("button", &HoldButton::button).Field("touchHeld", &HoldButton::touchHeld);
  }
};

}  // namespace engine
