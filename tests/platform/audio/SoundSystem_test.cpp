// Sound through SDL2_mixer, heard for real: SDL's disk driver writes what the device would have
// played to a file, and the tests read the samples back.

#include "platform/audio/SoundSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

void WriteTone(const std::filesystem::path& file, double seconds, double hz, double amplitude) {
  const auto samples = static_cast<uint32_t>(seconds * kRate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    const double v = amplitude * std::sin(2 * M_PI * hz * i / kRate);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
  }
}

/// The loudest sample (0..1) of the device's output between two moments, in seconds from its start.
struct Heard {
  std::vector<int16_t> samples;  // interleaved stereo
  double Peak(double from, double to) const {
    const auto a = static_cast<std::size_t>(from * kRate * 2);
    const auto b = std::min(samples.size(), static_cast<std::size_t>(to * kRate * 2));
    int peak = 0;
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32767.0;
  }
  double Seconds() const { return static_cast<double>(samples.size()) / (kRate * 2); }
};

struct SoundTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("formshift-sound-" + std::to_string(getpid()));
  std::filesystem::path output = dir / "device.raw";
  World world;
  std::unique_ptr<SoundSystem> sound;

  void SetUp() override {
    std::filesystem::create_directories(dir);
    WriteTone(dir / "tone.wav", 0.15, 440, 0.8);
    WriteTone(dir / "blip.wav", 0.05, 880, 0.8);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  }
  void TearDown() override {
    sound.reset();
    std::filesystem::remove_all(dir);
  }
  void Open() {
    std::string error;
    sound = SoundSystem::Open(world, dir, error);
    ASSERT_TRUE(sound) << error;
    ASSERT_EQ(sound->GetDriver(), "disk");
  }
  AudioSource& Source(const char* clip, bool loop, GameObject* parent = nullptr) {
    auto& s = world.CreateObject(clip, parent).AddComponent<AudioSource>();
    s.clip = clip;
    s.length = clip == std::string("tone") ? 0.15f : 0.05f;
    s.loop = loop;
    return s;
  }
  /// Frames of 1/60 s, each followed by the system's update, in real time.
  void Play(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      sound->Update();
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  }
  Heard Close() {
    sound.reset();
    std::ifstream in(output, std::ios::binary);
    Heard h;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), 2)) h.samples.push_back(s);
    return h;
  }
};

TEST_F(SoundTest, APlayedClipIsHeardAndSilenceAfterIt) {
  Open();
  Source("tone", false).Play();
  Play(0.5);
  const Heard h = Close();
  ASSERT_GT(h.Seconds(), 0.4);
  EXPECT_GT(h.Peak(0, 0.25), 0.7);    // the tone at its own 0.8
  EXPECT_LT(h.Peak(0.35, 10), 0.01);  // and nothing once it is over
}

TEST_F(SoundTest, TheSourcesVolumeAndTheListenersMultiply) {
  struct Case {
    float source, listener, peak;
  } cases[] = {{0.5f, 1, 0.4f}, {1, 0.25f, 0.2f}, {1, 0, 0}, {0.5f, 0.5f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " x " + std::to_string(c.listener));
    Open();
    world.GetServices().GetAudioListener().SetVolume(c.listener);
    AudioSource& s = Source("tone", false);
    s.volume = c.source;
    s.Play();
    Play(0.3);
    EXPECT_NEAR(Close().Peak(0, 0.3), c.peak, 0.03);
  }
}

// The menu's mute reaches a sound already playing.
TEST_F(SoundTest, MutingSilencesWhatIsPlaying) {
  Open();
  Source("blip", true).Play();
  Play(0.2);
  world.GetServices().GetAudioListener().SetVolume(0);
  Play(0.3);
  const Heard h = Close();
  EXPECT_GT(h.Peak(0, 0.15), 0.7);
  EXPECT_LT(h.Peak(0.3, 10), 0.01);
}

TEST_F(SoundTest, ALoopingClipLoopsUntilStopped) {
  Open();
  AudioSource& loop = Source("blip", true);
  loop.Play();
  Play(0.4);  // eight times the clip's length
  EXPECT_EQ(sound->PlayingChannels(), 1);
  loop.Stop();
  Play(0.3);
  EXPECT_EQ(sound->PlayingChannels(), 0);
  const Heard h = Close();
  EXPECT_GT(h.Peak(0.25, 0.35), 0.7);  // long after one clip would have ended
  EXPECT_LT(h.Peak(0.55, 10), 0.01);
}

// Music on an object kept across loads plays on; the old scene's sounds stop with it.
TEST_F(SoundTest, MusicKeptAcrossALoadPlaysOn) {
  world.SetSceneLoader([](World&, const std::string& name) {
    SceneBuild b;
    b.name = name;
    b.roots.push_back(GameObject::CreateDetached("Ground"));
    return b;
  });
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  Open();
  GameObject& keeper = world.CreateObject("Music");
  world.KeepAcrossLoads(keeper);
  AudioSource& music = Source("blip", true, &keeper);
  AudioSource& local = Source("tone", true);
  music.Play();
  local.Play();
  Play(0.1);
  EXPECT_EQ(sound->PlayingChannels(), 2);
  world.LoadScene("Shop");
  Play(0.3);
  EXPECT_EQ(world.GetSceneName(), "Shop");
  EXPECT_EQ(sound->PlayingChannels(), 1);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.PlayCount(), 1);  // never restarted
  EXPECT_GT(Close().Peak(0.25, 0.35), 0.7);
}

// Music is heard one piece at a time, the last started; the player's two volumes scale music
// and effects apart. Each phase is found in the output by how much the device had written when
// it began, so a machine too busy to keep the device on time still reads right.
TEST_F(SoundTest, TheLastMusicStartedIsHeardAloneAndTheSettingsScaleMusicAndEffectsApart) {
  const std::filesystem::path content = dir / "content";
  std::filesystem::create_directories(content / "music");
  // Tones under music's names: the mixer reads a file by what is in it.
  WriteTone(content / "music" / "calm.ogg", 3.0, 330, 0.3);
  WriteTone(content / "music" / "loud.ogg", 3.0, 550, 0.8);
  const std::filesystem::path kept = ContentRoot::Get();
  ContentRoot::Set(content);
  Open();
  auto now = [&] {
    std::error_code ec;
    return static_cast<double>(std::filesystem::file_size(output, ec)) / (kRate * 4);  // 16-bit stereo
  };
  AudioSource& calm = Source("calm", true);
  AudioSource& loud = Source("loud", true);
  calm.length = loud.length = 3;
  calm.Play();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "calm");
  const double loudFrom = now();
  loud.Play();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "loud");
  const double calmAgainFrom = now();
  loud.Stop();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "calm");
  const double halfFrom = now();
  world.Prefs().SetFloat(SoundSystem::kMusicVolumeKey, 0.5f);
  world.Prefs().SetFloat(SoundSystem::kEffectsVolumeKey, 0.25f);
  Play(0.3);
  const double effectFrom = now();
  calm.Stop();
  Source("tone", false).Play();
  Play(0.3);
  const double end = now();
  const Heard h = Close();
  ContentRoot::Set(kept);
  // Each phase from a tenth of a second after it began to its end.
  EXPECT_NEAR(h.Peak(0.1, loudFrom), 0.3, 0.03) << "the first music alone";
  EXPECT_NEAR(h.Peak(loudFrom + 0.1, calmAgainFrom), 0.8, 0.03) << "the later music, the first silent under it";
  EXPECT_NEAR(h.Peak(calmAgainFrom + 0.1, halfFrom), 0.3, 0.03) << "the first heard again";
  EXPECT_NEAR(h.Peak(halfFrom + 0.1, effectFrom), 0.15, 0.03) << "music at half";
  EXPECT_NEAR(h.Peak(effectFrom + 0.1, end), 0.2, 0.03) << "an effect at a quarter";
}

TEST_F(SoundTest, AMissingClipIsLoggedOnceAndStaysSilent) {
  Open();
  LogCapture log;
  AudioSource& a = Source("nothing-here", false);
  AudioSource& b = Source("nothing-here", true);
  a.Play();
  Play(0.05);
  b.Play();
  a.Play();
  Play(0.05);
  EXPECT_EQ(sound->PlayingChannels(), 0);
  int lines = 0;
  for (const LogLine& l : log.Lines()) lines += l.text.find("\"nothing-here\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains((dir / "nothing-here.wav").string(), LogLevel::Warning));
}

TEST_F(SoundTest, NoAudioDeviceIsOneLineAndTheGameGoesOnSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(SoundSystem::Open(world, dir, error));
  EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
  EXPECT_NE(error.find("without sound"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  AudioSource& s = Source("tone", false);
  s.Play();
  for (int i = 0; i < 6; ++i) world.Frame();
  EXPECT_TRUE(s.IsPlaying());  // the game's own clock of it runs on
  for (int i = 0; i < 6; ++i) world.Frame();
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every clip a scene or template names is made by scripts/make-sounds at build time, and the
// mixer reads it: a scene that names a clip nobody makes fails here, not silently in the game.
TEST(GameClips, EveryClipTheContentNamesIsMadeAtBuildTime) {
  const std::filesystem::path sounds = FORMSHIFT_SOUNDS_DIR;
  if (!std::filesystem::exists(sounds / "made")) GTEST_SKIP() << "sox is not installed: no clips were made";
  const std::regex clip("\"clip\"\\s*:\\s*\"([^\"]*)\"");
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FORMSHIFT_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto m = std::sregex_iterator(text.begin(), text.end(), clip); m != std::sregex_iterator(); ++m) {
      const std::string name = (*m)[1].str();
      if (name.empty()) continue;
      // A name written once for a repeat ("power${p}") stands for each of its copies: 0 to 7 covers
      // the content's repeats, and a name that is not made fails below.
      if (const auto at = name.find("${"); at != std::string::npos) {
        const auto end = name.find('}', at);
        for (int i = 0; i < 8; ++i) named.insert(name.substr(0, at) + std::to_string(i) + name.substr(end + 1));
        continue;
      }
      named.insert(name);
    }
  }
  ASSERT_FALSE(named.empty());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  World world;
  std::string error;
  auto sound = SoundSystem::Open(world, sounds, error);
  ASSERT_TRUE(sound) << error;
  LogCapture log;
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    const bool music =
        std::filesystem::exists(std::filesystem::path(FORMSHIFT_CONTENT_DIR) / "music" / (name + ".ogg"));
    EXPECT_TRUE(music || std::filesystem::exists(sounds / (name + ".wav")))
        << "add a line for it to scripts/make-sounds, or its music to content/music (scripts/make-music)";
    auto& s = world.CreateObject(name).AddComponent<AudioSource>();
    s.clip = name;
    // Looping, so that the shortest clips (20 ms) are still playing when counted on a busy machine.
    s.loop = true;
    s.Play();
  }
  world.Frame();
  sound->Update();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(sound->PlayingChannels(), static_cast<int>(named.size()));
}

}  // namespace
}  // namespace engine
