#include "platform/audio/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

}  // namespace

namespace {

// A sound card, or a sound server to talk to.
bool AnyAudioDevice() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir = run;
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<SoundSystem> SoundSystem::Open(World& world, std::filesystem::path clipsDir, std::string& error) {
  // With no driver named, SDL tries each in turn, and ALSA prints a page of errors on a machine
  // with no sound card: one line from us says it better.
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); (!driver || !*driver) && !AnyAudioDevice()) {
    error = "no audio device (no sound card or sound server found): the game goes on without sound";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device (") + SDL_GetError() + "): the game goes on without sound";
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + "): the game goes on without sound";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SoundSystem>(new SoundSystem(world, std::move(clipsDir)));
}

SoundSystem::SoundSystem(World& world, std::filesystem::path clipsDir)
    : world_(world), clipsDir_(std::move(clipsDir)), channelOwner_(kChannels, nullptr) {
  ComponentHooks hooks;
  hooks.added = [this](Component& c) {
    // The entry's count starts at 0, so a source that has already played by the next Update, as
    // with playOnAwake, is noticed and started there.
    auto p = std::make_unique<Playing>();
    p->source = Ref<AudioSource>(static_cast<AudioSource*>(&c));
    playing_.push_back(std::move(p));
  };
  // A source switched off falls silent, as its object leaving the scene would.
  hooks.disabled = [this](Component& c) {
    if (Playing* p = Entry(c)) Silence(*p);
  };
  hooks.destroyed = [this](Component& c) {
    if (Playing* p = Entry(c)) {
      Silence(*p);
      // Only marked here: Update erases the entry after its pass, and Entry skips it meanwhile.
      p->gone = true;
    }
  };
  hooks_ = world_.AddComponentHooks<AudioSource>(std::move(hooks));
}

SoundSystem::~SoundSystem() {
  SetOutputTap(nullptr);
  world_.RemoveComponentHooks(hooks_);
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundSystem::Volume(const AudioSource& source, const Playing& p) const {
  if (p.music && &p != musicHeard_) return 0;
  const float listener = world_.GetServices().GetAudioListener().GetVolume();
  // The player's two volumes: music (a music file, or the source tagged "Music") and every other sound.
  const PlayerSettings& settings = world_.GetServices().GetSettings().Get();
  const bool music = p.music || source.GetGameObject().CompareTag("Music");
  const float kind = music ? settings.musicVolume : settings.effectsVolume;
  const float v = std::clamp(std::isnan(source.volume) ? 0.0f : source.volume, 0.0f, 1.0f) * listener * kind;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

SoundSystem::Playing* SoundSystem::Entry(const Component& c) {
  for (auto& p : playing_) {
    if (!p->gone && p->source.get() == &c) return p.get();
  }
  return nullptr;
}

const SoundSystem::Loaded& SoundSystem::Clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  Loaded loaded;
  std::string error;
  const std::filesystem::path file = clipsDir_ / (name + ".wav");
  std::error_code ec;
  // A name from data stays a name: no folders, no way out of the clips' folder.
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  if (plain && std::filesystem::is_regular_file(file, ec)) {
    loaded.chunk = Mix_LoadWAV(file.string().c_str());
    if (!loaded.chunk) error = file.string() + " (" + Mix_GetError() + ")";
  } else if (auto music = plain ? ContentRoot::Resolve("music/" + name + ".ogg", error) : std::nullopt;
             music && std::filesystem::is_regular_file(*music, ec)) {
    loaded.chunk = Mix_LoadWAV(music->string().c_str());
    loaded.music = true;
    if (!loaded.chunk) error = music->string() + " (" + Mix_GetError() + ")";
  } else {
    error = "no " + file.string() + " and no music/" + name + ".ogg in the content folder";
  }
  if (!loaded.chunk) Log::Warning("sound clip " + Quote(name) + " could not be read: " + error + "; it stays silent");
  return clips_.emplace(name, loaded).first->second;
}

void SoundSystem::Start(Playing& p) {
  Silence(p);
  AudioSource& source = *p.source.get();
  const Loaded& clip = Clip(source.clip);
  Mix_Chunk* chunk = clip.chunk;
  if (!chunk) return;
  p.music = clip.music;
  p.started = ++starts_;
  if (p.music) musicHeard_ = &p;
  // The channel is chosen here so that its volume is right from the first sample.
  int channel = 0;
  while (channel < kChannels && Mix_Playing(channel)) ++channel;
  if (channel == kChannels) return;  // every channel busy: this one is not heard
  Mix_Volume(channel, Volume(source, p));
  if (Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0) < 0) return;
  p.channel = channel;
  channelOwner_[static_cast<std::size_t>(channel)] = &p;
}

void SoundSystem::Silence(Playing& p) {
  if (p.channel < 0) return;
  // The channel may have ended and gone to another source since.
  if (channelOwner_[static_cast<std::size_t>(p.channel)] == &p) {
    Mix_HaltChannel(p.channel);
    channelOwner_[static_cast<std::size_t>(p.channel)] = nullptr;
  }
  p.channel = -1;
}

void SoundSystem::Update() {
  for (auto& p : playing_) {
    AudioSource* source = p->source.get();
    if (p->gone || !source) continue;
    if (source->PlayCount() != p->plays) {
      p->plays = source->PlayCount();
      if (source->IsPlaying() && source->IsActiveAndEnabled()) Start(*p);
    }
    if (p->channel < 0) continue;
    if (!source->IsPlaying()) Silence(*p);
  }
  // Of the music playing, the last started is heard.
  musicHeard_ = nullptr;
  for (const auto& p : playing_) {
    if (!p->gone && p->music && p->channel >= 0 && (!musicHeard_ || p->started > musicHeard_->started)) {
      musicHeard_ = p.get();
    }
  }
  for (auto& p : playing_) {
    if (p->gone || p->channel < 0 || !p->source.get()) continue;
    if (channelOwner_[static_cast<std::size_t>(p->channel)] == p.get()) {
      Mix_Volume(p->channel, Volume(*p->source.get(), *p));
    }
  }
  // Entries of destroyed sources go once the pass is over.
  for (const auto& p : playing_) {
    if (!p->gone) continue;
    for (const Playing*& owner : channelOwner_) {
      if (owner == p.get()) owner = nullptr;
    }
  }
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](const auto& p) { return p->gone; }),
                 playing_.end());
}

int SoundSystem::PlayingChannels() const { return Mix_Playing(-1); }

std::string SoundSystem::GetMusicHeard() const {
  const AudioSource* source = musicHeard_ ? musicHeard_->source.get() : nullptr;
  return source ? source->clip : "";
}

std::string SoundSystem::GetDriver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SoundSystem::SetOutputTap(OutputTap tap) {
  // Taking the mixer's hook away waits for the audio thread to leave it, so the old tap can go.
  Mix_SetPostMix(nullptr, nullptr);
  tap_ = tap ? std::make_unique<OutputTap>(std::move(tap)) : nullptr;
  if (!tap_) return;
  Mix_SetPostMix(
      [](void* self, Uint8* stream, int bytes) {
        (*static_cast<OutputTap*>(self))(reinterpret_cast<const int16_t*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(int16_t));
      },
      tap_.get());
}

int SoundSystem::GetOutputRate() const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) ? rate : 0;
}

int SoundSystem::GetOutputChannels() const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) ? channels : 0;
}

}  // namespace engine
