#pragma once
// A world with a canvas of widgets laid out in code, and a behaviour whose operations the
// buttons call, counting what reached it.

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace engine::testing {

class ClickCounter : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ClickCounter";
  int clicks = 0;
  std::string edited;
  void Hit() { ++clicks; }
  void Edited() { edited = GetGameObject().GetWorld()->Find("Canvas/Name")->FindComponent<InputField>()->text; }
  static void Describe(TypeBuilder<ClickCounter>& t) {
    t.Field("clicks", &ClickCounter::clicks)
        .Operation("Hit", &ClickCounter::Hit)
        .Operation("Edited", &ClickCounter::Edited);
  }
};

struct UiWorld {
  World world;
  GameObject* canvas = nullptr;
  ClickCounter* counter = nullptr;

  UiWorld() {
    RegisterPlatformTypes();
    TypeRegistry::Global().Register<ClickCounter>();
    GameObject& manager = world.CreateObject("Manager");
    counter = &manager.AddComponent<ClickCounter>();
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  /// A widget object under `parent` (the canvas by default) at a rectangle of reference pixels.
  GameObject& Place(const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                    GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent ? parent : canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.position = position;
    rt.size = size;
    return o;
  }

  /// A button with a picture, bound to the counter's Hit.
  Button& AddButton(const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                    Vec3 color = {0.2f, 0.4f, 0.9f}) {
    GameObject& o = Place(name, anchor, pivot, position, size);
    o.AddComponent<Image>().color = color;
    Button& b = o.AddComponent<Button>();
    Binding bind;
    bind.target = &counter->GetGameObject();
    bind.call = "ClickCounter.Hit";
    b.onClick.push_back(bind);
    return b;
  }
};

}  // namespace engine::testing
