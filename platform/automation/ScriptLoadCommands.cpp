// Loading scenes and the passing of time: load, advance, frames, wait jobs, the time scale, the
// scene.

#include <chrono>
#include <thread>

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"

namespace engine {

std::string ScriptRunner::State::Load(const Command& c) {
  const std::string& wanted = c.args[0].text;
  bool isInt = false;
  auto index = ParseScriptNumber(wanted, &isInt);
  // Only an unquoted whole number is an index: `load 3` asks for index 3, `load "3"` for a scene
  // named 3. The range test comes before the cast to int below.
  bool byIndex = index && isInt && !c.args[0].quoted && FitsInt32(*index);
  const std::string beforeName = world.GetSceneName();
  const int beforeIndex = world.GetSceneIndex();
  // Log lines from here on belong to this load, so an older error about the same scene is not
  // blamed on it.
  const std::size_t seen = lines.size();

  world.LoadScene(wanted);
  Frames(1);

  std::string loadError;
  const std::string mark = "scene \"" + wanted + "\"";
  for (std::size_t i = seen; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error && lines[i].text.find(mark) != std::string::npos) loadError = lines[i].text;
  }
  // Reloading the current scene changes neither name nor index, so a match counts as loaded. So
  // does a scene that has already moved on to another one within the frame: it differs from what
  // was there before. A logged error naming the scene fails the command in either case.
  bool matches = byIndex ? world.GetSceneIndex() == static_cast<int>(*index) : world.GetSceneName() == wanted;
  bool changed = matches || world.GetSceneName() != beforeName || world.GetSceneIndex() != beforeIndex;
  if (!loadError.empty() || !changed) {
    CannotRun("the scene did not load (still " + Quote(world.GetSceneName()) + ")" +
              (loadError.empty() ? "" : ": " + loadError));
  }
  return "scene " + Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + "), " +
         Clock(world);
}

std::string ScriptRunner::State::Advance(const Command& c) {
  double seconds = *ParseScriptNumber(c.args[0].text);
  // Rounds to the nearest whole frame: a time worth 2.4 frames plays 2, one worth 2.6 plays 3.
  Frames(std::llround(seconds / World::kHeadlessFrame));
  return Clock(world);
}

std::string ScriptRunner::State::FrameCount(const Command& c) {
  Frames(static_cast<long long>(*ParseScriptNumber(c.args[0].text)));
  return Clock(world) + ", frame " + std::to_string(world.GetFrameCount());
}

std::string ScriptRunner::State::WaitJobs(const Command& c) {
  const double bound = c.args.empty() ? kDefaultWaitJobsSeconds : *ParseScriptNumber(c.args[0].text);
  using Steady = std::chrono::steady_clock;
  // The bound is wall-clock time. No frame is played while jobs are pending, so the game's own
  // time stands still meanwhile.
  const auto start = Steady::now();
  const auto until = start + std::chrono::duration<double>(bound);
  long long played = 0;
  int idle = 0;
  // A frame is played each time the workers are idle, so the routines that waited get their
  // results and may start the next download. A routine that waits for a condition starts its
  // download a frame after the one that set it: done when two frames in a row end idle.
  for (;;) {
    if (world.Jobs().Pending() == 0) {
      Frames(1);
      ++played;
      // Counted after the frame, since the frame itself may start a job; that sets the count back
      // to 0. With nothing in flight from the start, exactly two frames are played.
      idle = world.Jobs().Pending() == 0 ? idle + 1 : 0;
      if (idle == 2) break;
      continue;
    }
    if (Steady::now() >= until) {
      Refuse(std::to_string(world.Jobs().Pending()) + " downloads or jobs still in flight after " + Number(bound) +
             " s of waiting");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
  return "no jobs in flight after " + std::to_string(played) + (played == 1 ? " frame, " : " frames, ") +
         Number(std::round(seconds * 100) / 100) + " s; " + Clock(world);
}

std::string ScriptRunner::State::SetTimescale(const Command& c) {
  world.SetTimeScale(static_cast<float>(*ParseScriptNumber(c.args[0].text)));
  return "timescale " + Number(world.GetTimeScale());
}

std::string ScriptRunner::State::SetSeed(const Command& c) {
  const auto seed = static_cast<uint64_t>(*ParseScriptNumber(c.args[0].text));
  world.GetRandom().Seed(seed);
  return "random source seeded with " + std::to_string(seed);
}

std::string ScriptRunner::State::ExpectTimescale(const Command& c) {
  double want = *ParseScriptNumber(c.args[0].text);
  // Compared with a tolerance, because a scale such as 0.1 is not the same number as a float and
  // as a double.
  if (!Near(world.GetTimeScale(), want)) Mismatch(Number(want), Number(world.GetTimeScale()));
  return "ok";
}

std::string ScriptRunner::State::ExpectScene(const Command& c) {
  const ScriptWord& w = c.args[0];
  bool isInt = false;
  // The 0.5 only fills in for words that are not numbers; isInt picks the comparison. `expect
  // scene 2` checks the index, `expect scene "2"` the name.
  const double n = w.quoted ? 0.5 : ParseScriptNumber(w.text, &isInt).value_or(0.5);
  std::string found = Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + ")";
  if (isInt) {
    // An index too large for an int is a mismatch before the cast is reached.
    if (!FitsInt32(n) || world.GetSceneIndex() != static_cast<int>(n)) Mismatch("index " + Shorten(w.text), found);
  } else if (world.GetSceneName() != w.text) {
    Mismatch(Quote(w.text), found);
  }
  return "ok";
}

}  // namespace engine
