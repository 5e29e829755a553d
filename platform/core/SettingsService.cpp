/*
 * Clamps the player's settings before keeping them; a change is then saved if a file is set, and
 * applied last.
 */
#include "platform/core/SettingsService.h"

#include "platform/base/Log.h"

namespace engine {

// Only keeps `loaded`: nothing is written or applied here.
void SettingsService::SetFile(std::filesystem::path file, const PlayerSettings& loaded) {
  file_ = std::move(file);
  settings_ = loaded.Clamped();
}

void SettingsService::Change(const PlayerSettings& settings) {
  settings_ = settings.Clamped();
  std::string error;
  if (!file_.empty() && !settings_.Save(file_, error)) Log::Warning(error + "; the change holds for this run only");
  Apply(settings_);
}

}  // namespace engine
