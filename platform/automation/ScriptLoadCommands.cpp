// Loading scenes and the passing of time: load, advance, frames, the time scale, the scene.

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"

namespace engine {

// LoadScene gives no result here, so success is judged afterwards: one frame is run, then the log
// and the current scene are examined. The command fails if an error naming the scene was logged,
// or if the wanted scene is not current and neither name nor index changed.
std::string ScriptRunner::State::Load(const Command& c) {
  const std::string& wanted = c.args[0].text;
  bool isInt = false;
  auto index = ParseScriptNumber(wanted, &isInt);
  // A bare 2 is checked against the scene index; a quoted "2" is compared as a name.
  bool byIndex = index && isInt && !c.args[0].quoted && FitsInt32(*index);
  const std::string beforeName = world.GetSceneName();
  const int beforeIndex = world.GetSceneIndex();
  const std::size_t seen = lines.size();

  world.LoadScene(wanted);
  Frames(1);

  std::string loadError;
  const std::string mark = "scene \"" + wanted + "\"";
  // Starting at seen keeps errors from earlier loads out; of several matches the last is cited.
  for (std::size_t i = seen; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error && lines[i].text.find(mark) != std::string::npos) loadError = lines[i].text;
  }
  bool matches = byIndex ? world.GetSceneIndex() == static_cast<int>(*index) : world.GetSceneName() == wanted;
  // matches covers reloading the current scene, where name and index stay the same though the load
  // worked.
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
  // Rounds to the nearest whole frame, so a time under half a frame runs none.
  Frames(std::llround(seconds / World::kHeadlessFrame));
  return Clock(world);
}

std::string ScriptRunner::State::FrameCount(const Command& c) {
  Frames(static_cast<long long>(*ParseScriptNumber(c.args[0].text)));
  return Clock(world) + ", frame " + std::to_string(world.GetFrameCount());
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
  if (!Near(world.GetTimeScale(), want)) Mismatch(Number(want), Number(world.GetTimeScale()));
  return "ok";
}

std::string ScriptRunner::State::ExpectScene(const Command& c) {
  const ScriptWord& w = c.args[0];
  bool isInt = false;
  // Quoted words leave isInt false, so "3" is compared with the scene's name and a bare 3 with its
  // index; the 0.5 is not used in a name comparison.
  const double n = w.quoted ? 0.5 : ParseScriptNumber(w.text, &isInt).value_or(0.5);
  std::string found = Quote(world.GetSceneName()) + " (index " + std::to_string(world.GetSceneIndex()) + ")";
  if (isInt) {
    if (!FitsInt32(n) || world.GetSceneIndex() != static_cast<int>(n)) Mismatch("index " + Shorten(w.text), found);
  } else if (world.GetSceneName() != w.text) {
    Mismatch(Quote(w.text), found);
  }
  return "ok";
}

}  // namespace engine
