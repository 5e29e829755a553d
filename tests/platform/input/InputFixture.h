#pragma once
// A small play scene for the window's input: a walker that moves with the left joystick and
// jumps on "Jump", on-screen buttons that count their clicks, a name field that saves what is
// typed, and SDL events made by hand as SDL would deliver them.

#include <SDL.h>

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Widgets.h"

namespace engine::testing {

/// Moves its object by the joystick it is given, 3 m/s at full tilt; a "Jump" press lifts it 1 m.
/// Its Save operation adds one to the stored "Coins"; it sums how far the pointer is dragged.
class Walker : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Walker";
  Ref<Joystick> stick;
  int clicks = 0;
  float dragged = 0;

  void Update() override {
    const Vec2 v = stick ? stick->Read() : Vec2{};
    Transform& t = GetGameObject().GetTransform();
    Vec3 p = t.GetPosition();
    p.x += v.x * 3 * GetWorld().GetDeltaTime();
    p.z += v.y * 3 * GetWorld().GetDeltaTime();
    const InputService& input = GetWorld().GetServices().GetInput();
    if (input.IsButtonPressed("Jump")) p.y += 1;
    dragged += input.GetPointerDelta().x;  // a drag turns the showcase, say
    t.SetPosition(p);
  }
  void Save() {
    ++clicks;
    GetWorld().Prefs().SetInt("Coins", GetWorld().Prefs().GetInt("Coins") + 1);
  }
  void SaveName() {
    const GameObject* field = GetWorld().Find("Name");
    if (field) GetWorld().Prefs().SetString("PlayerName", field->FindComponent<InputField>()->text);
  }

  static void Describe(TypeBuilder<Walker>& t) {
    t.Field("stick", &Walker::stick)
        .Field("clicks", &Walker::clicks)
        .Field("dragged", &Walker::dragged)
        .Operation("Save", &Walker::Save)
        .Operation("SaveName", &Walker::SaveName);
  }
};

inline void RegisterFixtureTypes() {
  RegisterPlatformTypes();
  TypeRegistry::Global().Register<Walker>();
}

// Field:
//   Player [Walker stick -> Canvas/Stick]
//   Canvas
//     Stick [Image, Joystick JoyStick1]
//     CarButton [Image, Button -> Player.Save]        (the robot's form shows it)
//     Vehicle (off) / CarToRobotButton [Button]        (hidden: the car's form is not up)
//     Locked [Button, not interactable]
//     Faded [Image disabled, Button]
//     Pause_Btn [Button -> Player.Save]
//     Name [InputField, limit 8 -> Player.SaveName]
inline SceneBuild BuildField() {
  SceneBuild b;
  b.name = "Field";
  b.buildIndex = 0;
  auto player = GameObject::CreateDetached("Player");
  player->GetTransform().SetLocalPosition({0, 0, 0});
  auto& walker = player->AddComponent<Walker>();
  auto save = [&](const char* op) { return Binding{Ref<GameObject>(player.get()), op, Value()}; };

  auto canvas = GameObject::CreateDetached("Canvas");
  GameObject& stick = canvas->CreateChild("Stick");
  stick.AddComponent<Image>();
  walker.stick = Ref<Joystick>(&stick.AddComponent<Joystick>());
  GameObject& car = canvas->CreateChild("CarButton");
  car.AddComponent<Image>();
  car.AddComponent<Button>().onClick.push_back(save("Walker.Save"));
  GameObject& vehicle = canvas->CreateChild("Vehicle");
  vehicle.CreateChild("CarToRobotButton").AddComponent<Button>().onClick.push_back(save("Walker.Save"));
  vehicle.SetActive(false);
  auto& locked = canvas->CreateChild("Locked").AddComponent<Button>();
  locked.onClick.push_back(save("Walker.Save"));
  locked.interactable = false;
  GameObject& faded = canvas->CreateChild("Faded");
  faded.AddComponent<Image>().SetEnabled(false);
  faded.AddComponent<Button>().onClick.push_back(save("Walker.Save"));
  canvas->CreateChild("Pause_Btn").AddComponent<Button>().onClick.push_back(save("Walker.Save"));
  auto& name = canvas->CreateChild("Name").AddComponent<InputField>();
  name.characterLimit = 8;
  name.onEndEdit.push_back(save("Walker.SaveName"));

  b.roots.push_back(std::move(player));
  b.roots.push_back(std::move(canvas));
  return b;
}

inline SceneBuild BuildFixtureScene(const std::string& nameOrIndex) {
  if (nameOrIndex == "Field" || nameOrIndex == "0") return BuildField();
  SceneBuild b;
  b.error = "no scene " + nameOrIndex;
  return b;
}

// --- SDL events as SDL delivers them --------------------------------------------------------

inline SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(code);
  return e;
}

inline SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event PadAxisEvent(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

inline SDL_Event MouseButtonEvent(Uint8 button, bool down, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event MouseMotionEvent(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

/// A finger at window pixels (x, y) of a window `size` big, as SDL gives it: in fractions.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, Vec2 at, Vec2 size = {1280, 720}) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = at.x / size.x;
  e.tfinger.y = at.y / size.y;
  return e;
}

inline SDL_Event FocusLostEvent() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

}  // namespace engine::testing
