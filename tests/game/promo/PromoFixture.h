#pragma once
// A world with the game's types, the local catalogue server (a real process on 127.0.0.1) and
// headless links and reachability. A frame waits for the requests it started, so a download takes
// exactly one frame and timings read the same on every run.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "game/GameTypes.h"
#include "game/promo/CallForData.h"
#include "game/promo/CatalogueSettings.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"
#include "tools/catalogue_server/ServerProcess.h"

namespace game {

/// The package id the promotion templates carry.
inline const std::string kOwnPackage = "com.formshift.game";

/// A catalogue document of the given entries.
inline std::string Catalogue(const std::vector<std::string>& entries) {
  std::string games;
  for (const std::string& e : entries) games += (games.empty() ? "" : ",\n") + e;
  return "{\"title\": \"Test games\", \"games\": [\n" + games + "\n]}";
}
inline std::string OwnEntry(const std::string& bannerAd = "\"1\"") {
  return "{\"packagename\": \"" + kOwnPackage + "\", \"BannerAd\": " + bannerAd +
         ", \"Interstitial\": 0, \"Slider\": \"1\"}";
}
inline std::string StoreLink(int i) { return "https://store.example.com/apps/game" + std::to_string(i); }
/// Other game i: its pictures on the server, its store link "https://store.example.com/apps/gameI".
inline std::string OtherGame(int i, const std::string& link = "") {
  const std::string n = std::to_string(i % 3);
  return "{\"packagename\": \"com.example.game" + std::to_string(i) + "\", \"GameName\": \"Game " + std::to_string(i) +
         "\", \"icon\": \"@SERVER@/pictures/icon" + n + ".png\", \"image\": \"@SERVER@/pictures/image" + n +
         ".png\", \"fullimage\": \"@SERVER@/pictures/image" + n + ".png\", \"linkofgame\": \"" +
         (link.empty() ? StoreLink(i) : link) + "\"}";
}

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    library_.Install(world_);
    world_.GetServices()
        .SetReachability(std::make_unique<engine::HeadlessReachability>())
        .SetReachability(engine::Reachability::ViaLocalNetwork);
    links_ = &world_.GetServices().SetLinkOpener(std::make_unique<engine::HeadlessLinkOpener>());
    engine::HttpLimits limits;
    limits.connectTimeout = 2;
    limits.totalTimeout = 2;
    engine::SetHttpLimits(limits);
    CatalogueSettings::catalogueUrl = server_.Address();
    CatalogueSettings::offlineCatalogueUrl = server_.Address();
  }

  void Load(const std::string& scene) { ASSERT_TRUE(world_.LoadSceneNow(scene)) << scene; }

  /// One frame of 1/60 s, then the requests it started are let finish (within 10 s real time).
  void Frame() {
    world_.Frame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (world_.Jobs().Pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  /// An object by path from a root, inactive ones included.
  engine::GameObject& At(const std::string& path) {
    auto slash = path.find('/');
    for (engine::GameObject* root : world_.Roots()) {
      if (root->GetName() != path.substr(0, slash)) continue;
      engine::GameObject* found = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
      if (found) return *found;
    }
    throw std::runtime_error("no object " + path);
  }
  bool Shown(const std::string& path) { return At(path).IsActiveInHierarchy(); }
  template <class T>
  T& Get(const std::string& path) {
    T* c = At(path).FindComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  void Press(const std::string& path) {
    auto& button = Get<engine::Button>(path);
    ASSERT_TRUE(button.IsClickable()) << path;
    button.Click();
  }
  int ErrorLines() const {
    int n = 0;
    for (const auto& l : log_.Lines()) n += l.text.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    return n;
  }

  testing_support::CatalogueServerProcess server_{{std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue"}};
  engine::World world_;
  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
  engine::HeadlessLinkOpener* links_ = nullptr;
  engine::LogCapture log_;
};

// Paths inside the promotion menu.
inline const std::string kPromo = "Canvas/CrossPromotion";
inline const std::string kShort = kPromo + "/CPShort";
inline const std::string kButton = kShort + "/CPButton";
inline const std::string kScroller = kPromo + "/CrossPromotionScroller";
inline const std::string kContent = kScroller + "/ScrollView/Content";
inline const std::string kSlider = "Canvas/PromoSlider/CrossPromotionSlider";

}  // namespace game
