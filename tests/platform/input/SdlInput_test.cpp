// The window's input: keys, pads and the mouse onto the joysticks, held buttons and the on-screen
// buttons a player can see, with a press seen by exactly one frame.

#include "platform/input/SdlInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "tests/platform/input/InputFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

// Feeds SdlInput hand-made SDL events and checks what the game sees. HandleEvent acts at once on
// clicks and key axes, while held buttons change only in BeforeFrame, which gives a press its
// single frame; world.Frame then lets the player object act on that state. Frame() keeps those two
// calls in order, so a test sends events first and steps afterwards. The touch tests add controls
// of known size to this fixture, and the last two tests go through SDL's queue with worlds of
// their own. The world owns the input; the pointer only borrows it.
struct InputTest : ::testing::Test {
  World world;
  SdlInput* input = nullptr;

  void SetUp() override {
    RegisterFixtureTypes();
    world.SetSceneLoader([](World&, const std::string& n) { return BuildFixtureScene(n); });
    ASSERT_TRUE(world.LoadSceneNow("Field"));
    input = &world.GetServices().SetInput(std::make_unique<SdlInput>(world, KeyBindings::Defaults()));
  }
  void Send(const SDL_Event& e) { input->HandleEvent(e); }
  void Key(SDL_Scancode code, bool down) { Send(KeyEvent(code, down)); }
  void Frame() {
    input->BeforeFrame();
    world.Frame();
  }
  Walker& Player() { return *world.Find("Player")->FindComponent<Walker>(); }
  Vec2 Stick() { return world.Find("Canvas/Stick")->FindComponent<Joystick>()->Read(); }
};

TEST_F(InputTest, MoveKeysPushTheLeftJoystickWhileDown) {
  struct Step {
    SDL_Scancode key;
    bool down;
    Vec2 want;
  } steps[] = {
      {SDL_SCANCODE_W, true, {0, 1}},   {SDL_SCANCODE_D, true, {1, 1}},     {SDL_SCANCODE_A, true, {0, 1}},
      {SDL_SCANCODE_W, false, {0, 0}},  {SDL_SCANCODE_DOWN, true, {0, -1}}, {SDL_SCANCODE_D, false, {-1, -1}},
      {SDL_SCANCODE_A, false, {0, -1}}, {SDL_SCANCODE_DOWN, false, {0, 0}}, {SDL_SCANCODE_LEFT, true, {-1, 0}},
  };
  // State carries over from step to step. With W, D and A down the sideways keys cancel out,
  // giving {0, 1}; when D goes up later, A is still held and x turns to -1. Diagonals are not
  // shortened: W and D give {1, 1}.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(s.key)) + (s.down ? " down" : " up"));
    Key(s.key, s.down);
    Frame();
    EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").x, s.want.x);
    EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, s.want.y);
    EXPECT_FLOAT_EQ(Stick().x, s.want.x);
    EXPECT_FLOAT_EQ(Stick().y, s.want.y);
  }
}

TEST_F(InputTest, AHiddenJoystickReadsNothingWhateverTheKeys) {
  Key(SDL_SCANCODE_W, true);
  Frame();
  ASSERT_FLOAT_EQ(Stick().y, 1);
  world.Find("Canvas/Stick")->FindComponent<Image>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(Stick().y, 0);
  const Vec3 before = world.Find("Player")->GetTransform().GetPosition();
  // The axis stays at 1 while z stands still, so movement follows the joystick a player can see,
  // not the raw axis.
  Frame();
  EXPECT_FLOAT_EQ(world.Find("Player")->GetTransform().GetPosition().z, before.z);
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, 1);  // the key is still down
}

// Each key clicks the on-screen button it stands for exactly when a tap on it could.
TEST_F(InputTest, AKeyClicksOnlyAButtonAPlayerCouldTap) {
  struct Case {
    const char* name;
    std::vector<std::string> targets;
    const char* clicked;  // nullptr: nothing
  } cases[] = {
      {"shown", {"CarButton"}, "CarButton"},
      {"inactive parent", {"CarToRobotButton"}, nullptr},
      {"not interactable", {"Locked"}, nullptr},
      {"picture hidden", {"Faded"}, nullptr},
      {"absent", {"NoSuchButton"}, nullptr},
      {"the first a player sees", {"CarToRobotButton", "Faded", "CarButton", "Pause_Btn"}, "CarButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Player().clicks;
    GameObject* clicked = input->ClickFirstVisible(c.targets);
    EXPECT_EQ(clicked ? clicked->GetName() : "", c.clicked ? c.clicked : "");
    EXPECT_EQ(Player().clicks, before + (c.clicked ? 1 : 0));
  }
}

TEST_F(InputTest, BoundKeysClickTheirButtonsOncePerPress) {
  Key(SDL_SCANCODE_C, true);  // to_car -> CarButton
  EXPECT_EQ(Player().clicks, 1);
  Send(KeyEvent(SDL_SCANCODE_C, true, /*repeat=*/true));  // held: the key repeats, no new click
  EXPECT_EQ(Player().clicks, 1);
  Key(SDL_SCANCODE_C, false);
  Key(SDL_SCANCODE_T, true);  // to_robot: every robot button is hidden
  EXPECT_EQ(Player().clicks, 1);
  Key(SDL_SCANCODE_ESCAPE, true);  // pause -> Pause_Btn
  EXPECT_EQ(Player().clicks, 2);
  world.Find("Canvas/Pause_Btn")->SetActive(false);  // a scene with no pause button
  // Letting go first makes the next down a new press, so the unchanged count is due to the
  // inactive button.
  Key(SDL_SCANCODE_ESCAPE, false);
  Key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_EQ(Player().clicks, 2);
}

// A button a scene leaves with nothing to call is passed over: the next button of the action
// takes the key (F: the twin gun's button first, then the car's fire button).
TEST_F(InputTest, AKeyPassesOverAButtonWithNothingToCall) {
  GameObject& canvas = *world.Find("Canvas");
  world.CreateObject("GoliButton", &canvas).AddComponent<Button>();
  Button& fire = world.CreateObject("CarFireButton", &canvas).AddComponent<Button>();
  fire.onClick.push_back(Binding{Ref<GameObject>(world.Find("Player")), "Walker.Save", Value()});
  Key(SDL_SCANCODE_F, true);
  EXPECT_EQ(Player().clicks, 1);
}

// F1 lists what does something in the scene: its stick moves, its buttons with calls (hidden
// ones too, a form or a pick-up shows them), never a look key or a jump the scene has no widget for.
TEST_F(InputTest, TheHelpListsOnlyWhatTheSceneHasAUseFor) {
  std::vector<std::string> what;
  for (const auto& line : input->HelpLines()) what.push_back(line.second);
  auto has = [&](const char* d) { return std::find(what.begin(), what.end(), d) != what.end(); };
  for (const char* shown : {"move forward", "turn into the car", "turn into the robot",
                            "pause, resume; close a dialog; back", "show or hide this help", "move"}) {
    EXPECT_TRUE(has(shown)) << shown;
  }
  for (const char* left : {"look up", "jump", "melee strike", "rockets", "look"}) EXPECT_FALSE(has(left)) << left;
}

// A press between two frames is seen by the next frame only; a press and release between two
// frames is still seen, once.
TEST_F(InputTest, HeldButtonsHaveOneFrameEdges) {
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_FALSE(input->IsButtonHeld("Jump"));  // not before the next frame
  Frame();
  EXPECT_TRUE(input->IsButtonPressed("Jump"));
  EXPECT_TRUE(input->IsButtonHeld("Jump"));
  // One press lifts the player by 1, and the second held frame adds nothing: the next press below
  // brings y to exactly 2.
  EXPECT_FLOAT_EQ(world.Find("Player")->GetTransform().GetPosition().y, 1);
  Frame();
  EXPECT_FALSE(input->IsButtonPressed("Jump"));
  EXPECT_TRUE(input->IsButtonHeld("Jump"));
  Key(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_TRUE(input->IsButtonReleased("Jump"));
  EXPECT_FALSE(input->IsButtonHeld("Jump"));

  // Both events arrive before BeforeFrame. If only the final key state were read there, the tap
  // would be lost.
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_TRUE(input->IsButtonPressed("Jump"));
  EXPECT_FLOAT_EQ(world.Find("Player")->GetTransform().GetPosition().y, 2);
  Frame();
  EXPECT_FALSE(input->IsButtonPressed("Jump"));
  EXPECT_FALSE(input->IsButtonHeld("Jump"));
}

// W is both "forward" and the gas pedal; a held button stays held while any of its keys is.
TEST_F(InputTest, AButtonHeldByTwoKeysIsHeldUntilBothLetGo) {
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_UP, true);
  Frame();
  EXPECT_TRUE(input->IsButtonHeld("Gas"));
  // W goes up but Up is still down, so no release edge may appear yet; it belongs to the last key
  // let go.
  Key(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(input->IsButtonHeld("Gas"));
  EXPECT_FALSE(input->IsButtonReleased("Gas"));
  Key(SDL_SCANCODE_UP, false);
  Frame();
  EXPECT_TRUE(input->IsButtonReleased("Gas"));
}

TEST_F(InputTest, APadMovesLooksHoldsAndClicks) {
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // The raw range is uneven, 32767 one way and 32768 the other, yet both ends must read 1. The
  // sign flips too, since SDL counts pushing away as negative.
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away: up
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 3000));   // inside the dead zone
  // A trigger is an axis to SDL but holds a button here: 30000 presses Gas and 0 lets it go.
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true));  // pause
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").x, 1);
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, 1);
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 0);
  EXPECT_TRUE(input->IsButtonHeld("Gas"));
  EXPECT_EQ(Player().clicks, 1);
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
  Frame();
  EXPECT_FALSE(input->IsButtonHeld("Gas"));
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").x, 0);
}

TEST_F(InputTest, TheMouseLooksOnlyWhileTheRightButtonIsDownAndOnlyWhileItMoves) {
  Send(MouseMotionEvent(100, 100, 10, 0));
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 0);
  Send(MouseButtonEvent(SDL_BUTTON_RIGHT, true));
  Send(MouseMotionEvent(110, 100, 10, 0));
  // Motion within a frame is summed: x is 10 + 10 = 20, full deflection, and y is 5 px up, 5 / 20
  // = 0.25, positive because screen y grows downwards.
  Send(MouseMotionEvent(120, 95, 10, -5));
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 1);  // 20 px in one frame: all the way
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").y, 0.25f);
  // A mouse reports movement, not a position it rests in, so the axis falls back to 0 in a frame
  // without motion.
  Frame();  // held still
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 0);
}

TEST_F(InputTest, ScriptsAndKeysAddUpWithinTheStick) {
  input->SetAxis("JoyStick1", {0.5f, 0.75f});
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").x, 0.5f);  // a script's stick applies at once
  Key(SDL_SCANCODE_W, true);
  // 0.75 from the script plus 1 from W is 1.75, cut to 1. The two parts are kept apart, so letting
  // go of W gives 0.75 back.
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, 1);  // clamped
  // A script's hold counts like one more key: Gas is let go only when both the script and W have
  // released it.
  EXPECT_TRUE(input->PressButton("Gas"));
  Key(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(input->IsButtonHeld("Gas"));  // the script still holds it
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, 0.75f);
  input->ReleaseButton("Gas");
  Frame();
  EXPECT_FALSE(input->IsButtonHeld("Gas"));
}

TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_SPACE, true);
  Frame();
  // No key-up is sent here, as happens when keys are let go while another window has the focus;
  // the loss itself has to clear axes and buttons.
  Send(FocusLostEvent());
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick1").y, 0);
  EXPECT_FALSE(input->IsButtonHeld("Jump"));
  EXPECT_FALSE(input->IsButtonHeld("Gas"));
}

TEST_F(InputTest, WindowKeysAreHandedToTheWindowAndUnboundKeysLeftAlone) {
  EXPECT_TRUE(input->HandleEvent(KeyEvent(SDL_SCANCODE_F1, true)));
  EXPECT_TRUE(input->HandleEvent(KeyEvent(SDL_SCANCODE_F9, true)));
  EXPECT_FALSE(input->HandleEvent(KeyEvent(SDL_SCANCODE_F7, true)));
  EXPECT_EQ(input->TakeWindowCommands(), (std::vector<std::string>{"help", "record"}));
  EXPECT_TRUE(input->TakeWindowCommands().empty());
}

// A canvas of its own: a look stick at the bottom left (x 40..240, y 480..680 on a 1280x720
// window, its middle at 140, 580) and a gas pedal at the bottom right.
struct TouchTest : InputTest {
  Joystick* stick = nullptr;
  void SetUp() override {
    InputTest::SetUp();
    GameObject& screen = world.CreateObject("TouchScreen");
    screen.AddComponent<Canvas>();
    GameObject& s = world.CreateObject("LookStick", &screen);
    auto& r = s.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.position = {40, 40};
    r.size = {200, 200};
    s.AddComponent<Image>();
    stick = &s.AddComponent<Joystick>();
    stick->axis = "JoyStick2";
    GameObject& pedal = world.CreateObject("GasPedal", &screen);
    auto& pr = pedal.AddComponent<RectTransform>();
    // Placed from the right-hand corner: x runs from 1280 - 40 - 120 = 1120 to 1240 and y from 560
    // to 680, so the middle is 1180, 620, where a test puts its finger.
    pr.anchorMin = pr.anchorMax = pr.pivot = {1, 0};
    pr.position = {-40, 40};
    pr.size = {120, 120};
    pedal.AddComponent<Image>();
    pedal.AddComponent<HoldButton>().button = "Gas";
    // The touch positions in the tests are window pixels, so the layout needs this size before
    // they can be matched to a control.
    input->SetWindowSize({1280, 720});
  }
};

TEST_F(TouchTest, AFingerOnTheJoystickPushesItsAxisUntilItLifts) {
  Send(FingerEvent(SDL_FINGERDOWN, 3, {140, 580}));
  Frame();
  EXPECT_FLOAT_EQ(stick->Read().x, 0);
  // The stick reaches 100 px from its middle, so 50 px right and 50 px up give 0.5 on both axes.
  // At x 600 the raw value would be 4.6, and it is held to 1.
  Send(FingerEvent(SDL_FINGERMOTION, 3, {190, 530}));
  Frame();
  EXPECT_NEAR(stick->Read().x, 0.5f, 1e-4);
  EXPECT_NEAR(stick->Read().y, 0.5f, 1e-4);            // up the screen is up the stick
  Send(FingerEvent(SDL_FINGERMOTION, 3, {600, 580}));  // dragged far past the edge
  Frame();
  EXPECT_FLOAT_EQ(stick->Read().x, 1);
  Send(FingerEvent(SDL_FINGERUP, 3, {600, 580}));
  Frame();
  EXPECT_FLOAT_EQ(stick->Read().x, 0);
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 0);
}

TEST_F(TouchTest, TheMouseDragsTheJoystickAsAFingerWould) {
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 140, 580));
  // 50 px left of the middle at 140 gives (90 - 140) / 100 = -0.5.
  Send(MouseMotionEvent(90, 580, -50, 0));
  Frame();
  EXPECT_NEAR(stick->Read().x, -0.5f, 1e-4);
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 90, 580));
  Frame();
  EXPECT_FLOAT_EQ(stick->Read().x, 0);
}

// A finger keeps the control it landed on, told apart by its id: lifting finger 2 centres the
// stick and leaves finger 1 holding Gas.
TEST_F(TouchTest, AFingerOnThePedalHoldsItsButtonAndTwoFingersAreApart) {
  Send(FingerEvent(SDL_FINGERDOWN, 1, {1180, 620}));  // the pedal
  Send(FingerEvent(SDL_FINGERDOWN, 2, {140, 580}));   // the stick, at the same time
  Send(FingerEvent(SDL_FINGERMOTION, 2, {140, 480}));
  Frame();
  EXPECT_TRUE(input->IsButtonHeld("Gas"));
  EXPECT_FLOAT_EQ(stick->Read().y, 1);
  Send(FingerEvent(SDL_FINGERUP, 2, {140, 480}));
  Frame();
  EXPECT_TRUE(input->IsButtonHeld("Gas"));
  EXPECT_FLOAT_EQ(stick->Read().y, 0);
  Send(FingerEvent(SDL_FINGERUP, 1, {1180, 620}));
  Frame();
  EXPECT_TRUE(input->IsButtonReleased("Gas"));
}

// Where the screen is laid out, a panel over a button takes the tap, and so the key too.
TEST_F(TouchTest, AKeyDoesNotReachAButtonUnderAPanel) {
  GameObject& screen = *world.Find("TouchScreen");
  GameObject& shop = world.CreateObject("ShopButton", &screen);
  shop.AddComponent<RectTransform>().size = {200, 80};
  shop.AddComponent<Image>();
  shop.AddComponent<Button>().onClick.push_back(Binding{Ref<GameObject>(world.Find("Player")), "Walker.Save", Value()});
  GameObject& panel = world.CreateObject("Panel", &screen);
  auto& r = panel.AddComponent<RectTransform>();
  // Anchored to all four edges with no extra size, the panel fills the screen, and it lies over
  // the shop button made before it.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  panel.AddComponent<Image>();
  EXPECT_EQ(input->ClickFirstVisible({"ShopButton"}), nullptr);
  EXPECT_EQ(Player().clicks, 0);
  panel.SetActive(false);
  EXPECT_EQ(input->ClickFirstVisible({"ShopButton"}), &shop);
  EXPECT_EQ(Player().clicks, 1);
}

TEST_F(TouchTest, AHiddenJoystickCannotBeTouched) {
  stick->GetGameObject().FindComponent<Image>()->SetEnabled(false);
  // The landing decides: a finger that lands on no control is not used, and sliding it across the
  // stick's place later does not take hold of it.
  EXPECT_FALSE(input->HandleEvent(FingerEvent(SDL_FINGERDOWN, 3, {140, 580})));
  Send(FingerEvent(SDL_FINGERMOTION, 3, {190, 530}));
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("JoyStick2").x, 0);
}

// Through SDL's own queue, as the window reads it: the offscreen video driver needs no display.
TEST(SdlInputThroughSdl, EventsPushedToSdlReachTheGame) {
  // SDL picks its video driver during initialisation, so the variable has to be set before
  // SDL_Init.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  RegisterFixtureTypes();
  {
    // The inner scope destroys the world and its input before SDL_Quit.
    World world;
    world.SetSceneLoader([](World&, const std::string& n) { return BuildFixtureScene(n); });
    ASSERT_TRUE(world.LoadSceneNow("Field"));
    auto& input = world.GetServices().SetInput(std::make_unique<SdlInput>(world, KeyBindings::Defaults()));
    SDL_Event down = KeyEvent(SDL_SCANCODE_D, true);
    SDL_Event click = KeyEvent(SDL_SCANCODE_C, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleEvent(e);
    for (int i = 0; i < 30; ++i) {
      input.BeforeFrame();
      world.Frame();
    }
    // D is never let go: 30 frames of 1/60 s at 3 units a second make 1.5.
    EXPECT_NEAR(world.Find("Player")->GetTransform().GetPosition().x, 30 * 3.0 / 60, 1e-4);
    EXPECT_EQ(world.Find("Player")->FindComponent<Walker>()->clicks, 1);
  }
  SDL_Quit();
}

// A game controller as SDL reports one (a virtual device: no hardware needed), from being plugged
// in to being pulled out.
TEST(SdlInputThroughSdl, AGameControllerMovesClicksAndLetsGoWhenPulledOut) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  RegisterFixtureTypes();
  {
    World world;
    world.SetSceneLoader([](World&, const std::string& n) { return BuildFixtureScene(n); });
    ASSERT_TRUE(world.LoadSceneNow("Field"));
    auto& input = world.GetServices().SetInput(std::make_unique<SdlInput>(world, KeyBindings::Defaults()));
    auto pump = [&] {
      SDL_Event e;
      while (SDL_PollEvent(&e)) input.HandleEvent(e);
      input.BeforeFrame();
      world.Frame();
    };
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // SDL sends controller events only for an opened controller, so the input must take in the
    // plug-in event before the axes move.
    pump();  // plugged in
    // Setting a virtual axis only stores the value; the event follows when SDL next updates its
    // joysticks, which polling the queue does.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    pump();
    EXPECT_FLOAT_EQ(input.GetAxis("JoyStick1").x, 1);
    EXPECT_TRUE(input.IsButtonHeld("Gas"));
    EXPECT_EQ(world.Find("Player")->FindComponent<Walker>()->clicks, 1);  // Start: Pause_Btn
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    // The test never sets the axis or the trigger back to 0, so unplugging has to clear them.
    pump();  // pulled out: nothing stays pushed
    pump();
    EXPECT_FLOAT_EQ(input.GetAxis("JoyStick1").x, 0);
    EXPECT_FALSE(input.IsButtonHeld("Gas"));
  }
  SDL_Quit();
}

}  // namespace
}  // namespace engine
