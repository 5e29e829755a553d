// Sound through SDL2_mixer, heard for real: the mixer's output is read back sample by sample, and
// what was heard is told by its position in it, never by the wall clock.

#include "platform/audio/SoundSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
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

/// What the mixer output, from the moment the tap was set; moments are seconds into it.
struct Heard {
  std::vector<int16_t> samples;  // interleaved stereo
  /// The loudest sample (0..1) between two moments.
  double Peak(double from, double to) const {
    const auto a = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, from) * kRate) * 2);
    const auto b = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * kRate) * 2);
    int peak = 0;
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32767.0;
  }
  /// The first moment anything is heard, or -1.
  double Onset() const {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (std::abs(static_cast<int>(samples[i])) > 3000) return static_cast<double>(i / 2) / kRate;
    }
    return -1;
  }
  double Seconds() const { return static_cast<double>(samples.size()) / (kRate * 2); }
};

// The disk driver stands in for a sound card; what is heard is read from the mixer's own output,
// by position. The game's frames are kept from running ahead of it: after each one the test waits
// until the mixer has put out at least that frame's 1/60 s more, so however busy the machine, a
// sound the game keeps for 0.4 s sounds at least 0.4 s in the output.
struct SoundTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("formshift-sound-" + std::to_string(getpid()));
  World world;
  std::mutex mutex;
  std::condition_variable mixed;
  Heard heard;  // guarded by mutex
  std::unique_ptr<SoundSystem> sound;  // last: its tap reaches the three above

  void SetUp() override {
    std::filesystem::create_directories(dir);
    WriteTone(dir / "tone.wav", 0.15, 440, 0.8);
    WriteTone(dir / "blip.wav", 0.05, 880, 0.8);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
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
    ASSERT_EQ(sound->GetOutputRate(), kRate);
    ASSERT_EQ(sound->GetOutputChannels(), 2);
    {
      std::lock_guard lock(mutex);
      heard = {};
    }
    sound->SetOutputTap([this](const int16_t* samples, std::size_t count) {
      {
        std::lock_guard lock(mutex);
        heard.samples.insert(heard.samples.end(), samples, samples + count);
      }
      mixed.notify_all();
    });
  }
  AudioSource& Source(const char* clip, bool loop, GameObject* parent = nullptr) {
    auto& s = world.CreateObject(clip, parent).AddComponent<AudioSource>();
    s.clip = clip;
    s.length = clip == std::string("tone") ? 0.15f : 0.05f;
    s.loop = loop;
    return s;
  }
  /// The moment the mixer's output has reached.
  double Now() {
    std::lock_guard lock(mutex);
    return heard.Seconds();
  }
  /// Frames of 1/60 s, each followed by the system's update and by 1/60 s more of the mixer's
  /// output (within 10 s of real time each, or the test fails).
  void Play(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      sound->Update();
      std::unique_lock lock(mutex);
      const double until = heard.Seconds() + 1.0 / 60;
      if (!mixed.wait_for(lock, std::chrono::seconds(10), [&] { return heard.Seconds() >= until; })) {
        ADD_FAILURE() << "the mixer put nothing out for 10 s";
        return;
      }
    }
  }
  Heard Close() {
    sound.reset();
    std::lock_guard lock(mutex);
    return heard;
  }
};

// A block the mixer had begun when a change came may still carry the old sound: 1024 frames.
constexpr double kBlock = 1024.0 / kRate + 0.005;

TEST_F(SoundTest, APlayedClipIsHeardAndSilenceAfterIt) {
  Open();
  Source("tone", false).Play();
  Play(0.5);
  const Heard h = Close();
  const double onset = h.Onset();
  ASSERT_GE(onset, 0) << "nothing was heard";
  ASSERT_GT(h.Seconds(), onset + 0.4);
  EXPECT_GT(h.Peak(onset, onset + 0.14), 0.7);    // the tone at its own 0.8, all its 0.15 s
  EXPECT_LT(h.Peak(onset + 0.16, 10), 0.01);      // and nothing once it is over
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
    const Heard h = Close();
    ASSERT_GT(h.Seconds(), 0.25);
    EXPECT_NEAR(h.Peak(0, 10), c.peak, 0.03);
  }
}

// The menu's mute reaches a sound already playing.
TEST_F(SoundTest, MutingSilencesWhatIsPlaying) {
  Open();
  Source("blip", true).Play();
  Play(0.2);
  world.GetServices().GetAudioListener().SetVolume(0);
  Play(1.0 / 60);
  const double muted = Now();
  Play(0.3);
  const Heard h = Close();
  const double onset = h.Onset();
  ASSERT_GE(onset, 0) << "nothing was heard";
  EXPECT_GT(h.Peak(onset, onset + 0.15), 0.7);
  ASSERT_GT(h.Seconds(), muted + 0.25);
  EXPECT_LT(h.Peak(muted + kBlock, 10), 0.01);
}

TEST_F(SoundTest, ALoopingClipLoopsUntilStopped) {
  Open();
  AudioSource& loop = Source("blip", true);
  loop.Play();
  Play(1.0 / 60);
  const double started = Now();  // the clip began before this
  Play(0.4);                      // eight times the clip's length
  EXPECT_EQ(sound->PlayingChannels(), 1);
  loop.Stop();
  Play(1.0 / 60);
  const double stopped = Now();  // and ended before this
  Play(0.3);
  EXPECT_EQ(sound->PlayingChannels(), 0);
  const Heard h = Close();
  const double onset = h.Onset();
  ASSERT_GE(onset, 0) << "nothing was heard";
  EXPECT_LE(onset, started);
  ASSERT_GE(stopped, started + 0.4);
  for (double at = onset; at + 0.05 < started + 0.4; at += 0.05) {
    EXPECT_GT(h.Peak(at, at + 0.05), 0.7) << "silent " << at - onset << " s after the start";  // every round
  }
  ASSERT_GT(h.Seconds(), stopped + 0.25);
  EXPECT_LT(h.Peak(stopped + kBlock, 10), 0.01);
}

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
  Play(1.0 / 60);
  const double loaded = Now();
  Play(0.3);
  EXPECT_EQ(world.GetSceneName(), "Shop");
  EXPECT_EQ(sound->PlayingChannels(), 1);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.PlayCount(), 1);  // never restarted
  const Heard h = Close();
  ASSERT_GT(h.Seconds(), loaded + 0.25);
  EXPECT_GT(h.Peak(0, loaded), 0.95);  // the two together clip
  const double after = h.Peak(loaded + kBlock, 10);
  EXPECT_GT(after, 0.7);   // the music on its own at 0.8
  EXPECT_LT(after, 0.85);  // and the scene's tone gone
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
  AudioSource& calm = Source("calm", true);
  AudioSource& loud = Source("loud", true);
  calm.length = loud.length = 3;
  calm.Play();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "calm");
  const double loudFrom = Now();
  loud.Play();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "loud");
  const double calmAgainFrom = Now();
  loud.Stop();
  Play(0.3);
  EXPECT_EQ(sound->GetMusicHeard(), "calm");
  const double halfFrom = Now();
  PlayerSettings halved;
  halved.musicVolume = 0.5f;
  halved.effectsVolume = 0.25f;
  world.GetServices().GetSettings().Change(halved);
  Play(0.3);
  const double effectFrom = Now();
  calm.Stop();
  Source("tone", false).Play();
  Play(0.3);
  const double end = Now();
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

namespace engine {
namespace {

// The settings screen's two volumes: the music (the source tagged "Music") and every other sound.
TEST_F(SoundTest, TheMusicAndEffectsVolumesScaleTheirOwnSourcesOnly) {
  struct Case {
    bool music;
    float musicVolume, effectsVolume, peak;
  } cases[] = {{true, 0.5f, 1, 0.4f}, {false, 0.5f, 1, 0.8f}, {false, 1, 0.25f, 0.2f}, {true, 1, 0, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.music ? "music" : "effect") + " at " + std::to_string(c.musicVolume) + " / " +
                 std::to_string(c.effectsVolume));
    Open();
    PlayerSettings settings;
    settings.musicVolume = c.musicVolume;
    settings.effectsVolume = c.effectsVolume;
    world.GetServices().GetSettings().Change(settings);
    AudioSource& s = Source("tone", false);
    if (c.music) s.GetGameObject().SetTag("Music");
    s.Play();
    Play(0.3);
    EXPECT_NEAR(Close().Peak(0, 0.3), c.peak, 0.03);
  }
}

}  // namespace
}  // namespace engine
