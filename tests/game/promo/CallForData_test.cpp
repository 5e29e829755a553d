// The menu's catalogue fetch against the local server: the lists, the two picture pipelines, the
// panels they switch on, documents that are unusable, requests that fail, and the reuse of the
// lists by a returning menu.

#include "game/promo/CallForData.h"

#include "game/promo/CallForSliderImages.h"
#include "game/promo/JsonScrollHandler.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/net/PictureBudget.h"
#include "platform/net/PictureDecode.h"
#include "platform/render/PngFiles.h"
#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using parseJSON = CallForData::parseJSON;

/// The lists as a document leaves them, for cases run one after another in one process.
void ForgetCatalogue() {
  // These are static members and outlive a scene. With Fetched still true, the next load would
  // reuse the old lists instead of making a request.
  CallForData::Fetched = false;
  // The slider keeps its own flag. Left set, it would skip its request, and the error counts that
  // include the slider's line would come out one short.
  CallForSliderImages::Fetched = false;
  // reset() leaves the lists null, not empty. The tests rely on the difference: null means that no
  // usable document was processed, empty means that one was and it named no other game.
  parseJSON::icon.reset();
  parseJSON::link.reset();
  parseJSON::BackImageLink.reset();
  parseJSON::IconImages.reset();
  parseJSON::BackImages.reset();
}

TEST_F(PromoTest, ThreeOtherGamesFillEveryListInDocumentOrder) {
  // The own entry stands second on purpose. It is skipped, so an index in the lists is not an
  // index in the document: OtherGame(1) is games[2] but has list index 1.
  server_.Serve("/games/getjson", Catalogue({OtherGame(0), OwnEntry(), OtherGame(1), OtherGame(2)}));
  Load("PromoMenu");
  Frames(12);
  EXPECT_TRUE(CallForData::Fetched);
  ASSERT_TRUE(parseJSON::link);
  EXPECT_EQ(parseJSON::link->items(), (std::vector<std::string>{StoreLink(0), StoreLink(1), StoreLink(2)}));
  EXPECT_EQ((*parseJSON::icon)[2], server_.Address() + "/pictures/icon2.png");
  EXPECT_EQ((*parseJSON::BackImageLink)[1], server_.Address() + "/pictures/image1.png");
  ASSERT_EQ(parseJSON::IconImages->size(), 3u);
  ASSERT_EQ(parseJSON::BackImages->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const engine::Sprite& icon = *(*parseJSON::IconImages)[i];
    const engine::Sprite& wide = *(*parseJSON::BackImages)[i];
    EXPECT_EQ(icon.picture->width, 64);
    EXPECT_EQ(wide.picture->width, 256);
    EXPECT_EQ(wide.rect.height, 128);
    // The menu's wide sprites are centred on their pivot, while the slider's own copies of such
    // pictures have pivot 0, 0, so this also tells the two pipelines apart.
    EXPECT_FLOAT_EQ(wide.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(wide.pivot.y, 0.5f);
  }
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
  EXPECT_TRUE(Get<JsonScrollHandler>(kPromo + "/JSONHandler").IsEnabled());
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PromoTest, EachPipelineSwitchesOnItsObjectAfterItsLastPicture) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1), OtherGame(2)}));
  Load("PromoMenu");
  Frames(2);  // the document is in and processed; the pipelines begin at the next frame's check
  EXPECT_TRUE(CallForData::Fetched);
  // The list already exists here, though it is still empty; the pipelines append to it as pictures
  // arrive.
  EXPECT_EQ(parseJSON::IconImages->size(), 0u);
  // Side by side, one picture a frame each from frame 3: the third arrives in frame 6.
  Frames(3);
  // Five frames have run, and two of the three pictures are in on both sides. The panels must
  // still be off, because they wait for the complete list and not for the first picture.
  EXPECT_EQ(parseJSON::IconImages->size(), 2u);
  EXPECT_EQ(parseJSON::BackImages->size(), 2u);
  EXPECT_FALSE(Shown(kShort));
  EXPECT_FALSE(Shown(kScroller));
  Frame();
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
}

TEST_F(PromoTest, OnlyTheOwnEntryGivesEmptyListsAndPanelsAtOnce) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry()}));
  Load("PromoMenu");
  Frames(2);
  EXPECT_TRUE(CallForData::Fetched);
  // The pointer is checked before it is followed: a document with no other games must leave empty
  // lists behind, not null ones.
  ASSERT_TRUE(parseJSON::link);
  EXPECT_TRUE(parseJSON::link->empty());
  EXPECT_TRUE(parseJSON::icon->empty());
  EXPECT_TRUE(parseJSON::BackImageLink->empty());
  EXPECT_FALSE(Shown(kShort));
  Frame();  // both pipelines have nothing to fetch
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
  EXPECT_TRUE(parseJSON::IconImages->empty());
  EXPECT_TRUE(parseJSON::BackImages->empty());
}

TEST_F(PromoTest, WhichDocumentsAreUsable) {
  struct Case {
    const char* name;
    std::string document;
    bool usable;
    int errorLines;        // the menu's slider reads the same document, and needs less of it
    const char* fragment;  // of the error line, when unusable
  };
  // Renaming the key keeps the document valid JSON with the same values, so the missing "GameName"
  // is the sole reason for it to be refused.
  std::string noGameName = OtherGame(1);
  noGameName.replace(noGameName.find("\"GameName\""), std::string("\"GameName\"").size(), "\"Name\"");
  const std::string ownWithoutPictures = OwnEntry();  // it has no "icon" nor "image" at all
  // The menu and the slider each log their own error. A bad BannerAd or a missing GameName stops
  // the menu's fetch alone and gives 1 line; a document without "games" or "title", or one that is
  // not JSON, stops both and gives 2. The value 4294967296 is 2 to the power 32, one more than 32
  // bits can hold.
  const std::vector<Case> cases = {
      {"BannerAd as the text 1", Catalogue({OwnEntry("\"1\""), OtherGame(0)}), true, 0, ""},
      {"BannerAd as the number 1", Catalogue({OwnEntry("1"), OtherGame(0)}), true, 0, ""},
      {"BannerAd of letters", Catalogue({OwnEntry("\"yes\""), OtherGame(0)}), false, 1, "games[0].BannerAd \"yes\""},
      {"BannerAd past 32 bits", Catalogue({OwnEntry("4294967296"), OtherGame(0)}), false, 1, "out of range"},
      {"own entry without icon", Catalogue({ownWithoutPictures, OtherGame(0)}), true, 0, ""},
      {"other game without GameName", Catalogue({OwnEntry(), OtherGame(0), noGameName}), false, 1,
       "games[2] has no \"GameName\""},
      {"no games", "{\"title\": \"x\"}", false, 2, "has no \"games\""},
      {"no title", "{\"games\": []}", false, 2, "has no \"title\""},
      {"not JSON", "<html>Service moved</html>", false, 2, "parse error"},
  };
  for (const Case& c : cases) {
    // Without this, the first usable case would leave Fetched true, and the cases after it would
    // pass or fail on its lists instead of their own document.
    ForgetCatalogue();
    log_.Clear();
    server_.Serve("/games/getjson", c.document);
    Load("PromoMenu");
    Frames(8);
    EXPECT_EQ(CallForData::Fetched, c.usable) << c.name;
    EXPECT_EQ(ErrorLines(), c.errorLines) << c.name;
    if (c.usable) {
      // Each usable document holds the own entry and OtherGame(0), so exactly one link remains.
      EXPECT_EQ(parseJSON::link->size(), 1u) << c.name;
    } else {
      EXPECT_TRUE(log_.Contains("ERROR: unusable catalogue: " + server_.Address() + "/games/getjson: ",
                                engine::LogLevel::Error))
          << c.name;
      EXPECT_TRUE(log_.Contains(c.fragment, engine::LogLevel::Error)) << c.name;
    }
  }
}

TEST_F(PromoTest, AFailedRequestHidesThePanelsAndTheGameGoesOn) {
  testing_support::SilentServer silent;
  engine::HttpLimits limits;
  limits.connectTimeout = 1;
  // The total limit is shorter than the connect limit, so it is what ends the case of the server
  // that does not answer, and it keeps the wait short.
  limits.totalTimeout = 0.3;
  struct Case {
    const char* name;
    std::string base;
    const char* fragment;
  };
  // The fragment "onnect" leaves out the first letter so that it matches both "Connect" and
  // "connect" in the message.
  const std::vector<Case> cases = {
      {"HTTP 500", server_.Address() + "/status/500", "HTTP 500"},
      {"refused", "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()), "onnect"},
      {"never answers", silent.Address(), "timed out"},
  };
  for (const Case& c : cases) {
    ForgetCatalogue();
    log_.Clear();
    engine::SetHttpLimits(limits);
    // The setting is a base address to which the fetch adds /games/getjson, as the log line
    // checked below shows.
    CatalogueSettings::catalogueUrl = c.base;
    Load("PromoMenu");
    At(kShort).SetActive(true);  // so that hiding them shows
    At(kScroller).SetActive(true);
    At(kSlider).SetActive(true);
    Frames(3);
    EXPECT_EQ(ErrorLines(), 2) << c.name;  // the menu's fetch and its slider's
    EXPECT_TRUE(log_.Contains("ERROR: GET " + c.base + "/games/getjson: ", engine::LogLevel::Error)) << c.name;
    EXPECT_TRUE(log_.Contains(c.fragment, engine::LogLevel::Error)) << c.name;
    EXPECT_FALSE(Shown(kShort)) << c.name;
    EXPECT_FALSE(Shown(kScroller)) << c.name;
    EXPECT_FALSE(Shown(kSlider)) << c.name;
    EXPECT_FALSE(CallForData::Fetched) << c.name;
    // The list is still null, since a failed request creates no lists.
    EXPECT_FALSE(parseJSON::link) << c.name;
    const uint64_t frames = world_.GetFrameCount();
    Frames(30);
    EXPECT_EQ(world_.GetFrameCount(), frames + 30) << c.name;
    EXPECT_EQ(ErrorLines(), 2) << c.name;  // no retry while the menu stays
  }
}

TEST_F(PromoTest, APictureThatIsNoPictureIsThePlaceholderInItsPlace) {
  server_.Serve("/pictures/broken.png", "<html>404</html>");
  std::string broken = OtherGame(1);
  // Just the icon's address is swapped. The same game's wide picture stays good, so one bad
  // picture is tested within an otherwise normal catalogue.
  broken.replace(broken.find("@SERVER@/pictures/icon1.png"), std::string("@SERVER@/pictures/icon1.png").size(),
                 "@SERVER@/pictures/broken.png");
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), broken, OtherGame(2)}));
  Load("PromoMenu");
  Frames(12);
  EXPECT_TRUE(CallForData::Fetched);
  ASSERT_EQ(parseJSON::IconImages->size(), 3u);
  EXPECT_EQ((*parseJSON::IconImages)[0]->picture->width, 64);
  // The placeholder takes index 1 instead of being left out. Otherwise the icon of OtherGame(2)
  // would move from index 2 to 1 and no longer match its link. The pixels are compared because
  // they identify the placeholder.
  EXPECT_EQ((*parseJSON::IconImages)[1]->picture->rgba, engine::PlaceholderPicture()->rgba);
  EXPECT_EQ((*parseJSON::IconImages)[2]->picture->width, 64);
  // A bad picture is logged as a warning, which is why the count of error lines below stays 0.
  EXPECT_TRUE(log_.Contains("broken.png: not a picture", engine::LogLevel::Warning));
  EXPECT_TRUE(Shown(kShort));
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PromoTest, AReturningMenuReusesTheListsWithoutARequest) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1)}));
  Load("PromoMenu");
  Frames(10);
  ASSERT_TRUE(CallForData::Fetched);
  const engine::SpriteRef firstIcon = (*parseJSON::IconImages)[0];
  server_.Stop();  // any request now fails with an error line
  Load("PromoMenu");
  EXPECT_FALSE(Shown(kShort));
  // One frame is enough on a return visit, as the pictures are already held; with two other games
  // the first visit needed five.
  Frame();
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
  EXPECT_TRUE(Get<JsonScrollHandler>(kPromo + "/JSONHandler").IsEnabled());
  Frames(10);
  EXPECT_EQ(ErrorLines(), 0);
  EXPECT_EQ(parseJSON::link->size(), 2u);
  // Getting the earlier sprite back shows that the list was kept and not filled a second time.
  EXPECT_EQ((*parseJSON::IconImages)[0], firstIcon);
}

TEST_F(PromoTest, HidePanelHidesTheMoreGamesPanel) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0)}));
  Load("PromoMenu");
  Frames(6);
  ASSERT_TRUE(Shown(kScroller));
  Press(kScroller + "/Close");
  EXPECT_FALSE(Shown(kScroller));
  EXPECT_TRUE(Shown(kShort));
}

TEST_F(PromoTest, WithNoAddressThePanelsStayHiddenWithOneLogLine) {
  CatalogueSettings::catalogueUrl.clear();
  // Two visits are made because the notice must appear once for the run, not once per menu.
  for (int visit = 0; visit < 2; ++visit) {
    Load("PromoMenu");
    // The panels are switched on by hand so that the checks below prove they were actively hidden,
    // and not merely off from the start.
    At(kShort).SetActive(true);
    At(kScroller).SetActive(true);
    At(kSlider).SetActive(true);
    Frames(3);
    EXPECT_FALSE(Shown(kShort));
    EXPECT_FALSE(Shown(kScroller));
    EXPECT_FALSE(Shown(kSlider));
  }
  int lines = 0;
  // This counts over both visits, in which the menu and the slider both find no address, and still
  // expects a single line. An empty address counts as a setting and not as a failure, so no error
  // line is allowed either.
  for (const auto& l : log_.Lines()) lines += l.text.find("--catalogue-url") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(ErrorLines(), 0);
  EXPECT_FALSE(CallForData::Fetched);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

/// A flat 4096 x 4096 picture, 64 MiB of pixels from a download of 256 KiB: a run-length TGA,
/// which decodes far quicker than a PNG of the same size, so twenty of them stay a short test.
std::string HugePicture() {
  std::string tga(18, '\0');
  tga[2] = 11;  // run-length greyscale
  tga[12] = tga[14] = 0;
  tga[13] = tga[15] = 0x10;  // 4096 wide and high
  tga[16] = 8;
  for (int i = 0; i < 4096 * 4096 / 128; ++i) tga += "\xff\xc8";  // runs of 128 pixels of grey
  return tga;
}

/// Twenty other games whose icon and wide picture are both 4096 x 4096.
std::string CatalogueOfHugePictures() {
  std::vector<std::string> entries = {OwnEntry()};
  for (int i = 0; i < 20; ++i) {
    entries.push_back("{\"packagename\": \"com.example.big" + std::to_string(i) + "\", \"GameName\": \"Big\", " +
                      "\"icon\": \"@SERVER@/big/icon" + std::to_string(i) + ".tga\", \"image\": \"@SERVER@/big/image" +
                      std::to_string(i) + ".tga\", \"fullimage\": \"x\", \"linkofgame\": \"" + StoreLink(i) + "\"}");
  }
  return Catalogue(entries);
}

TEST_F(PromoTest, TwentyGamesOfHugePicturesStayWithinThePicturesBudget) {
  ForgetCatalogue();
  for (int i = 0; i < 20; ++i) {
    server_.Serve("/big/icon" + std::to_string(i) + ".tga", HugePicture());
    server_.Serve("/big/image" + std::to_string(i) + ".tga", HugePicture());
  }
  server_.Serve("/games/getjson", CatalogueOfHugePictures());
  engine::ResetPictureBytesPeak();
  const std::size_t before = engine::GetPictureBytesInUse();
  Load("PromoMenu");
  Frames(30);

  ASSERT_EQ(parseJSON::IconImages->size(), 20u);
  ASSERT_EQ(parseJSON::BackImages->size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    // Shrunk to what the panels draw, on the worker: 512 x 512 (1 MiB), not 4096 x 4096 (64 MiB).
    EXPECT_EQ((*parseJSON::BackImages)[i]->picture->width, kPromoPictureSide);
    EXPECT_EQ((*parseJSON::IconImages)[i]->picture->width, 4096 / ((4096 + kPromoIconSide - 1) / kPromoIconSide));
  }
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
  EXPECT_LT(engine::GetPictureBytesPeak() - before, engine::GetPictureBudget());
  EXPECT_FALSE(log_.Contains("budget", engine::LogLevel::Warning));
}

TEST_F(PromoTest, PastThePicturesBudgetThePlaceholderStandsInWithOneLineEach) {
  ForgetCatalogue();
  for (int i = 0; i < 20; ++i) {
    server_.Serve("/big/icon" + std::to_string(i) + ".tga", HugePicture());
    server_.Serve("/big/image" + std::to_string(i) + ".tga", HugePicture());
  }
  server_.Serve("/games/getjson", CatalogueOfHugePictures());
  const std::size_t saved = engine::GetPictureBudget();
  // Room for the first few wide pictures and icons only.
  engine::SetPictureBudget(engine::GetPictureBytesInUse() + (std::size_t{5} << 20));
  const std::size_t budget = engine::GetPictureBudget();
  Load("PromoMenu");
  Frames(30);
  EXPECT_LE(engine::GetPictureBytesInUse(), budget);
  engine::SetPictureBudget(saved);

  ASSERT_EQ(parseJSON::BackImages->size(), 20u) << "the lists stay aligned with the links";
  ASSERT_EQ(parseJSON::IconImages->size(), 20u);
  int placeholders = 0;
  for (std::size_t i = 0; i < 20; ++i) {
    placeholders += (*parseJSON::BackImages)[i]->picture == engine::PlaceholderPicture();
    placeholders += (*parseJSON::IconImages)[i]->picture == engine::PlaceholderPicture();
  }
  EXPECT_GT(placeholders, 0);
  EXPECT_LT(placeholders, 40) << "what fits is kept";
  int lines = 0;
  for (const auto& l : log_.Lines()) lines += l.text.find("past the memory budget for downloaded pictures") != std::string::npos;
  // One line for each placeholder; the menu's other loaders fetch the same pictures and meet the budget too.
  EXPECT_GE(lines, placeholders);
  EXPECT_TRUE(Shown(kShort));
  EXPECT_TRUE(Shown(kScroller));
}

}  // namespace
}  // namespace game
