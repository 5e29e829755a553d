// Scene loads: the switch at the start of a frame, and replacing the scene.

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {

void World::SwitchScene() {
  if (pendingScene_.empty()) return;
  // The request is taken out and cleared before loading, so one made during the load is kept for
  // the next frame.
  std::string target = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(target);
}

// --- Scenes ---------------------------------------------------------------------------------

bool World::LoadSceneNow(const std::string& nameOrIndex) {
  // Replacing the scene here could destroy the object whose callback is still running. True then
  // means the request was queued, not that the scene is loaded.
  if (callbackDepth_ > 0) {
    Log::Warning("scene \"" + nameOrIndex + "\" was asked to load at once from inside a callback; it loads next frame");
    LoadScene(nameOrIndex);
    return true;
  }
  if (!sceneLoader_) {
    Log::Error("scene \"" + nameOrIndex + "\" cannot load: no scene loader is set");
    return false;
  }
  // The new scene is built before the old one is touched, so a failed build costs nothing.
  SceneBuild build = sceneLoader_(*this, nameOrIndex);
  if (!build.error.empty()) {
    Log::Error("scene \"" + nameOrIndex + "\" could not be loaded: " + build.error + " (the current scene stays)");
    return false;
  }
  ReplaceScene(std::move(build));
  return true;
}

void World::ReplaceScene(SceneBuild build) {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i] && !roots_[i]->keepAcrossLoads_) DestroyTree(*roots_[i], i);
  }
  // The destroyed roots left empty slots; they go before the new roots are adopted.
  std::erase_if(roots_, [](const auto& r) { return !r; });
  rootHoles_ = 0;
  sceneName_ = build.name;
  sceneIndex_ = build.buildIndex;
  AdoptAll(std::move(build.roots));
}

}  // namespace engine
