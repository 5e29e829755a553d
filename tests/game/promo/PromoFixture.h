#pragma once
// A world with the game's types, the local catalogue server (a real process on 127.0.0.1) and
// headless links and reachability. A frame waits for the requests it started, so a download takes
// exactly one frame and timings read the same on every run.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/promo/CallForData.h"
#include "game/promo/CatalogueSettings.h"
#include "platform/base/Log.h"
#include "platform/net/WebRequest.h"
#include "tests/game/SceneFixture.h"
#include "tests/support/WaitUntil.h"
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

class PromoTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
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

  /// One frame of 1/60 s, then the requests it started are let finish.
  void Frame() override {
    world_.Frame();
    if (!testing_support::WaitUntil([&] { return world_.Jobs().Pending() == 0; })) {
      ADD_FAILURE() << "a request of frame " << world_.GetFrameCount() << " never finished";
    }
  }

  int ErrorLines() const {
    int n = 0;
    for (const auto& l : log_.Lines()) n += l.text.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    return n;
  }

  testing_support::CatalogueServerProcess server_{{std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue"}};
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
