#include "platform/ui/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace engine {

namespace {

// The checks lay screens out at the reference size: whether a widget covers another does not
// change with the window, as every canvas scales as a whole.
constexpr Vec2 kCheckWindow{1280, 720};

float Linear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Vec3 c) { return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z); }

bool IsAncestor(const GameObject& maybe, const GameObject& of) {
  for (const GameObject* p = of.GetParent(); p; p = p->GetParent()) {
    if (p == &maybe) return true;
  }
  return false;
}

// Shown from the start below `top` (excluded): every object from `o` up to it is on.
bool OnUpTo(const GameObject& o, const GameObject* top) {
  for (const GameObject* p = &o; p && p != top; p = p->GetParent()) {
    if (!p->IsActiveSelf()) return false;
  }
  return true;
}

const GameObject* CommonAncestor(const GameObject& a, const GameObject& b) {
  for (const GameObject* p = &a; p; p = p->GetParent()) {
    if (p == &b || IsAncestor(*p, b)) return p;
  }
  return nullptr;
}

// A plain tinted panel: its colour is the tint. A picture or a material draws colours of its own.
const Image* PlainPanel(const GameObject& o) {
  const Image* image = o.FindComponent<Image>();
  if (!image || image->material || image->runtimeSprite || !(image->fillAmount > 0)) return nullptr;
  return image;
}

bool Covers(const ScreenRect& r, Vec2 p) { return r.Contains(p); }

std::string Ratio(float r) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", r);
  return buffer;
}

}  // namespace

Vec3 MeanOpaqueColour(const Picture& picture) {
  double r = 0, g = 0, b = 0, weight = 0;
  const std::size_t n = std::min(picture.rgba.size() / 4, static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = picture.rgba[i * 4 + 3] / 255.0;
    r += a * picture.rgba[i * 4] / 255.0;
    g += a * picture.rgba[i * 4 + 1] / 255.0;
    b += a * picture.rgba[i * 4 + 2] / 255.0;
    weight += a;
  }
  if (weight <= 0) return Vec3::One();
  return {static_cast<float>(r / weight), static_cast<float>(g / weight), static_cast<float>(b / weight)};
}

float ContrastRatio(Vec3 a, Vec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<TextOnPanel> TextsOnPanels(const World& world, const SpriteShade& shade) {
  const std::vector<PlacedWidget> placed = LayOutScreen(world, kCheckWindow, true);
  std::vector<TextOnPanel> out;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const GameObject& textObject = *placed[i].object;
    const Text* text = textObject.FindComponent<Text>();
    if (!text || text->text.empty()) continue;
    const Vec2 middle = placed[i].rect.Center();
    // The text's own object may carry the panel too (a label drawn on its button's picture).
    for (std::size_t j = i + 1; j-- > 0;) {
      const GameObject& under = *placed[j].object;
      const Image* panel = PlainPanel(under);
      if (!panel || placed[j].canvas != placed[i].canvas || !Covers(placed[j].rect, middle)) continue;
      const bool parent = &under == &textObject || IsAncestor(under, textObject);
      if (!parent) {
        // Shown whenever the text is: on from where the two meet down to the panel.
        const GameObject* meet = CommonAncestor(under, textObject);
        if (!meet || !OnUpTo(under, meet)) continue;
      }
      Vec3 colour = panel->color;
      if (!panel->sprite.empty() && shade) {
        if (auto s = shade(panel->sprite)) colour = {colour.x * s->x, colour.y * s->y, colour.z * s->z};
      }
      out.push_back({textObject.GetPath(), under.GetPath(), text->text, ContrastRatio(text->color, colour)});
      break;
    }
  }
  return out;
}

std::vector<ScreenFault> FindUnreadableTexts(const World& world, const SpriteShade& shade, float minimum) {
  std::vector<ScreenFault> faults;
  for (const TextOnPanel& t : TextsOnPanels(world, shade)) {
    if (t.ratio >= minimum) continue;
    faults.push_back({t.object, "\"" + t.text + "\": its colour stands " + Ratio(t.ratio) + " : 1 against " + t.panel + " under it (" +
                                    Ratio(minimum) + " : 1 is needed to read it)"});
  }
  return faults;
}

std::vector<ScreenFault> FindBuriedModalPanels(const World& world) {
  const std::vector<PlacedWidget> placed = LayOutScreen(world, kCheckWindow, true);
  std::vector<ScreenFault> faults;
  auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const GameObject& modal = *placed[i].object;
    if (!placed[i].canvas || !modal.FindComponent<Image>() || modal.FindComponent<Canvas>()) continue;
    const GameObject& canvasObject = placed[i].canvas->GetGameObject();
    // Opened later: hidden somewhere between the canvas and the panel as the scene loads.
    if (OnUpTo(modal, &canvasObject)) continue;
    // A dialog: a panel of a good part of the screen with buttons of its own.
    const ScreenRect& r = placed[i].rect;
    if (r.width * r.height < 0.15f * kCheckWindow.x * kCheckWindow.y) continue;
    bool buttons = false;
    for (std::size_t k = i; k < placed.size() && !buttons; ++k) {
      const GameObject& o = *placed[k].object;
      if (&o != &modal && !IsAncestor(modal, o)) break;  // the panel's tree comes in one run
      buttons = o.FindComponent<Button>() != nullptr;
    }
    if (!buttons) continue;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const GameObject& over = *placed[j].object;
      if (IsAncestor(modal, over) || IsAncestor(over, modal) || !overlap(r, placed[j].rect)) continue;
      if (!over.FindComponent<Image>() && !over.FindComponent<Text>()) continue;
      if (!OnUpTo(over, nullptr)) continue;  // hidden as the scene loads: opened by something else
      // A screen of its own over everything, shown from the start, is the scene's start-up
      // screen (it would hide the whole scene otherwise): what draws after it is on it.
      const ScreenRect& o = placed[j].rect;
      if (o.x <= 1 && o.y <= 1 && o.x + o.width >= kCheckWindow.x - 1 && o.y + o.height >= kCheckWindow.y - 1) break;
      faults.push_back({modal.GetPath(), "the dialog draws under " + over.GetPath() +
                                             ", which shows from the start: draw the dialog after it"});
      break;
    }
  }
  return faults;
}

}  // namespace engine
