#pragma once
// The player's side of a window session: keys, pads, mouse and touch (SdlInput, with the
// bindings file in the settings folder), the settings screen's changes, sound, the F1 help
// panel, and recording (--record FILE, or F9). Header-only: the executable is app/main.cpp and
// what it includes.

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundSystem.h"
#include "platform/automation/ScriptRecorder.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SettingsService.h"
#include "platform/core/World.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GameWindow.h"
#include "platform/render/HelpPanel.h"
#include "platform/render/SceneDrawer.h"
#include "platform/ui/ScreenLayout.h"

namespace app {

/// The settings file in the settings folder.
inline std::filesystem::path SettingsFile(const std::filesystem::path& configDir) {
  return configDir.empty() ? std::filesystem::path() : configDir / "settings.txt";
}

/// The bindings file in the settings folder. One found at its old place beside the store (and
/// none in the settings folder yet) is moved there once, with a line saying so.
inline std::filesystem::path BindingsFile(const std::filesystem::path& configDir,
                                          const std::filesystem::path& prefsPath) {
  namespace fs = std::filesystem;
  if (configDir.empty()) return {};
  const fs::path file = engine::BindingsPathIn(configDir);
  const fs::path old = engine::BindingsPathBeside(prefsPath);
  std::error_code ec;
  fs::create_directories(configDir, ec);
  if (old == file || fs::exists(file, ec) || !fs::is_regular_file(old, ec)) return file;
  fs::rename(old, file, ec);
  if (ec) {
    // Another file system: copied, then the old one goes.
    ec.clear();
    fs::copy_file(old, file, ec);
    if (!ec) fs::remove(old, ec);
  }
  if (ec) {
    engine::Log::Warning("the key bindings at " + old.string() + " could not be moved to " + file.string() + " (" +
                         ec.message() + "); they are read from there this run");
    return old;
  }
  engine::Log::Info("the key bindings moved from " + old.string() + " to " + file.string());
  return file;
}

/// The window's form of the settings: a change also resizes the window, fills the screen or
/// leaves it, turns the shadows on or off, and a key heard on the settings screen rebinds its
/// action and is saved to the bindings file. Only what changed is applied, so a size given on
/// the command line stays until the player picks one.
class WindowSettings final : public engine::SettingsService {
 public:
  WindowSettings(engine::GameWindow& window, engine::SdlInput& input, std::filesystem::path bindingsFile)
      : window_(window), input_(input), bindingsFile_(std::move(bindingsFile)) {}

  void Start(std::filesystem::path file, const engine::PlayerSettings& loaded) {
    SetFile(std::move(file), loaded);
    applied_ = Get();
  }

  std::vector<engine::BindingRow> GetBindings() const override {
    std::vector<engine::BindingRow> rows;
    for (const engine::InputAction& a : input_.GetBindings().Actions()) {
      if (a.kind == engine::InputActionKind::Window) continue;
      rows.push_back({a.name, a.description, a.keys});
    }
    return rows;
  }

  bool ListenForKey(const std::string& action) override {
    if (!input_.GetBindings().Find(action)) return false;
    listening_ = action;
    input_.ListenForKey([this](const std::string& key) { Heard(key); });
    return true;
  }

  std::string GetListeningAction() const override { return listening_; }

  void StopListening() override {
    listening_.clear();
    input_.ListenForKey(nullptr);
  }

 private:
  void Heard(const std::string& key) {
    const std::string action = std::exchange(listening_, "");
    if (key.empty()) return;  // Escape: nothing changes
    engine::KeyBindings bindings = input_.GetBindings();
    if (!bindings.SetKey(action, key)) return;
    std::string error;
    if (!bindings.Save(bindingsFile_, error)) engine::Log::Warning(error + "; the key holds for this run only");
    engine::Log::Info(action + " is now on " + key);
    input_.SetBindings(std::move(bindings));
  }

  void Apply(const engine::PlayerSettings& s) override {
    if (s.width != applied_.width || s.height != applied_.height) window_.GetWindow().SetSize(s.width, s.height);
    if (s.fullscreen != applied_.fullscreen) window_.GetWindow().SetFullscreen(s.fullscreen);
    if (s.shadows != applied_.shadows) window_.GetSceneDrawer().SetShadows(s.shadows);
    applied_ = s;
  }

  engine::GameWindow& window_;
  engine::SdlInput& input_;
  std::filesystem::path bindingsFile_;
  engine::PlayerSettings applied_;
  std::string listening_;
};

class PlayerSession {
 public:
  /// `configDir` holds the bindings and the settings file (`settings` as read from it).
  PlayerSession(engine::World& world, engine::GameWindow& window, const std::filesystem::path& prefsPath,
                const std::filesystem::path& configDir, const engine::PlayerSettings& settings,
                const std::filesystem::path& soundsDir, bool sound)
      : world_(world), window_(window), storeDir_(prefsPath.parent_path()) {
    // With no home there is no settings folder either: the default keys hold, and nothing is written.
    const std::filesystem::path bindingsFile = BindingsFile(configDir, prefsPath);
    std::error_code ec;
    const bool hadFile = std::filesystem::exists(bindingsFile, ec);
    engine::KeyBindings bindings = engine::KeyBindings::Load(bindingsFile);
    // The game's own bindings written out once, so a player has a file to edit.
    std::string error;
    if (!hadFile && !bindingsFile.empty() && !bindings.Save(bindingsFile, error)) engine::Log::Info(error);
    input_ = &world_.GetServices().SetInput(std::make_unique<engine::SdlInput>(world_, std::move(bindings)));
    auto& changes = world_.GetServices().SetSettings(std::make_unique<WindowSettings>(window_, *input_, bindingsFile));
    changes.Start(SettingsFile(configDir), settings);

    if (sound) {
      sound_ = engine::SoundSystem::Open(world_, soundsDir, error);
      if (!sound_) std::cerr << "formshift: " << error << "\n";
    }

    window_.SetEventHook([this](const SDL_Event& e) {
      // While a text field has the keyboard, keys type; nothing stays held behind it.
      if (window_.IsTyping() && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)) {
        input_->ReleaseAll();
        return;
      }
      input_->HandleEvent(e);
    });
    window_.SetBeforeFrameHook([this] { BeforeFrame(); });
    window_.SetAfterFrameHook([this] { AfterFrame(); });
    window_.SetGuiHook([this] {
      if (help_) engine::DrawHelpPanel(input_->HelpLines(), RecordingLine());
    });
    window_.GetPointer().onClick = [this](engine::Button& b) {
      if (recorder_) recorder_->Press(b.GetGameObject());
    };
    window_.GetPointer().onType = [this](engine::InputField& f, const std::string& text) {
      if (recorder_) recorder_->Type(f.GetGameObject(), text);
    };
  }

  ~PlayerSession() {
    StopRecording();
    window_.SetEventHook(nullptr);
    window_.SetBeforeFrameHook(nullptr);
    window_.SetAfterFrameHook(nullptr);
    window_.SetGuiHook(nullptr);
    window_.GetPointer().onClick = nullptr;
    window_.GetPointer().onType = nullptr;
    // The headless input and settings take over again before these go.
    const engine::PlayerSettings kept = world_.GetServices().GetSettings().Get();
    const std::filesystem::path file = world_.GetServices().GetSettings().GetFile();
    world_.GetServices().SetSettings(std::make_unique<engine::SettingsService>()).SetFile(file, kept);
    world_.GetServices().SetInput(std::make_unique<engine::HeadlessInput>(world_));
  }

  PlayerSession(const PlayerSession&) = delete;
  PlayerSession& operator=(const PlayerSession&) = delete;

  /// From the next frame on, which loads the scene again; false (after one line) when the file
  /// cannot be written.
  bool StartRecording(const std::filesystem::path& file) {
    // A running recording is finished and saved before a new one replaces it.
    StopRecording();
    // The remainder keeps the seed to at most nine digits, well inside 32 bits: 1700000123 becomes
    // 700000123.
    const auto seed = static_cast<uint32_t>(std::time(nullptr) % 1000000000);
    recorder_ = std::make_unique<engine::ScriptRecorder>(world_, file, seed);
    // Tested before the input or the window learn of the recorder, so a failure has nothing to
    // undo but the pointer.
    if (!recorder_->IsOpen()) {
      std::cerr << "formshift: " << recorder_->GetError() << "\n";
      recorder_.reset();
      return false;
    }
    // The input gets a plain pointer, which StopRecording must take back before the recorder is
    // destroyed.
    input_->SetRecorder(recorder_.get());
    window_.SetFixedStep(true);
    std::cerr << "formshift: recording to " << file.string() << "\n";
    return true;
  }

  // Does nothing when no recording runs, so callers need not ask first. The order matters: detach
  // the input, finish the file, report the path and any error, and only then destroy the recorder
  // that holds them.
  void StopRecording() {
    if (!recorder_) return;
    input_->SetRecorder(nullptr);
    recorder_->Finish();
    std::cerr << "formshift: recording saved to " << recorder_->GetPath().string()
              << (recorder_->GetError().empty() ? "" : " (" + recorder_->GetError() + ")") << "\n";
    recorder_.reset();
    window_.SetFixedStep(false);
  }

  bool IsRecording() const { return recorder_ != nullptr; }
  bool IsHelpShown() const { return help_; }

  /// What a script's `key` and `click` send: SDL events into the window's own queue, read with
  /// the next frame like a player's.
  std::string SendDevice(const engine::ScriptRunner::DeviceInput& in) {
    using Kind = engine::ScriptRunner::DeviceInput::Kind;
    // An empty result means the event was queued; otherwise the text is the reason for the
    // script's failure.
    SDL_Event e{};
    if (in.kind == Kind::Click) {
      engine::ScreenRect rect;
      if (!engine::FindScreenRect(world_, window_.GetSize(), *in.object, rect)) {
        return "a player could not click " + in.object->GetName() + ": it is not on screen";
      }
      const Vec2Int at = WindowPoint(rect.Center());
      // A click is a press followed by a release at the same point, each built from a zeroed event
      // so nothing carries over.
      for (const bool down : {true, false}) {
        e = SDL_Event{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        e.button.windowID = SDL_GetWindowID(window_.GetWindow().GetSdlWindow());
        if (SDL_PushEvent(&e) < 0) return std::string("SDL would not take the click: ") + SDL_GetError();
      }
      return "";
    }
    const SDL_Scancode code = SDL_GetScancodeFromName(in.key.c_str());
    // Names are SDL's own for physical keys. The key symbol below is then derived from the
    // scancode through the current layout, so the two fields agree.
    if (code == SDL_SCANCODE_UNKNOWN) return "no key is called \"" + in.key + "\" (W, Space, Left Ctrl, F1, ...)";
    const bool down = in.kind == Kind::KeyDown;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.windowID = SDL_GetWindowID(window_.GetWindow().GetSdlWindow());
    if (SDL_PushEvent(&e) < 0) return std::string("SDL would not take the key: ") + SDL_GetError();
    return "";
  }

 private:
  struct Vec2Int {
    int x, y;
  };

  // Drawable pixels back to the window's points, which mouse events count in.
  Vec2Int WindowPoint(engine::Vec2 pixels) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.GetWindow().GetSdlWindow(), &ww, &wh);
    const engine::Vec2 size = window_.GetSize();
    // On a dense display, a window 1280 points wide with 2560 drawable pixels gives 0.5, so pixel
    // 1000 becomes point 500. A zero size uses 1 to avoid dividing by zero, and fractions are cut
    // off.
    const float kx = size.x > 0 ? static_cast<float>(ww) / size.x : 1;
    const float ky = size.y > 0 ? static_cast<float>(wh) / size.y : 1;
    return {static_cast<int>(pixels.x * kx), static_cast<int>(pixels.y * ky)};
  }

  void BeforeFrame() {
    input_->SetWindowSize(window_.GetSize());
    // Commands run before the recorder's BeforeFrame, so a recording started here includes this
    // frame and one stopped here does not. If starting fails, `recorder_` stays null and the next
    // command tries again.
    for (const std::string& command : input_->TakeWindowCommands()) {
      if (command == "help") help_ = !help_;
      if (command == "record") {
        if (recorder_) {
          StopRecording();
        } else {
          StartRecording(NewRecordingPath());
        }
      }
    }
    input_->BeforeFrame();
    if (recorder_) recorder_->BeforeFrame();
  }

  void AfterFrame() {
    if (recorder_) recorder_->FrameDone();
    if (sound_) sound_->Update();
  }

  // The name carries the UTC time, so 14:05:09 ends in `-140509.fsa`. An error making the folder
  // is ignored here; StartRecording reports it when the file cannot be opened.
  std::filesystem::path NewRecordingPath() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S.fsa", &utc);
    const std::filesystem::path dir = storeDir_ / "recordings";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir / name;
  }

  std::string RecordingLine() const { return recorder_ ? "recording to " + recorder_->GetPath().string() : ""; }

  engine::World& world_;
  engine::GameWindow& window_;
  std::filesystem::path storeDir_;
  engine::SdlInput* input_ = nullptr;
  std::unique_ptr<engine::SoundSystem> sound_;
  // Set exactly while a recording runs; IsRecording and the hooks rely on that.
  std::unique_ptr<engine::ScriptRecorder> recorder_;
  bool help_ = false;
};

}  // namespace app
