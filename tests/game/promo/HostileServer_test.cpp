// The promotion menu against servers that drip, fall silent, never end, loop or send bombs: a
// headless script loads the menu, waits for the downloads in flight (`wait jobs`) and checks
// what a player would see. Nothing hangs, nothing crashes, and each failure is one clear line.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/promo/CallForData.h"
#include "game/promo/CallForSliderImages.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/net/PictureDecode.h"
#include "platform/render/PngFiles.h"
#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using parseJSON = CallForData::parseJSON;

class HostileServerTest : public PromoTest {
 protected:
  /// Runs `script` headless on the test's world; returns its status, its output in `out_`.
  int Play(const std::string& script) {
    std::ostringstream out;
    engine::ScriptRunner runner(world_, out);
    const int status = runner.RunText(script, "hostile.fsa");
    out_ = out.str();
    return status;
  }
  /// The log's lines that contain `fragment`.
  int LinesWith(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : log_.Lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
  }
  /// Every line of the log is printable and of bounded length, whatever the server sent.
  void ExpectReadableLog() const {
    for (const auto& l : log_.Lines()) {
      EXPECT_LT(l.text.size(), 2000u) << l.text.substr(0, 200);
      for (char c : l.text) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << l.text;
    }
  }

  testing_support::CatalogueServerProcess hostile_{{}, true};
  std::string out_;
};

// The catalogue document itself from a hostile server: the panels stay hidden, one ERROR line
// for each loader of the menu (the panel's and the slider's), and the menu goes on.
TEST_F(HostileServerTest, AHostileCatalogueServerHidesThePanelsWithOneLineEach) {
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"/hostile/drip", "timed out"}, Case{"/hostile/silence", "timed out"},
                        Case{"/hostile/endless", "bytes"}, Case{"/hostile/loop", "redirect"},
                        Case{"/hostile/huge-header", ""}}) {
    SCOPED_TRACE(c.path);
    CallForData::Fetched = false;
    CallForSliderImages::Fetched = false;
    CatalogueSettings::catalogueUrl = hostile_.Address() + c.path;
    log_.Clear();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Play("load PromoMenu\nwait jobs 20\nexpect inactive Canvas/CrossPromotion/CPShort\n"
                   "expect inactive Canvas/CrossPromotion/CrossPromotionScroller\n"),
              engine::kScriptPassed)
        << out_;
    // The fixture's limits: 2 s for a transfer, so each request ends within a few seconds.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 15);
    EXPECT_EQ(LinesWith("ERROR: "), 2) << out_;
    EXPECT_GE(LinesWith(c.reason), 1);
    EXPECT_FALSE(CallForData::Fetched);
    ExpectReadableLog();
  }
}

// The wait is bounded in real time: past it the script fails, naming what is still in flight;
// a bound of 0 or past ten minutes is refused before anything runs.
TEST_F(HostileServerTest, WaitJobsGivesUpAtItsBoundAndChecksIt) {
  CatalogueSettings::catalogueUrl = hostile_.Address() + "/hostile/silence";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Play("load PromoMenu\nwait jobs 0.5\n"), engine::kScriptFailed) << out_;
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.9)
      << "given up at its bound, not at the transfer's timeout of 2 s";
  EXPECT_NE(out_.find("hostile.fsa:2: wait jobs 0.5: 2 downloads or jobs still in flight after 0.5 s of waiting"),
            std::string::npos)
      << out_;
  for (const char* bound : {"0", "601", "soon"}) {
    EXPECT_EQ(Play(std::string("wait jobs ") + bound + "\n"), engine::kScriptError) << bound;
    EXPECT_NE(out_.find("must be a number of seconds above 0, at most 600"), std::string::npos) << out_;
  }
}

// A document of raw bytes (NUL, invalid UTF-8, control characters) is refused with a line that
// shows them escaped, never as they came.
TEST_F(HostileServerTest, ADocumentOfRawBytesIsReportedEscaped) {
  server_.Serve("/games/getjson", std::string("{\"title\": \"\xff\xfe\0\x1b[31m\", \"games\": []}", 31));
  ASSERT_EQ(Play("load PromoMenu\nwait jobs 20\n"), engine::kScriptPassed) << out_;
  EXPECT_EQ(LinesWith("ERROR: unusable catalogue: "), 2);
  ExpectReadableLog();
  for (const auto& l : log_.Lines()) {
    for (char c : l.text) EXPECT_NE(static_cast<unsigned char>(c), 0xff) << l.text;
  }
}

// A usable document whose pictures come from hostile addresses: every picture that cannot be had
// is the placeholder with one line, the lists stay as long as the links, and the panels show.
TEST_F(HostileServerTest, HostilePicturesArePlaceholdersAndThePanelsStillShow) {
  // Bombs: a 4096 x 4096 picture from a small download, and a header that claims 65535 x 65535.
  std::vector<unsigned char> zeros(std::size_t{4096} * 4096 * 4, 0);
  const std::string bomb = (std::filesystem::temp_directory_path() / ("bomb-" + std::to_string(getpid()) + ".png"));
  ASSERT_EQ(engine::WritePng(bomb, 4096, 4096, zeros), "");
  std::ifstream in(bomb, std::ios::binary);
  const std::string bombBytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(bomb);
  server_.Serve("/pictures/bomb.png", bombBytes);
  std::string claims = bombBytes;
  claims.replace(16, 8, std::string("\0\0\xff\xff\0\0\xff\xff", 8));
  server_.Serve("/pictures/claims.png", claims);

  const std::string h = hostile_.Address();
  const std::vector<std::string> pictures = {h + "/hostile/drip/a.png", h + "/hostile/silence/b.png",
                                             h + "/hostile/endless/c.png", h + "/hostile/loop/d.png",
                                             "@SERVER@/pictures/bomb.png", "@SERVER@/pictures/claims.png"};
  std::vector<std::string> entries = {OwnEntry()};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    entries.push_back("{\"packagename\": \"com.example.h" + std::to_string(i) + "\", \"GameName\": \"H\", \"icon\": \"" +
                      pictures[i] + "\", \"image\": \"" + pictures[i] + "\", \"fullimage\": \"x\", \"linkofgame\": \"" +
                      StoreLink(static_cast<int>(i)) + "\"}");
  }
  server_.Serve("/games/getjson", Catalogue(entries));
  ASSERT_EQ(Play("load PromoMenu\nwait jobs 60\nexpect active Canvas/CrossPromotion/CPShort\n"
                 "expect active Canvas/CrossPromotion/CrossPromotionScroller\n"),
            engine::kScriptPassed)
      << out_;

  ASSERT_EQ(parseJSON::BackImages->size(), pictures.size());
  ASSERT_EQ(parseJSON::IconImages->size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i]);
    const bool placeholder = i != 4;  // only the bomb decodes, shrunk to what the panel draws
    EXPECT_EQ((*parseJSON::BackImages)[i]->picture == engine::PlaceholderPicture(), placeholder);
    EXPECT_EQ((*parseJSON::IconImages)[i]->picture == engine::PlaceholderPicture(), placeholder);
    if (!placeholder) {
      EXPECT_EQ((*parseJSON::BackImages)[i]->picture->width, kPromoPictureSide);
    }
  }
  for (const char* kind : {"/hostile/drip/", "/hostile/silence/", "/hostile/endless/", "/hostile/loop/"}) {
    EXPECT_GE(LinesWith(kind), 2) << kind << " named in the line for its icon and for its picture";
  }
  EXPECT_GE(LinesWith("65535 x 65535 pixels is larger than"), 2);
  EXPECT_EQ(LinesWith("ERROR: "), 0);
  ExpectReadableLog();
}

}  // namespace
}  // namespace game
