// Clip files: what a valid one reads as, the faults a bad one is named by, and key sampling.

#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/ContentRoot.h"

namespace engine {
namespace {

// Checks how clip JSON becomes an AnimationClip and how a track's keys turn into a value at a
// given time. Valid text goes through ParseOrFail, which hands the parser a fixed path and reports
// a null result without stopping the test, so its callers assert before they dereference. Faulty
// text goes straight to Parse, which returns null and fills the error string that the tests then
// search. Sampling is tried on tracks built by hand, and the last test loads the real content
// files by name.
std::shared_ptr<AnimationClip> ParseOrFail(const char* text) {
  std::string error;
  auto clip = AnimationClip::Parse(text, "content/animations/Test.json", error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

TEST(AnimationClip, ReadsTracksAndEvents) {
  auto clip = ParseOrFail(R"(// comments are allowed
    {"length": 2, "loop": true,
     "tracks": [{"path": "Panel/Star1", "component": "Tint", "field": "color", "channel": "a",
                 "keys": [[0, 0], [0.5, 1]]},
                {"property": "active", "keys": [[0, false], [1, true]]}],
     "events": [{"time": 1.5, "path": "Panel", "call": "Recorder.Say", "argument": "hi"},
                {"time": 0.5, "call": "Count", "argument": 3},
                {"time": 1, "call": "Scale", "argument": 0.5},
                {"time": 0.5, "call": "Mark"}]})");
  ASSERT_NE(clip, nullptr);
  // The text holds no name, so this is the stem of the path ParseOrFail passes in:
  // content/animations/Test.json gives Test.
  EXPECT_EQ(clip->name, "Test");
  EXPECT_EQ(clip->length, 2);
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(clip->tracks.size(), 2u);
  const ClipTrack& alpha = clip->tracks[0];
  EXPECT_EQ(alpha.path, "Panel/Star1");
  EXPECT_EQ(alpha.target, TrackTarget::Field);
  EXPECT_EQ(alpha.component, "Tint");
  EXPECT_EQ(alpha.field, "color");
  EXPECT_EQ(alpha.channel, "a");
  // The shape follows from the key values and is not written in the file: 0 and 1 make a Number
  // track, while false and true below make a Flag track.
  EXPECT_EQ(alpha.shape, KeyShape::Number);
  ASSERT_EQ(alpha.keys.size(), 2u);
  EXPECT_EQ(alpha.keys[1].time, 0.5);
  EXPECT_EQ(alpha.keys[1].value[0], 1);
  EXPECT_EQ(clip->tracks[1].path, "");
  EXPECT_EQ(clip->tracks[1].target, TrackTarget::Active);
  EXPECT_EQ(clip->tracks[1].shape, KeyShape::Flag);
  // Events by time; equal times keep file order.
  ASSERT_EQ(clip->events.size(), 4u);
  // The file lists the times 1.5, 0.5, 1 and 0.5, so the sorted order is Count, Mark, Scale,
  // Recorder.Say.
  EXPECT_EQ(clip->events[0].call, "Count");
  // A whole number in the file stays an integer, while 0.5 becomes a double.
  EXPECT_EQ(clip->events[0].argument, Value(int64_t{3}));
  EXPECT_EQ(clip->events[1].call, "Mark");
  EXPECT_TRUE(clip->events[1].argument.IsNone());
  EXPECT_EQ(clip->events[2].argument, Value(0.5));
  EXPECT_EQ(clip->events[3].path, "Panel");
  EXPECT_EQ(clip->events[3].argument, Value("hi"));
}

TEST(AnimationClip, LengthDefaultsToTheLatestKeyOrEvent) {
  // No length is written, so the larger of the last key's 1.25 s and the event's 0.75 s is taken.
  auto clip = ParseOrFail(R"({"tracks": [{"property": "position", "keys": [[0.5, [0, 0, 0]], [1.25, [1, 1, 1]]]}],
                              "events": [{"time": 0.75, "call": "Mark"}]})");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->length, 1.25);
}

TEST(AnimationClip, FaultsNameTheFileAndThePlace) {
  // Each error is a fragment of the expected message, so a row may leave out the path or the end
  // of the text. Some rows rest on derived values: the looping clip has one event at 0 s, so its
  // length works out as 0 and is refused, and 1e39 fits a double but is beyond a float's largest
  // value of about 3.4e38.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1, 2]", "Test.json: expects an object"},
      {R"({"lenght": 1})", "Test.json: unknown key \"lenght\" (expected length, loop, tracks, events)"},
      {R"({"length": -1})", "Test.json: length: a time may not be negative"},
      {R"({"length": "long"})", "Test.json: length: expects a number"},
      {R"({"loop": 1})", "Test.json: loop: expects true or false"},
      {R"({"loop": true, "events": [{"time": 0, "call": "Mark"}]})", "length: a looping clip needs a length above 0"},
      {R"({"tracks": {}})", "Test.json: tracks: expects a list"},
      {R"({"tracks": [{"keys": [[0, 1]]}]})", "tracks[0]: names either a \"component\" and its \"field\", or a"},
      {R"({"tracks": [{"component": "Image", "keys": [[0, 1]]}]})", "tracks[0]: a field track names both"},
      {R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
       "tracks[0]: property: \"colour\" is not one of position, scale, rotation, active"},
      {R"({"tracks": [{"property": "position"}]})", "tracks[0]: has no keys"},
      {R"({"tracks": [{"property": "position", "keys": []}]})", "tracks[0]: keys: expects a list of at least one"},
      {R"({"tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1]]}]})",
       "tracks[0]: keys[1]: expects [time, value]"},
      {R"({"tracks": [{"property": "position", "keys": [[1, [0, 0, 0]], [0.5, [1, 1, 1]]]}]})",
       "tracks[0]: keys[1]: keys go in time order (0.5 s comes after 1 s)"},
      {R"({"tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, 2]]}]})",
       "tracks[0]: keys[1]: a key's value has another kind than the first key's"},
      {R"({"tracks": [{"property": "position", "keys": [[0, "up"]]}]})",
       "keys[0]: a key's value is a number, true / false, or a list of 2 to 4 numbers"},
      {R"({"tracks": [{"property": "position", "keys": [[0, [0, 0, 1e39]]]}]})", "keys[0]: number out of range"},
      {R"({"tracks": [{"property": "position", "keys": [[0, 1]]}]})",
       "tracks[0]: a position or scale takes [x, y, z] keys, or numbers with a channel x, y or z"},
      {R"({"tracks": [{"property": "scale", "channel": "a", "keys": [[0, 1]]}]})",
       "tracks[0]: a position or scale takes"},
      {R"({"tracks": [{"property": "rotation", "channel": "y", "keys": [[0, 90]]}]})",
       "tracks[0]: a rotation takes Euler angles [x, y, z] in degrees, driven whole (no channel)"},
      {R"({"tracks": [{"property": "active", "keys": [[0, 1]]}]})",
       "tracks[0]: the active flag takes true / false keys"},
      {R"({"tracks": [{"component": "Image", "field": "color", "channel": "alpha", "keys": [[0, 1]]}]})",
       "tracks[0]: channel: \"alpha\" is not one of x, y, z, r, g, b, a"},
      {R"({"tracks": [{"component": "Image", "field": "color", "channel": "a", "keys": [[0, [1, 1]]]}]})",
       "tracks[0]: a channel's keys are single numbers"},
      {R"({"events": [{"call": "Mark"}]})", "events[0]: has no time"},
      {R"({"events": [{"time": 1}]})", "events[0]: has no call"},
      {R"({"events": [{"time": 1, "call": ""}]})", "events[0]: call: is empty"},
      {R"({"events": [{"time": 1, "call": "Mark", "argument": [1]}]})",
       "events[0]: argument: expects a number or a text"},
      {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1.5, [1, 1, 1]]]}]})",
       "length: a key or event at 1.5 s is past the clip's length of 1 s"},
      {R"({"length": 1,})", "Test.json: parse error at line 1"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
       "Test.json: nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(c.text, "content/animations/Test.json", error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // With position 0, rfind can match only at the very start, so this demands that the message
    // opens with the full path, which the fragment search does not prove.
    EXPECT_EQ(error.rfind("content/animations/Test.json: ", 0), 0u) << error;
  }
}

TEST(AnimationClip, EveryFaultOfAFileIsListed) {
  std::string error;
  // Three separate faults in one text: parsing has to go on past the first for the other two to be
  // reported.
  EXPECT_EQ(AnimationClip::Parse(R"({"loop": 3, "tracks": [{"property": "spin", "keys": [[0, 1]]}],
                                     "events": [{"time": -1, "call": "Mark"}]})",
                                 "content/animations/Test.json", error),
            nullptr);
  // The newline belongs to the search, since faults stand one to a line and others follow this
  // one.
  EXPECT_NE(error.find("loop: expects true or false\n"), std::string::npos) << error;
  EXPECT_NE(error.find("tracks[0]: property: \"spin\""), std::string::npos) << error;
  EXPECT_NE(error.find("events[0]: time: a time may not be negative"), std::string::npos) << error;
}

TEST(ClipTrack, SamplesBetweenAroundAndOnItsKeys) {
  ClipTrack track;
  track.shape = KeyShape::Vec2;
  // A jump at 1 s: two keys at one time.
  track.keys = {{0.5, {0, 10}}, {1, {1, 20}}, {1, {5, 0}}, {2, {7, 2}}};
  // Between keys the value is linear: 0.75 is halfway from 0.5 to 1 and gives (0.5, 15), and 1.5
  // is halfway from 1 to 2 and gives (6, 1). Outside the keys the nearest one holds, so 0 reads as
  // the first key and 9 as the last. At the jump the later of the two keys wins.
  struct Case {
    double t;
    double x, y;
  } cases[] = {
      {0, 0, 10}, {0.5, 0, 10}, {0.75, 0.5, 15}, {0.999999, 5, 0},  // within the epsilon of the jump
      {1, 5, 0},  {1.5, 6, 1},  {2, 7, 2},       {9, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // With an epsilon of 1e-5, 0.999999 counts as having reached 1 s. Plain interpolation there
    // would give about (1, 20), the value before the jump.
    auto v = track.Sample(c.t, 1e-5);
    EXPECT_NEAR(v[0], c.x, 1e-9);
    EXPECT_NEAR(v[1], c.y, 1e-9);
  }
  ClipTrack flag;
  flag.shape = KeyShape::Flag;
  flag.keys = {{0.5, {1}}, {1, {0}}};
  EXPECT_EQ(flag.Sample(0, 1e-5)[0], 1);  // before the first key: the first value
  // A flag steps and is not blended: interpolation at 0.99 would give 0.02, yet the first key's 1
  // holds until the next key is reached.
  EXPECT_EQ(flag.Sample(0.99, 1e-5)[0], 1);
  EXPECT_EQ(flag.Sample(1, 1e-5)[0], 0);
}

TEST(AnimationClip, TheSampleClipsLoad) {
  // Load takes a bare name, so the content root has to be set before it can find the file.
  ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  // The folder itself supplies the list, so a clip added there is tested with no change here.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(FORMSHIFT_CONTENT_DIR) / "animations")) {
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    auto clip = AnimationClip::Load(name, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length, 0);
  }
}

}  // namespace
}  // namespace engine
