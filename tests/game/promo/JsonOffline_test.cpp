// The offline catalogue's promotion button: it waits for a network, fetches its document a second
// after, downloads the icons 0.5 s apart and shows the first 3 s after the last has arrived.

#include "game/promo/JsonOffline.h"

#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

// Drives the PromoOffline scene frame by frame against the local server and checks when its button
// gets a document, icons, a picture and a link. Each test serves a document first, because loading
// the scene starts the clock for the request. Parsed data and sprites are read from the component,
// the visible picture from the Image beside it, and clicks from the recorded links. The catalogue
// address and reachability outlive a scene load, so tests that loop over cases set them again
// before each load.
const std::string kOffline = "Canvas/OfflinePromoButton";

// Icons repeat every three games while links stay distinct, so game 4 would use icon1 with
// StoreLink(4). The comma goes before every entry except the first, and zero games gives an empty
// array.
std::string OfflineCatalogue(int games) {
  std::string list;
  for (int i = 0; i < games; ++i) {
    list += std::string(i ? "," : "") + "{\"icon\": \"@SERVER@/pictures/icon" + std::to_string(i % 3) +
            ".png\", \"linkofgame\": \"" + StoreLink(i) + "\"}";
  }
  return "{\"title\": \"Offline\", \"games\": [" + list + "]}";
}

class JsonOfflineTest : public PromoTest {
 protected:
  void SetReachable(bool reachable) {
    // The cast to a reference throws std::bad_cast if another implementation is installed; SetUp
    // puts the headless one in place.
    auto& r = dynamic_cast<engine::HeadlessReachability&>(world_.GetServices().GetReachability());
    r.SetReachability(reachable ? engine::Reachability::ViaLocalNetwork : engine::Reachability::NotReachable);
  }
  JsonOffline& Offline() { return Get<JsonOffline>(kOffline); }
  // Before the document is read there is no parsed data, which counts as zero, so the loops can
  // poll this from the first frame.
  std::size_t Icons() { return Offline().GetParsed() ? Offline().GetParsed()->sprite.size() : 0; }
  engine::SpriteRef Shows() { return Get<engine::Image>(kOffline).runtimeSprite; }
};

TEST_F(JsonOfflineTest, ThreeIconsHalfASecondApartThenIconZeroThreeSecondsLater) {
  server_.Serve("/things/bJK7.json", OfflineCatalogue(3));
  Load("PromoOffline");
  // Frame 1 starts it; the document is asked for 1 s later and read a frame after that.
  Frame();
  // The waits are measured from the end of the first frame, when the behaviour has started, not
  // from the load.
  const double started = world_.GetTime();
  std::vector<double> arrived;
  // At most one arrival is recorded per frame, and the 600 frames (10 s) end the loop if the icons
  // never come.
  for (int i = 0; i < 600 && arrived.size() < 3; ++i) {
    Frame();
    if (Icons() > arrived.size()) arrived.push_back(world_.GetTime());
  }
  ASSERT_EQ(arrived.size(), 3u);
  ASSERT_NE(Offline().GetParsed(), nullptr);
  EXPECT_EQ(Offline().GetParsed()->title, "Offline");
  // Each request goes out 0.5 s after the icon before it arrived, and takes one frame here.
  const double frame = engine::World::kHeadlessFrame;
  // 1 s of waiting, a frame to read the document, 0.5 s of pause and a frame for the download:
  // about 1.533 s, or 92 frames.
  EXPECT_NEAR(arrived[0] - started, 1.0 + frame + 0.5 + frame, 1e-6);
  EXPECT_NEAR(arrived[1] - arrived[0], 0.5 + frame, 1e-6);
  EXPECT_NEAR(arrived[2] - arrived[1], 0.5 + frame, 1e-6);
  EXPECT_EQ(Shows(), nullptr);
  // 179 frames of 1/60 s stop one short of the 180 that make 3 s, so the next single frame pins
  // the moment of display.
  Frames(179);  // 2.983 s after the last
  EXPECT_EQ(Shows(), nullptr);
  Frame();  // 3 s
  ASSERT_NE(Shows(), nullptr);
  EXPECT_EQ(Shows(), Offline().GetParsed()->sprite[0]);
  EXPECT_EQ(Shows()->picture->width, 64);
  EXPECT_FLOAT_EQ(Shows()->pivot.x, 0);
  Press(kOffline);
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(0)}));
}

TEST_F(JsonOfflineTest, AClickBeforeTheDisplayOpensTheFirstLinkAndBeforeAnyDocumentNothing) {
  server_.Serve("/things/bJK7.json", OfflineCatalogue(2));
  Load("PromoOffline");
  Press(kOffline);
  EXPECT_TRUE(links_->GetOpenedLinks().empty());
  // 72 frames after the load fall between the document, read at about frame 62, and the first icon
  // at about frame 93.
  Advance(1.2);  // read; icons still coming
  ASSERT_NE(Offline().GetParsed(), nullptr);
  Press(kOffline);
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(0)}));
}

TEST_F(JsonOfflineTest, ItWaitsOnceForTheNetwork) {
  server_.Serve("/things/bJK7.json", OfflineCatalogue(1));
  struct Case {
    const char* name;
    double reachableAt;  // seconds after start; negative: never
    bool fetched;
  };
  for (const Case& c : std::vector<Case>{
           {"back within 2 s", 1.5, true}, {"back after the one look at 2 s", 2.5, false}, {"never", -1, false}}) {
    // The case before may have left the network reachable, so each starts again without one,
    // before the scene loads.
    SetReachable(false);
    Load("PromoOffline");
    const double loaded = world_.GetTime();
    // 8 s cover the look at 2 s plus the roughly 4.5 s that one icon needs from request to
    // display.
    for (int i = 0; i < 8 * 60; ++i) {
      // The change comes before the frame is stepped, so that frame already sees the network; a
      // negative time never triggers it.
      if (c.reachableAt >= 0 && world_.GetTime() - loaded >= c.reachableAt) SetReachable(true);
      Frame();
    }
    EXPECT_EQ(Offline().GetParsed() != nullptr, c.fetched) << c.name;
    EXPECT_EQ(Shows() != nullptr, c.fetched) << c.name;
  }
}

TEST_F(JsonOfflineTest, ItsOwnGameIsShownLikeAnyOther) {
  server_.Serve("/things/bJK7.json", "{\"title\": \"t\", \"games\": [{\"packagename\": \"" + kOwnPackage +
                                         "\", \"icon\": \"@SERVER@/pictures/icon1.png\", \"linkofgame\": \"" +
                                         StoreLink(7) + "\"}]}");
  Load("PromoOffline");
  Advance(6);
  ASSERT_NE(Shows(), nullptr);
  Press(kOffline);
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(7)}));
}

TEST_F(JsonOfflineTest, FailuresLeaveTheScenePicture) {
  struct Case {
    const char* name;
    std::string document;  // empty: the server answers 404
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"not served", "", "HTTP 404"},
      {"not JSON", "{{", "parse error"},
      {"an entry without an icon", "{\"title\": 1, \"games\": [{\"linkofgame\": \"https://a.example\"}]}",
       "games[0] has no \"icon\""},
      {"no games", "{\"title\": \"t\", \"games\": []}", nullptr},
  };
  for (const Case& c : cases) {
    log_.Clear();
    // Set on every pass, so the 404 address of the first case does not carry over to the documents
    // that follow.
    CatalogueSettings::offlineCatalogueUrl = server_.Address() + (c.document.empty() ? "/status/404" : "");
    server_.Serve("/things/bJK7.json", c.document);
    Load("PromoOffline");
    Advance(6);
    EXPECT_EQ(Shows(), nullptr) << c.name;
    EXPECT_EQ(Icons(), 0u) << c.name;
    // An empty games list is a valid document: no picture appears, but no error is logged either.
    if (c.fragment) {
      EXPECT_EQ(ErrorLines(), 1) << c.name;
      EXPECT_TRUE(log_.Contains(c.fragment, engine::LogLevel::Error)) << c.name;
    } else {
      EXPECT_EQ(ErrorLines(), 0) << c.name;
    }
  }
}

TEST_F(JsonOfflineTest, AnIconThatFailsIsThePlaceholderSoTheLinksStayAligned) {
  server_.Serve("/things/bJK7.json",
                "{\"title\": \"t\", \"games\": [{\"icon\": \"@SERVER@/status/500/a.png\", \"linkofgame\": \"" +
                    StoreLink(0) + "\"}, {\"icon\": \"@SERVER@/pictures/icon1.png\", \"linkofgame\": \"" +
                    StoreLink(1) + "\"}]}");
  Load("PromoOffline");
  Advance(7);
  // The failed download still takes its slot, so sprite 1 belongs to link 1.
  ASSERT_EQ(Icons(), 2u);
  EXPECT_EQ(Shows(), Offline().GetParsed()->sprite[0]);
  // Served icons are 64 pixels wide, so a width of 8 shows that this is the placeholder.
  EXPECT_EQ(Shows()->picture->width, 8);
  EXPECT_TRUE(log_.Contains("HTTP 500; a placeholder stands in", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace game
