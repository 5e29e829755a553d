#pragma once
// The sound of the game: every AudioSource of the world played through SDL2_mixer. A source's
// Play starts its clip from the start, a looping one loops, Stop (or the end of its time in
// the game) stops it, and the listener's volume (the menu's mute) scales every channel. A source
// kept across scene loads plays on through the load. Headless, none of this exists: sources keep
// time on their own and the game reads the same.
//
// A clip is `clipsDir/NAME.wav` (the effects made at build time), else the music in the content
// folder, `music/NAME.ogg`. Music is heard one piece at a time: of the music playing, the one
// started last; the others go on silently under it and are heard again when it stops. The
// player's settings (the settings service) scale music and the other sounds apart.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentHooks.h"
#include "platform/core/Ref.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;
class World;

class SoundSystem {
 public:
  /// Opens the audio device and follows the world's sources. With no device it returns null and
  /// sets `error` to one line a player understands; the game goes on silent. Clips are
  /// `clipsDir/NAME.wav`. `world` must outlive the system.
  static std::unique_ptr<SoundSystem> Open(World& world, std::filesystem::path clipsDir, std::string& error);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  /// After each frame: starts what began playing, stops what stopped, sets every channel's volume.
  void Update();

  /// Channels sounding now (music kept silent under other music included).
  int PlayingChannels() const;
  /// The clip of the music heard now; empty when none is.
  std::string GetMusicHeard() const;

  /// The SDL audio driver in use ("pulseaudio", "disk", ...).
  std::string GetDriver() const;

  /// Receives each block the mixer outputs, on the audio thread, as it is mixed: `count`
  /// interleaved 16-bit samples, GetOutputChannels() to a frame at GetOutputRate() Hz. What was
  /// heard is then found by its position in this stream, whatever the wall clock did.
  using OutputTap = std::function<void(const int16_t* samples, std::size_t count)>;
  /// Sets the tap (an empty one removes it); a block being mixed meanwhile is finished first.
  void SetOutputTap(OutputTap tap);
  int GetOutputRate() const;
  int GetOutputChannels() const;

 private:
  struct Playing {
    Ref<AudioSource> source;
    int plays = 0;     // the source's play count when last looked at
    int channel = -1;  // the mixer channel, -1 when silent
    bool gone = false;
    bool music = false;    // its clip is music
    uint64_t started = 0;  // when it last started, in starts counted
  };
  struct Loaded {
    Mix_Chunk* chunk = nullptr;  // null: missing, already logged
    bool music = false;
  };

  SoundSystem(World& world, std::filesystem::path clipsDir);
  const Loaded& Clip(const std::string& name);
  void Start(Playing& p);
  void Silence(Playing& p);
  Playing* Entry(const Component& c);
  int Volume(const AudioSource& source, const Playing& p) const;

  World& world_;
  std::filesystem::path clipsDir_;
  HookId hooks_ = 0;
  std::vector<std::unique_ptr<Playing>> playing_;
  std::vector<const Playing*> channelOwner_;  // which entry last started each channel
  std::map<std::string, Loaded> clips_;
  std::unique_ptr<OutputTap> tap_;  // read by the audio thread while set
  uint64_t starts_ = 0;
  const Playing* musicHeard_ = nullptr;
};

}  // namespace engine
