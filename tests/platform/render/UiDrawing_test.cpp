/*
 * Drives the window the way a player would and checks both the picture and the effect on the
 * components. Input is pushed onto SDL's event queue, Show takes it in and draws a frame, and then
 * pixels, click counts or component fields are read. RectOf gives the place of a laid-out object,
 * so most samples and clicks follow the layout instead of fixed coordinates. Many tests read a
 * pixel before and after a change and compare the two, which makes the order of reads and Shows
 * matter. Picture files, screenshots, the font fallback and a failed window opening are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/render/PngFiles.h"
#include "platform/ui/Pictures.h"
#include "tests/platform/render/WindowFixture.h"

namespace engine {
namespace {

using testing::Rgb;
using testing::WindowTest;

// In bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.9 * 255 = 229.5, rounded to 230.
constexpr Rgb kBlue{51, 102, 230};  // the fixture's button colour, {0.2, 0.4, 0.9}

// The margins over red and green keep white and grey out, however bright: 255, 255, 255 passes the
// first test and fails the second.
bool Bluish(Rgb c) { return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 40; }
bool Grey(Rgb c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; }

// Adds a Play button in the middle of the window to the plain fixture. The base set-up runs first,
// because the button is placed in what it prepares; play only points at a button that belongs to
// the world.
struct UiDrawing : WindowTest {
  Button* play = nullptr;
  void SetUp() override {
    WindowTest::SetUp();
    play = &AddButton("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  }
};

TEST_F(UiDrawing, AButtonShowsPressedWhileHeldAndClicksOnRelease) {
  Show();
  const ScreenRect r = RectOf(play->GetGameObject());
  const Rgb up = At(r.Center());
  EXPECT_TRUE(Bluish(up)) << up;
  const int blueUp = CountNear(r, up, 6);
  EXPECT_GT(blueUp, static_cast<int>(r.width * r.height * 0.9f)) << "the button fills its rectangle";

  PushMouse(true, r.Center());
  Show();
  const Rgb down = At(r.Center());
  // The margin of 60 is over the sum of three channels, about 20 a channel, so rounding alone
  // cannot pass for darkening.
  EXPECT_LT(down.Sum() + 60, up.Sum()) << "pressed, it darkens: " << down << " against " << up;
  EXPECT_EQ(counter->clicks, 0) << "a press alone clicks nothing";

  PushMouse(false, r.Center());
  Show();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_TRUE(At(r.Center()).Near(up, 3)) << "released, it looks as before: " << At(r.Center());
}

TEST_F(UiDrawing, AClickOnTheButtonRunsItsOperationAndOneBesideItDoesNot) {
  Show();
  const ScreenRect r = RectOf(play->GetGameObject());
  const Vec2 beside{r.x + r.width / 2, r.y + r.height + 10};
  // A point outside the window would miss the button for the wrong reason, so the test stops here
  // if the layout leaves no room.
  ASSERT_LT(beside.y, height);
  for (Vec2 at : {beside, Vec2{r.x - 5, r.y + 5}}) {
    PushMouse(true, at);
    PushMouse(false, at);
    Show();
  }
  EXPECT_EQ(counter->clicks, 0);
  // Press and release are queued together and met within a single frame, as in the misses above;
  // that this pair does click shows that the misses failed by position, not by timing.
  PushMouse(true, {r.x + 2, r.y + 2});
  PushMouse(false, {r.x + 2, r.y + 2});
  Show();
  EXPECT_EQ(counter->clicks, 1) << "a corner of the button is the button";
}

TEST_F(UiDrawing, ADisabledButtonIsGreyAndTakesNoClick) {
  play->interactable = false;
  Show();
  const ScreenRect r = RectOf(play->GetGameObject());
  EXPECT_TRUE(Grey(At(r.Center()))) << At(r.Center());
  PushMouse(true, r.Center());
  Show();
  // Read while the mouse is still down and compared after the release; a disabled button that
  // darkened under the press would differ between the two.
  const Rgb held = At(r.Center());
  PushMouse(false, r.Center());
  Show();
  EXPECT_EQ(counter->clicks, 0);
  EXPECT_TRUE(held.Near(At(r.Center()), 3)) << "nor does it show pressed";
}

TEST_F(UiDrawing, APanelCoversWhatLiesUnderItAndNothingElse) {
  Button& other = AddButton("Other", {0, 0}, {0, 0}, {20, 20}, {160, 80});
  // Same anchor and offset as the Play button but 500 by 300 against 300 by 120, so it covers that
  // button completely.
  GameObject& panel = Place("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 300});
  panel.AddComponent<Image>().color = {0.1f, 0.7f, 0.2f};
  Show();
  const ScreenRect r = RectOf(play->GetGameObject());
  const ScreenRect p = RectOf(panel);
  EXPECT_EQ(CountNear(r, kBlue, 30), 0) << "none of the covered button shows";
  EXPECT_GT(CountNear(p, At(p.Center()), 4), static_cast<int>(p.width * p.height * 0.98f));
  EXPECT_TRUE(Bluish(At(RectOf(other.GetGameObject()).Center()))) << "a button beside the panel still shows";
  EXPECT_TRUE(At(5, 5).Near(testing::ToRgb(lighting->skyColor), 3)) << "and the scene around it";

  PushMouse(true, r.Center());
  PushMouse(false, r.Center());
  Show();
  EXPECT_EQ(counter->clicks, 0) << "the panel takes the click";
  // The same click at the same spot now gets through. A total of exactly one also shows that the
  // covered click was dropped, not kept for later.
  panel.SetActive(false);
  PushMouse(true, r.Center());
  PushMouse(false, r.Center());
  Show();
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiDrawing, ResizedTo800x600TheButtonsStayInside) {
  // The play scene's corners: a joystick bottom-left, a column of buttons bottom-right, a profile top-left.
  std::vector<Button*> buttons = {play};
  buttons.push_back(&AddButton("Stick", {0, 0}, {0, 0}, {40, 40}, {200, 200}));
  for (int row = 0; row < 3; ++row) {
    // The rows start at 270, 350 and 430; at 66 high they leave gaps of 14, so the buttons do not
    // overlap.
    buttons.push_back(&AddButton("Column" + std::to_string(row), {1, 0}, {1, 0}, {-40, 270.0f + 80 * row}, {170, 66}));
  }
  buttons.push_back(&AddButton("Profile", {0, 1}, {0, 1}, {24, -24}, {110, 110}));
  window->GetWindow().SetSize(800, 600);
  Show();
  // The limits below are written as 800 and 600, so they mean something only if the resize really
  // took effect.
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  for (Button* b : buttons) {
    const ScreenRect r = RectOf(b->GetGameObject());
    const std::string name = b->GetGameObject().GetName();
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, 800) << name;
    EXPECT_LE(r.y + r.height, 600) << name;
    EXPECT_TRUE(Bluish(At(r.Center()))) << name << " is drawn where it is laid out: " << At(r.Center());
    EXPECT_TRUE(Bluish(At(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2)))) << name;
  }
}

TEST_F(UiDrawing, AnImageFillsFromTheLeftByItsAmount) {
  Image& bar = *play->GetGameObject().FindComponent<Image>();
  bar.fillAmount = 0.5f;
  Show();
  const ScreenRect r = RectOf(play->GetGameObject());
  // Samples on either side of the cut: on a bar 300 wide, half filled, the edge is at 150 and the
  // samples are at 75 and 225.
  EXPECT_TRUE(Bluish(At(static_cast<int>(r.x + r.width * 0.25f), static_cast<int>(r.y + r.height / 2))));
  EXPECT_FALSE(Bluish(At(static_cast<int>(r.x + r.width * 0.75f), static_cast<int>(r.y + r.height / 2))));
  bar.fillAmount = 0;
  Show();
  EXPECT_EQ(CountNear(r, kBlue, 30), 0);
}

TEST_F(UiDrawing, TextsShowInTheirColour) {
  // A child of the button with the same centre and size, so the white letters are counted against
  // blue, not against the sky.
  GameObject& label = Place("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}, &play->GetGameObject());
  Text& text = label.AddComponent<Text>();
  text.text = "PLAY";
  text.fontSize = 60;
  text.color = {1, 1, 1};
  Show();
  const ScreenRect r = RectOf(label);
  const int white = CountNear(r, {255, 255, 255}, 30);
  EXPECT_GT(white, 100) << "the letters are drawn";
  text.text.clear();
  Show();
  EXPECT_EQ(CountNear(r, {255, 255, 255}, 30), 0);
}

TEST_F(UiDrawing, PicturesComeFromFilesOrFromPixelsAndAMissingOneIsAPlaceholder) {
  const std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("formshift-ui-" + std::to_string(::getpid()));
  std::filesystem::create_directories(content / "sprites");
  ASSERT_EQ(WritePng((content / "sprites" / "green.png").string(), 2, 2,
                     std::vector<unsigned char>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}),
            "");
  ContentRoot::Set(content);
  Image& image = *play->GetGameObject().FindComponent<Image>();
  // White as the tint leaves the picture's own colours unchanged, so they can be compared almost
  // exactly.
  image.color = {1, 1, 1};
  const ScreenRect r = RectOf(play->GetGameObject());

  image.sprite = "green";
  Show();
  EXPECT_TRUE(At(r.Center()).Near({0, 255, 0}, 3)) << At(r.Center());

  // Pixels handed over at run time, replaced under the same name.
  std::vector<unsigned char> red(4 * 4 * 4, 0);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  ASSERT_TRUE(PictureBank::Put("download:icon", 4, 4, red));
  // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes; 10 are too few and must be refused.
  EXPECT_FALSE(PictureBank::Put("download:short", 4, 4, std::vector<unsigned char>(10)));
  image.sprite = "download:icon";
  Show();
  EXPECT_TRUE(At(r.Center()).Near({255, 0, 0}, 3)) << At(r.Center());
  std::vector<unsigned char> white(4 * 4 * 4, 255);
  // The sprite name stays the same and the red version has already been drawn, so a texture kept
  // by name alone would still show red.
  ASSERT_TRUE(PictureBank::Put("download:icon", 4, 4, white));
  Show();
  EXPECT_TRUE(At(r.Center()).Near({255, 255, 255}, 3)) << At(r.Center());

  // Capture starts just before the missing name is used, and three frames follow, so a message
  // written per frame would be counted three times.
  LogCapture log;
  image.sprite = "nowhere";
  for (int i = 0; i < 3; ++i) Show();
  int said = 0;
  for (const LogLine& l : log.Lines()) said += l.text.find("picture \"nowhere\" is missing") != std::string::npos;
  EXPECT_EQ(said, 1) << "logged once, not every frame";
  // The checker: magenta and grey squares.
  int magenta = 0;
  for (int x = static_cast<int>(r.x); x < r.x + r.width; x += 3) {
    const Rgb c = At(x, static_cast<int>(r.y + r.height / 2));
    magenta += c.r > 180 && c.g < 80 && c.b > 150;
  }
  EXPECT_GT(magenta, 5);
  // The content root is shared by the whole process, so it is cleared before the folder it points
  // to is removed.
  ContentRoot::Set({});
  std::filesystem::remove_all(content);
}

TEST_F(UiDrawing, EveryEventReachesTheInputHookBeforeTheFrame) {
  std::vector<std::string> seen;
  window->SetEventHook([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) seen.push_back("key " + std::string(SDL_GetKeyName(e.key.keysym.sym)));
    if (e.type == SDL_MOUSEBUTTONDOWN) seen.push_back("press");
  });
  // The hook runs before the frame is counted: the count is still 0 ahead of the first frame,
  // hence the + 1.
  window->SetBeforeFrameHook([&] { seen.push_back("frame " + std::to_string(world.GetFrameCount() + 1)); });
  PushKey(SDLK_SPACE);
  PushMouse(true, {5, 5});
  Show();
  PushKey(SDLK_a);
  Show();
  // Compared as a whole list, so a late event, a repeated one or a hook run out of order fails as
  // well as a lost one.
  const std::vector<std::string> want = {"key Space", "press", "frame 1", "key A", "frame 2"};
  EXPECT_EQ(seen, want);
}

TEST_F(UiDrawing, F3ShowsTheFrameOverlay) {
  Show();
  const Rgb before = At(40, 20);
  PushKey(SDLK_F3);
  Show();
  EXPECT_TRUE(window->IsOverlayShown());
  EXPECT_FALSE(At(40, 20).Near(before, 10)) << "the overlay covers the top-left corner";
  EXPECT_GT(window->GetLastTimes().total, 0);
  PushKey(SDLK_F3);
  Show();
  EXPECT_FALSE(window->IsOverlayShown());
  EXPECT_TRUE(At(40, 20).Near(before, 3));
}

TEST_F(UiDrawing, AScreenshotIsThePictureOnScreen) {
  Show();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_EQ(window->Screenshot(path), "");
  int w = 0, h = 0;
  std::string error;
  std::vector<unsigned char> png = ReadPng(path, w, h, error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  // Rows follow each other at four bytes a pixel: for a 640 by 360 picture the middle is (180 *
  // 640 + 320) * 4 = 462080.
  const std::size_t centre = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_TRUE(Rgb({png[centre], png[centre + 1], png[centre + 2]}).Near(At(w / 2, h / 2), 1));
  EXPECT_EQ(png[centre + 3], 255);
  std::filesystem::remove(path);
  // Success is an empty string, so a path that cannot be written has to give back some message.
  EXPECT_NE(window->Screenshot("/nonexistent-dir/shot.png"), "");
}

TEST_F(UiDrawing, JoysticksShowWhereTheyPointAndHeldButtonsShowHeld) {
  GameObject& stickObject = Place("Stick", {0, 0}, {0, 0}, {20, 20}, {200, 200});
  Joystick& stick = stickObject.AddComponent<Joystick>();
  GameObject& gasObject = Place("Gas", {1, 0}, {1, 0}, {-20, 20}, {150, 150});
  HoldButton& gas = gasObject.AddComponent<HoldButton>();
  Show();
  const ScreenRect s = RectOf(stickObject), g = RectOf(gasObject);
  // At 0.8 of the width the point lies well off the centre: 160 against 100 on a stick 200 wide.
  const Vec2 centre = s.Center(), right{s.x + s.width * 0.8f, s.y + s.height / 2};
  const Rgb knobAtRest = At(centre), rightAtRest = At(right);
  const Rgb gasUp = At(g.Center());
  // The state is set on the components directly, without touch events, so this checks the drawing
  // alone.
  stick.touchValue = {1, 0};
  gas.touchHeld = true;
  Show();
  EXPECT_LT(At(centre).Sum() + 60, knobAtRest.Sum()) << "the knob has left the middle: " << At(centre);
  EXPECT_GT(At(right).Sum(), rightAtRest.Sum() + 60) << "and shows to the right: " << At(right);
  EXPECT_LT(At(g.Center()).Sum() + 60, gasUp.Sum()) << "held, the pedal darkens: " << At(g.Center());
}

TEST_F(UiDrawing, TypingInTheWindowFillsAFieldAndEnterEndsTheEdit) {
  GameObject& nameObject = Place("Name", {0.5f, 1}, {0.5f, 1}, {0, -20}, {400, 60});
  InputField& field = nameObject.AddComponent<InputField>();
  Show();
  const ScreenRect r = RectOf(nameObject);
  PushMouse(true, r.Center());
  PushMouse(false, r.Center());
  Show();
  // Typed text goes to a field only during an edit, so without the focus from the click the rest
  // would prove nothing.
  ASSERT_TRUE(window->IsTyping());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL hands text over as UTF-8 in a fixed array; the size passed here keeps the copy within it.
  // The ë takes two bytes, so the name also checks that letters beyond ASCII survive.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Zoë");
  SDL_PushEvent(&text);
  Show();
  EXPECT_GT(CountNear(r, {20, 20, 24}, 20), 20) << "the typed letters show";
  EXPECT_EQ(field.text, "") << "not the field's until the edit ends";
  PushKey(SDLK_RETURN);
  Show();
  EXPECT_FALSE(window->IsTyping());
  EXPECT_EQ(field.text, "Zoë");
}

// Names a font file that does not exist, so that opening the window has to fall back to another
// font.
struct MissingFont : WindowTest {
  void Configure(WindowSettings& s) override { s.font = "/nonexistent/NoSuchFont.ttf"; }
};

TEST_F(MissingFont, IsLoggedAndTextsStillShow) {
  LogCapture log;
  // The fixture's window was opened before the capture existed. It is closed and a new one opened
  // with the same settings, so that the message is written while the log is being captured.
  window.reset();
  WindowSettings settings;
  Configure(settings);
  std::string error;
  window = GameWindow::Open(world, settings, error);
  ASSERT_TRUE(window) << error;
  // Guards the Lines()[0] below, which needs at least one line; the font message is expected to be
  // the first.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("font /nonexistent/NoSuchFont.ttf is missing"), std::string::npos)
      << log.Lines()[0].text;
  GameObject& label = Place("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  Text& text = label.AddComponent<Text>();
  text.text = "PLAY";
  text.color = {1, 1, 1};
  Show();
  EXPECT_GT(CountNear(RectOf(label), {255, 255, 255}, 30), 10);
}

// Uses no fixture, as the window is expected not to open.
TEST(WindowOpening, WithoutAVideoDriverSaysWhyInOneLine) {
  // The last argument, 1, replaces a driver already set in the environment, such as one chosen for
  // running without a screen.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  World world;
  std::string error;
  EXPECT_EQ(GameWindow::Open(world, {}, error), nullptr);
  EXPECT_NE(error.find("no display for a window"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine
