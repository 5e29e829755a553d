/*
 * Turns the laid-out widgets into ImGui draw commands, in the order the layout returns them, so
 * later widgets cover earlier ones. One object can carry several components, and these are drawn
 * in layers: image or plain button, joystick, hold button, input field, then text. The pointer
 * tells which button is pressed, which field has the focus and what is being typed there. Drawing
 * only reads the world and the pointer; the one thing it may change besides the list is the
 * texture cache, which loads sprites on first use.
 */
#include "platform/render/UiDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Textures.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

// Baked once large; smaller texts scale it down, which stays sharp enough for a HUD.
constexpr float kBakedFontSize = 40;

ImU32 Rgba(Vec3 c, float a = 1) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(byte(c.x), byte(c.y), byte(c.z), byte(a));
}

Vec3 Scaled(Vec3 c, float k) { return {c.x * k, c.y * k, c.z * k}; }

// Takes the mean and squeezes it into 0.2 to 0.8, so that even black and white look faded: white
// gives 0.8, black 0.2 and pure red 0.4.
Vec3 Greyed(Vec3 c) {
  const float g = (c.x + c.y + c.z) / 3;
  return {g * 0.6f + 0.2f, g * 0.6f + 0.2f, g * 0.6f + 0.2f};
}

}  // namespace

UiDrawer::UiDrawer(TextureCache& textures, const std::string& fontPath) : textures_(textures) {
  ImGuiIO& io = ImGui::GetIO();
  std::error_code ec;
  // Checked first because ImGui may assert on a font file that it can't open, instead of just
  // returning null.
  if (std::filesystem::is_regular_file(fontPath, ec)) {
    ImFontConfig config;
    config.OversampleH = 2;
    // Pairs of first and last character, ended by 0. The array is static because ImGui keeps the
    // pointer and reads it when the atlas is built, after this constructor has returned.
    static const ImWchar ranges[] = {0x0020, 0x024F, 0x2010, 0x2044, 0x20AC, 0x20AC, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};
    font_ = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kBakedFontSize, &config, ranges);
  }
  if (!font_) {
    Log::Warning("font " + fontPath + " is missing (install fonts-dejavu-core); texts use the built-in font");
    ImFontConfig config;
    config.SizePixels = 13;
    font_ = io.Fonts->AddFontDefault(&config);
  }
}

void UiDrawer::Draw(const World& world, Vec2 size, const UiPointer& pointer, ImDrawList& list, double time) {
  // Texts and plain shapes take their pixels from the font atlas, so it must be the current
  // texture while they are added. The matching pop is at the end of the method.
  list.PushTextureID(ImGui::GetIO().Fonts->TexID);
  for (const PlacedWidget& p : LayOutScreen(world, size)) {
    const GameObject& o = *p.object;
    const ScreenRect& r = p.rect;
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    // Follows the shorter side: a widget of 200 by 50 gets a radius of 9.
    const float rounding = std::min(r.width, r.height) * 0.18f;

    const Button* button = o.FindComponent<Button>();
    const bool buttonOn = button && button->IsActiveAndEnabled();
    const bool pressed = buttonOn && pointer.GetPressed() == button;
    const bool disabled = buttonOn && !button->interactable;
    // Disabled wins over pressed, so a button that can't be used doesn't darken under the pointer.
    auto tint = [&](Vec3 c) { return disabled ? Greyed(c) : pressed ? Scaled(c, 0.62f) : c; };

    const Image* image = o.FindComponent<Image>();
    const HoldButton* hold = o.FindComponent<HoldButton>();
    const Joystick* stick = o.FindComponent<Joystick>();
    const bool holdOn = hold && hold->IsActiveAndEnabled();
    const bool held = holdOn && hold->IsHeld();
    if (image && image->IsActiveAndEnabled()) {
      Vec3 color = tint(image->color);
      // Comes on top of the tint: an object that is both pressed and held is darkened twice, to
      // about 0.38 of its colour.
      if (held) color = Scaled(color, 0.62f);
      // Only NaN differs from itself. It would pass through the clamp and into the coordinates, so
      // it counts as an empty fill.
      const float fill = std::clamp(image->fillAmount != image->fillAmount ? 0.0f : image->fillAmount, 0.0f, 1.0f);
      // The fill crops the picture and doesn't squeeze it: the right edge and the texture's u move
      // together. At 0.25 an image 200 wide shows the left quarter of its texture on 50 pixels.
      const ImVec2 fillEnd(r.x + r.width * fill, b.y);
      const unsigned tex = image->sprite.empty() ? 0 : textures_.Get(image->sprite);
      const float alpha = 1.0f;
      if (fill > 0) {
        if (tex) {
          list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, fillEnd, ImVec2(0, 0),
                        ImVec2(fill, 1), Rgba(color, alpha));
        } else {
          list.AddRectFilled(a, fillEnd, Rgba(color, alpha));
        }
      }
      // Outlines the whole rectangle, so a pressed button stays visible even when its fill is low.
      if (pressed) list.AddRect(a, b, IM_COL32(255, 255, 255, 200), rounding, 0, std::max(2.0f, 3 * p.scale));
    } else if (buttonOn) {
      // A button with no picture still shows where it is.
      list.AddRectFilled(a, b, Rgba(tint({0.85f, 0.86f, 0.9f})), rounding);
    }

    if (stick && stick->IsActiveAndEnabled()) {
      const Vec2 v = stick->Read();
      const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
      // The knob's centre travels at most 0.6 of this for a reading of length 1, and the knob's
      // own radius is 0.38 of it. Together they reach 0.98, so the knob stays inside the ring.
      const float radius = std::min(r.width, r.height) / 2;
      list.AddCircleFilled(c, radius, IM_COL32(20, 24, 32, 90), 40);
      list.AddCircle(c, radius, IM_COL32(255, 255, 255, 160), 40, std::max(1.5f, 3 * p.scale));
      // Screen y grows downwards; the stick's y is up.
      list.AddCircleFilled(ImVec2(c.x + v.x * radius * 0.6f, c.y - v.y * radius * 0.6f), radius * 0.38f,
                           IM_COL32(240, 240, 245, 210), 32);
    }
    // Tests whether there is an Image at all, not whether it is on: a switched-off image hides
    // this disc too. The input field's background below follows the same rule.
    if (holdOn && !image) {
      const ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
      const float radius = std::min(r.width, r.height) / 2;
      list.AddCircleFilled(c, radius, held ? IM_COL32(120, 120, 130, 220) : IM_COL32(220, 220, 228, 200), 40);
    }

    const InputField* field = o.FindComponent<InputField>();
    if (field && field->IsActiveAndEnabled()) {
      const bool focused = pointer.GetFocused() == field;
      if (!image) list.AddRectFilled(a, b, IM_COL32(250, 250, 252, 255), rounding * 0.5f);
      list.AddRect(a, b, focused ? IM_COL32(40, 120, 230, 255) : IM_COL32(120, 120, 130, 255), rounding * 0.5f, 0,
                   focused ? std::max(2.0f, 3 * p.scale) : 1.5f);
      // While the field has the focus, the typed draft is shown and the field's own text is left
      // alone.
      const std::string& shown = focused ? pointer.GetDraft() : field->text;
      const float fontPx = std::max(8.0f, r.height * 0.55f);
      const float pad = 8 * p.scale;
      // Measured without wrapping, since a field is a single line. ImGui gives an empty string the
      // height of one line, so the caret keeps its size in an empty field.
      ImVec2 textSize = font_->CalcTextSizeA(fontPx, 1e9f, 0, shown.c_str());
      const ImVec2 at(r.x + pad, r.y + (r.height - textSize.y) / 2);
      // Cuts off text that is longer than the field. It must be popped before the next widget, or
      // that one would be clipped as well.
      list.PushClipRect(a, b, true);
      list.AddText(font_, fontPx, at, IM_COL32(20, 20, 24, 255), shown.c_str());
      // The caret shows for the first 0.6 of each unit of `time`: on at 2.3, off at 2.7.
      if (focused && std::fmod(time, 1.0) < 0.6) {
        const float cx = at.x + textSize.x + 1;
        list.AddLine(ImVec2(cx, at.y), ImVec2(cx, at.y + textSize.y), IM_COL32(20, 20, 24, 255), 2);
      }
      list.PopClipRect();
    }

    const Text* text = o.FindComponent<Text>();
    // An object with an InputField never draws its Text, even when the field is switched off.
    if (text && text->IsActiveAndEnabled() && !text->text.empty() && !field) {
      const float fontPx = std::max(6.0f, static_cast<float>(text->fontSize) * p.scale);
      // A wrap width of 0 means no wrapping. AddText below must get the same value, or the
      // measured size would not match what is drawn.
      const ImVec2 textSize = font_->CalcTextSizeA(fontPx, 1e9f, r.width > 0 ? r.width : 0, text->text.c_str());
      float x = r.x;
      // Places the text block as a whole: 80 wide in a rectangle at 100 that is 200 wide, it
      // starts at 160. Wrapped lines within the block still start at its left edge.
      if (text->alignment == TextAlignment::Center) x = r.x + (r.width - textSize.x) / 2;
      if (text->alignment == TextAlignment::Right) x = r.x + r.width - textSize.x;
      const float y = r.y + (r.height - textSize.y) / 2;
      // A pressed button's label sinks with it.
      const Button* owner = o.FindComponentInParent<Button>();
      // The button may sit on a parent, so a label on a child object moves and greys with it.
      const bool sunk = owner && pointer.GetPressed() == owner;
      const bool greyed = owner && owner->IsActiveAndEnabled() && !owner->interactable;
      Vec3 color = greyed ? Greyed(text->color) : text->color;
      list.AddText(font_, fontPx, ImVec2(x, y + (sunk ? 2 * p.scale : 0)), Rgba(color, greyed ? 0.7f : 1.0f),
                   text->text.c_str(), nullptr, r.width > 0 ? r.width : 0);
    }
  }
  list.PopTextureID();
}

}  // namespace engine
