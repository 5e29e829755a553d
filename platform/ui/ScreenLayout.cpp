#include "platform/ui/ScreenLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

// A rectangle in reference pixels, y up from the canvas's bottom-left.
struct RefRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// With both anchors at 0.5 in a parent 1280 wide and a size of 100, the anchor point is 640 and
// the widget spans 590 to 690. With anchors 0 and 1 and a size of -20, the width is 1260 and the
// span 10 to 1270.
RefRect Place(const RectTransform& rt, const RefRect& parent) {
  const float pw = parent.x1 - parent.x0, ph = parent.y1 - parent.y0;
  const float ax0 = parent.x0 + rt.anchorMin.x * pw, ay0 = parent.y0 + rt.anchorMin.y * ph;
  const float ax1 = parent.x0 + rt.anchorMax.x * pw, ay1 = parent.y0 + rt.anchorMax.y * ph;
  const float w = (ax1 - ax0) + rt.size.x, h = (ay1 - ay0) + rt.size.y;
  // The pivot sits at `position` from the anchors' own point at the pivot's fraction.
  const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.position.x;
  const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.position.y;
  RefRect r;
  r.x0 = px - w * rt.pivot.x;
  r.y0 = py - h * rt.pivot.y;
  r.x1 = r.x0 + w;
  r.y1 = r.y0 + h;
  return r;
}

struct Walk {
  const Canvas* canvas;
  float scale;
  Vec2 window;
  std::vector<PlacedWidget>& out;
  bool hiddenToo = false;

  ScreenRect ToScreen(const RefRect& r) const {
    ScreenRect s;
    s.x = r.x0 * scale;
    s.width = (r.x1 - r.x0) * scale;
    s.height = (r.y1 - r.y0) * scale;
    // Screen y runs down from the top, so the upper edge y1 becomes the rectangle's y: at scale 1
    // in a window 720 high, y1 = 720 gives 0.
    s.y = window.y - r.y1 * scale;
    return s;
  }

  void Visit(GameObject& o, const RefRect& parent) {
    if (!hiddenToo && !o.IsActiveInHierarchy()) return;
    // A canvas nested inside another lays out its own tree; it is walked as a root of its own.
    if (o.FindComponent<Canvas>() && o.FindComponent<Canvas>() != canvas) return;
    RefRect rect = parent;
    if (const RectTransform* rt = o.FindComponent<RectTransform>()) rect = Place(*rt, parent);
    out.push_back({&o, canvas, ToScreen(rect), scale});
    for (std::size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], rect);
  }
};

// Of the size a window's shorter side would allow, what a window narrower than 4:3 keeps.
constexpr float kNarrowShare = 0.75f;

bool CatchesPointer(const GameObject& o) {
  auto on = [](const Component* c) { return c && c->IsActiveAndEnabled(); };
  // A widget whose picture is switched off is not there for the player (the sticks put away
  // while driving): the pointer passes to what lies under it.
  if (const Image* image = o.FindComponent<Image>(); image && !image->IsEnabled()) return false;
  return on(o.FindComponent<Image>()) || on(o.FindComponent<Button>()) || on(o.FindComponent<InputField>()) ||
         on(o.FindComponent<Joystick>()) || on(o.FindComponent<HoldButton>());
}

}  // namespace

float CanvasScale(const Canvas& canvas, Vec2 windowSize) {
  const float rw = canvas.referenceResolution.x > 0 ? canvas.referenceResolution.x : 1280;
  const float rh = canvas.referenceResolution.y > 0 ? canvas.referenceResolution.y : 720;
  // Whole down to 4:3; a narrower window (a phone held upright) keeps three quarters of what its
  // shorter side allows, or the widgets and their texts shrink past reading. The layout then
  // spans 960 reference pixels across, room for the play screen's rows of buttons.
  const float fit = std::min(windowSize.x / rw, windowSize.y / rh);
  const float readable = kNarrowShare * std::min(windowSize.x, windowSize.y) / std::min(rw, rh);
  return std::max(1e-4f, std::max(fit, readable));
}

std::vector<PlacedWidget> LayOutScreen(const World& world, Vec2 windowSize, bool hiddenToo) {
  std::vector<Canvas*> canvases;
  world.ForEachObject([&](GameObject& o) {
    if (!hiddenToo && !o.IsActiveInHierarchy()) return;
    for (Canvas* c : o.GetComponents<Canvas>()) {
      if (hiddenToo || c->IsActiveAndEnabled()) canvases.push_back(c);
    }
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<PlacedWidget> out;
  for (Canvas* canvas : canvases) {
    const float scale = CanvasScale(*canvas, windowSize);
    // The canvas covers the whole window; in reference pixels that is the window over the scale.
    RefRect full{0, 0, windowSize.x / scale, windowSize.y / scale};
    Walk walk{canvas, scale, windowSize, out, hiddenToo};
    GameObject& root = canvas->GetGameObject();
    out.push_back({&root, canvas, walk.ToScreen(full), scale});
    for (std::size_t i = 0; i < root.Children().size(); ++i) walk.Visit(*root.Children()[i], full);
  }
  return out;
}

GameObject* WidgetAt(const World& world, Vec2 windowSize, Vec2 point) {
  const std::vector<PlacedWidget> placed = LayOutScreen(world, windowSize);
  // From the last drawn to the first, so the topmost widget that catches the pointer wins.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (it->rect.Contains(point) && CatchesPointer(*it->object)) return it->object;
  }
  return nullptr;
}

// False, with `out` untouched, when the object was not placed, for instance because it is inactive
// or has no canvas above it.
bool FindScreenRect(const World& world, Vec2 windowSize, const GameObject& object, ScreenRect& out) {
  for (const PlacedWidget& p : LayOutScreen(world, windowSize)) {
    if (p.object == &object) {
      out = p.rect;
      return true;
    }
  }
  return false;
}

}  // namespace engine
