#pragma once
// What the enemy kits need of the game that places them: the tags of the forms they hunt, the
// tag whose death releases a wave, and whom a kill or a released wave is told to. Each world
// holds its own; a world the game has not set keeps the kits' defaults: enemies hunt "Player",
// no death releases a wave and nothing is told.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EnemyKitService {
 public:
  /// The player forms an enemy chases and strikes; of two at one distance the later tag wins.
  std::vector<std::string> playerTags{"Player"};
  /// A monster with this tag releases the wave when it dies; empty, none does.
  std::string waveTag;
  /// Told of each kill the kits count, and of each released wave. Unset, nothing is told.
  std::function<void()> onKill;
  std::function<void()> onWaveReleased;

  void CountKill() const {
    if (onKill) onKill();
  }
  void ReleaseWave() const {
    if (onWaveReleased) onWaveReleased();
  }
};

}  // namespace engine
