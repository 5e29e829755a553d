#pragma once
// The UI widgets the game touches: images, texts, buttons and input fields. Drawing them is the
// renderer's business; the game only shows, hides, fills and clicks them.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace engine {

/// An image; disabling the component hides it (the on-screen joysticks do so).
class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  std::string sprite;
  float fillAmount = 1;
  Vec3 color = Vec3::One();

  static void Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount).Field("color", &Image::color);
  }
};

/// A text label.
class Text : public Component {
 public:
  static constexpr const char* kTypeName = "Text";
  std::string text;
  int fontSize = 24;

  static void Describe(TypeBuilder<Text>& t) { t.Field("text", &Text::text).Field("fontSize", &Text::fontSize); }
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

}  // namespace engine
