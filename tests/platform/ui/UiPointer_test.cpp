/*
 * Drives a UiPointer by hand over a small canvas and checks what reaches the widgets: clicks
 * through a button's binding to a counter, and typed text through a draft to an input field. A
 * press picks the widget and a release decides whether it counts, so the tests vary the two points
 * and the button's state between them. Text stays in the pointer's draft until the edit ends, and
 * only then reaches the field and its end-edit binding. Positions are window pixels with y down,
 * in a window at scale 1, so they match the layout's reference pixels.
 */
#include "platform/ui/UiPointer.h"

#include <gtest/gtest.h>

#include "platform/ui/ScreenLayout.h"
#include "tests/platform/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiWorld;

constexpr Vec2 kWindow{1280, 720};

// The base is built before the members, so the world, canvas and counter exist by the time the
// pointer takes the world and AddButton binds to the counter. Keep the world in the base for that
// reason.
struct PointerWorld : UiWorld {
  UiPointer pointer{world};
  // Centred in a 1280 by 720 window, the button covers x 540 to 740 and y 320 to 400; the points
  // used below are chosen against these edges.
  Button* play = &AddButton("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});

  void Click(Vec2 at) { Drag(at, at); }
  // Sends no movement between press and release, so the outcome rests on the two end points alone.
  // The frame afterwards would expose a click that was delivered late or twice.
  void Drag(Vec2 from, Vec2 to) {
    pointer.PointerDown(kWindow, from);
    pointer.PointerUp(kWindow, to);
    world.Frame();
  }
};

// At once, between frames, where a script's `press` lands: a recorded click replays on its frame.
TEST(UiPointer, AClickOnAButtonRunsItsOperationAsItIsReleased) {
  PointerWorld w;
  EXPECT_TRUE(w.pointer.PointerDown(kWindow, {640, 360}));
  EXPECT_EQ(w.pointer.GetPressed(), w.play) << "held down, it shows pressed";
  EXPECT_EQ(w.counter->clicks, 0) << "a press alone clicks nothing";
  // Released 10 pixels away in x and y but still over the button: a click needs the same widget,
  // not the same point.
  w.pointer.PointerUp(kWindow, {650, 370});
  EXPECT_EQ(w.pointer.GetPressed(), nullptr);
  EXPECT_EQ(w.counter->clicks, 1);
  w.world.Frame();
  EXPECT_EQ(w.counter->clicks, 1);
}

TEST(UiPointer, OnlyAPressAndReleaseOnAClickableButtonClicks) {
  struct Case {
    const char* name;
    Vec2 down, up;
    bool interactable, active;
    int clicks;
  };
  // The edge case presses and releases one pixel inside opposite corners, while the one beside it
  // lies 20 pixels below the bottom edge at y 400.
  const Case cases[] = {
      {"on the button", {640, 360}, {640, 360}, true, true, 1},
      {"its edge", {541, 321}, {739, 399}, true, true, 1},
      {"beside it", {640, 420}, {640, 420}, true, true, 0},
      {"dragged off before release", {640, 360}, {900, 360}, true, true, 0},
      {"dragged on from beside", {900, 360}, {640, 360}, true, true, 0},
      {"not interactable", {640, 360}, {640, 360}, false, true, 0},
      {"hidden", {640, 360}, {640, 360}, true, false, 0},
  };
  for (const Case& c : cases) {
    PointerWorld w;
    w.play->interactable = c.interactable;
    w.play->GetGameObject().SetActive(c.active);
    w.Drag(c.down, c.up);
    EXPECT_EQ(w.counter->clicks, c.clicks) << c.name;
  }
}

TEST(UiPointer, AButtonTurnedOffWhileHeldDownIsNotClicked) {
  PointerWorld w;
  w.pointer.PointerDown(kWindow, {640, 360});
  w.play->interactable = false;
  w.pointer.PointerUp(kWindow, {640, 360});
  w.world.Frame();
  EXPECT_EQ(w.counter->clicks, 0);
}

TEST(UiPointer, TypingEditsAFieldUntilTheEditEnds) {
  PointerWorld w;
  // Hung 40 pixels below the top centre, the field covers y 40 to 100, well clear of the button.
  // It must be called Name and sit directly under the canvas, because Edited looks it up as
  // "Canvas/Name".
  GameObject& nameObject = w.Place("Name", {0.5f, 1}, {0.5f, 1}, {0, -40}, {400, 60});
  InputField& field = nameObject.AddComponent<InputField>();
  field.text = "Rob";
  field.characterLimit = 6;
  Binding end;
  end.target = &w.counter->GetGameObject();
  end.call = "ClickCounter.Edited";
  field.onEndEdit.push_back(end);

  ScreenRect r;
  ASSERT_TRUE(FindScreenRect(w.world, kWindow, nameObject, r));
  w.pointer.PointerDown(kWindow, r.Center());
  w.pointer.PointerUp(kWindow, r.Center());
  ASSERT_EQ(w.pointer.GetFocused(), &field);
  EXPECT_EQ(w.pointer.GetDraft(), "Rob");
  w.pointer.TypeText("ö");  // two bytes, one character
  w.pointer.TypeText("tron");
  // "Robö" is already four characters, so only "tr" of "tron" fits under the limit of six; a count
  // in bytes would have stopped one letter sooner.
  EXPECT_EQ(w.pointer.GetDraft(), "Robötr") << "six characters at most, counted as characters";
  w.pointer.Backspace();
  w.pointer.Backspace();
  w.pointer.Backspace();
  EXPECT_EQ(w.pointer.GetDraft(), "Rob") << "backspace takes the whole ö";
  w.pointer.TypeText("in");
  EXPECT_EQ(field.text, "Rob") << "the field keeps its text while it is edited";

  // A press elsewhere ends the edit: the field gets the text as typed, and its end-edit runs.
  w.Click({640, 360});
  EXPECT_EQ(w.pointer.GetFocused(), nullptr);
  EXPECT_EQ(field.text, "Robin");
  EXPECT_EQ(w.counter->edited, "Robin");
  EXPECT_EQ(w.counter->clicks, 1) << "the same press reached the button below";
}

TEST(UiPointer, TheCharacterLimitNeverSplitsACharacter) {
  EXPECT_EQ(CountCharacters("Robö"), 4u);
  UiWorld ui;
  GameObject& o = ui.Place("Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
  InputField& field = o.AddComponent<InputField>();
  field.characterLimit = 3;
  // Typed straight into the field with no pointer or draft. The four characters take eight bytes,
  // and the limit of three keeps the first six.
  field.Type("äöüß");
  EXPECT_EQ(field.text, "äöü");
}

}  // namespace
}  // namespace engine
