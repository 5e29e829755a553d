#pragma once
// What behaviours ask of the platform, in one place of the world: physics queries, navigation,
// input, the listener volume, the clock, reachability, opening a link, quitting, screen sleep,
// the player's settings, what the enemy kits need of the game.
// Each starts in its headless form (deterministic, set by tests and scripts); the window,
// physics and network replace them with real ones while the world runs.

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/core/AudioListenerService.h"
#include "platform/core/ClockService.h"
#include "platform/core/EnemyKitService.h"
#include "platform/core/InputService.h"
#include "platform/core/LinkOpenerService.h"
#include "platform/core/NavigationService.h"
#include "platform/core/PhysicsQueryService.h"
#include "platform/core/QuitService.h"
#include "platform/core/ReachabilityService.h"
#include "platform/core/ScreenSleepService.h"
#include "platform/core/SettingsService.h"

namespace engine {

class World;

/// Owns one of each service, never none. Set* takes ownership and returns the new service; the
/// old one is destroyed at once, so a reference from Get* lasts only until its service is
/// replaced: behaviours ask each time rather than keep one. nullptr throws (a wiring mistake).
class Services {
 public:
  /// `world` feeds the headless input its frame count and must outlive the services.
  explicit Services(const World& world);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  PhysicsQueryService& GetPhysics() const { return *physics_; }
  NavigationService& GetNavigation() const { return *navigation_; }
  InputService& GetInput() const { return *input_; }
  AudioListenerService& GetAudioListener() const { return *audioListener_; }
  ClockService& GetClock() const { return *clock_; }
  ReachabilityService& GetReachability() const { return *reachability_; }
  LinkOpenerService& GetLinkOpener() const { return *linkOpener_; }
  QuitService& GetQuit() const { return *quit_; }
  ScreenSleepService& GetScreenSleep() const { return *screenSleep_; }
  SettingsService& GetSettings() const { return *settings_; }
  EnemyKitService& GetEnemyKits() const { return *enemyKits_; }

  template <class T>
  T& SetPhysics(std::unique_ptr<T> s) {
    return Install(physics_, std::move(s));
  }
  template <class T>
  T& SetNavigation(std::unique_ptr<T> s) {
    return Install(navigation_, std::move(s));
  }
  template <class T>
  T& SetInput(std::unique_ptr<T> s) {
    return Install(input_, std::move(s));
  }
  /// The new listener starts at the old one's volume, so a mute survives the swap.
  template <class T>
  T& SetAudioListener(std::unique_ptr<T> s) {
    float volume = audioListener_->GetVolume();
    T& installed = Install(audioListener_, std::move(s));
    audioListener_->SetVolume(volume);
    return installed;
  }
  template <class T>
  T& SetClock(std::unique_ptr<T> s) {
    return Install(clock_, std::move(s));
  }
  template <class T>
  T& SetReachability(std::unique_ptr<T> s) {
    return Install(reachability_, std::move(s));
  }
  template <class T>
  T& SetLinkOpener(std::unique_ptr<T> s) {
    return Install(linkOpener_, std::move(s));
  }
  template <class T>
  T& SetQuit(std::unique_ptr<T> s) {
    return Install(quit_, std::move(s));
  }
  template <class T>
  T& SetScreenSleep(std::unique_ptr<T> s) {
    return Install(screenSleep_, std::move(s));
  }
  template <class T>
  T& SetSettings(std::unique_ptr<T> s) {
    return Install(settings_, std::move(s));
  }
  template <class T>
  T& SetEnemyKits(std::unique_ptr<T> s) {
    return Install(enemyKits_, std::move(s));
  }

 private:
  template <class Slot, class T>
  static T& Install(std::unique_ptr<Slot>& slot, std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<Slot, T>, "a service replaces one of its own kind");
    if (!service) throw std::invalid_argument("a service is replaced, never removed");
    T& installed = *service;
    slot = std::move(service);
    return installed;
  }

  std::unique_ptr<PhysicsQueryService> physics_;
  std::unique_ptr<NavigationService> navigation_;
  std::unique_ptr<InputService> input_;
  std::unique_ptr<AudioListenerService> audioListener_;
  std::unique_ptr<ClockService> clock_;
  std::unique_ptr<ReachabilityService> reachability_;
  std::unique_ptr<LinkOpenerService> linkOpener_;
  std::unique_ptr<QuitService> quit_;
  std::unique_ptr<ScreenSleepService> screenSleep_;
  std::unique_ptr<SettingsService> settings_;
  std::unique_ptr<EnemyKitService> enemyKits_;
};

}  // namespace engine
