// Requests awaited by routines: the frame goes on while the network is slow, the routine gets
// the text or the error, a picture request always yields a picture, and a routine that stops
// takes its request with it.

#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/core/World.h"
#include "platform/net/PictureDecode.h"
#include "tests/support/WaitUntil.h"
#include "tools/catalogue_server/ServerProcess.h"

namespace engine {
namespace {

using testing_support::CatalogueServerProcess;

// Runs awaited web requests inside a real World against servers each test starts, and checks what
// the awaiting routine gets back. A Fetcher routine stores its result and then raises a flag.
// RunUntilDone runs frames until that flag is up, so the tests read the result only after it has
// returned true. Both routines share the one flag, so a second run on the same Fetcher has to
// clear it first.
struct Fetcher : Behaviour {
  static constexpr const char* kTypeName = "Fetcher";
  std::optional<JobResult<std::string>> text;
  std::optional<JobResult<DownloadedPicture>> picture;
  bool after = false;  // the routine ran past its await

  // Taken by value so that the coroutine frame keeps its own string: callers pass a temporary that
  // is gone before the routine resumes.
  Routine Text(std::string url) {
    auto request = GetText(*this, url);
    auto r = co_await request;
    text.emplace(std::move(r));
    // Raised only after the result is stored, so a raised flag means the optional is filled.
    after = true;
  }
  Routine Picture(std::string url) {
    auto request = GetPicture(*this, url);
    auto r = co_await request;
    picture.emplace(std::move(r));
    after = true;
  }
  static void Describe(TypeBuilder<Fetcher>&) {}
};

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Global().Register<Fetcher>();
    fetcher_ = &world_.CreateObject("Fetcher").AddComponent<Fetcher>();
  }
  /// Frames until the routine ran past its await (bounded, so a hang fails).
  bool RunUntilDone() {
    return testing_support::WaitUntil([&] {
      world_.Frame();
      return fetcher_->after;
    });
  }

  World world_;
  Fetcher* fetcher_ = nullptr;
};

TEST_F(WebRequestTest, TextArrivesInALaterFrame) {
  CatalogueServerProcess server;
  server.Serve("/doc", "catalogue");
  fetcher_->StartRoutine(fetcher_->Text(server.Address() + "/doc"));
  EXPECT_FALSE(fetcher_->after);  // never inside the await
  ASSERT_TRUE(RunUntilDone());
  // The first star opens the optional, and the JobResult inside tests true on success. The second
  // star below reaches the string.
  ASSERT_TRUE(*fetcher_->text) << fetcher_->text->Error();
  EXPECT_EQ(**fetcher_->text, "catalogue");
}

TEST_F(WebRequestTest, AnHttpErrorIsTheResultsErrorText) {
  CatalogueServerProcess server;
  fetcher_->StartRoutine(fetcher_->Text(server.Address() + "/status/500/games/getjson"));
  ASSERT_TRUE(RunUntilDone());
  ASSERT_FALSE(*fetcher_->text);
  EXPECT_NE(fetcher_->text->Error().find("HTTP 500"), std::string::npos) << fetcher_->text->Error();
}

TEST_F(WebRequestTest, APictureIsDecodedAndAFailedOneIsThePlaceholder) {
  CatalogueServerProcess server({std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue"});
  server.Serve("/pictures/broken.png", "this is text");
  struct Case {
    std::string path;
    int width;
    bool ok;
  };
  // One good picture, then three failures: bytes that arrive but do not decode, a path nobody
  // serves, and an HTTP error status.
  for (const Case& c : std::vector<Case>{{"/pictures/icon2.png", 64, true},
                                         {"/pictures/broken.png", 8, false},
                                         {"/pictures/missing.png", 8, false},
                                         {"/status/503/x.png", 8, false}}) {
    // Without this reset RunUntilDone would return at once on the flag of the case before.
    fetcher_->after = false;
    fetcher_->picture.reset();
    fetcher_->StartRoutine(fetcher_->Picture(server.Address() + c.path));
    ASSERT_TRUE(RunUntilDone()) << c.path;
    ASSERT_TRUE(*fetcher_->picture) << c.path;  // the job itself never fails
    const DownloadedPicture& d = **fetcher_->picture;
    EXPECT_EQ(d.Ok(), c.ok) << c.path << ": " << d.error;
    ASSERT_NE(d.picture, nullptr) << c.path;
    EXPECT_EQ(d.picture->width, c.width) << c.path;
    if (!c.ok) {
      // Compares the pointers: a failure must yield the shared placeholder itself, not just some
      // picture 8 wide.
      EXPECT_EQ(d.picture, PlaceholderPicture()) << c.path;
    }
  }
}

TEST_F(WebRequestTest, TheFrameGoesOnWhileAServerNeverAnswers) {
  testing_support::SilentServer silent;
  HttpLimits limits;
  limits.totalTimeout = 2;
  SetHttpLimits(limits);
  fetcher_->StartRoutine(fetcher_->Text(silent.Address() + "/games/getjson"));
  for (int i = 0; i < 10; ++i) world_.Frame();
  // A frame that waited on it would have waited out the 2 s, and the routine would be done.
  EXPECT_EQ(world_.Jobs().Pending(), 1u);
  EXPECT_FALSE(fetcher_->after);
  ASSERT_TRUE(RunUntilDone());
  ASSERT_FALSE(*fetcher_->text);
  EXPECT_NE(fetcher_->text->Error().find("timed out"), std::string::npos) << fetcher_->text->Error();
  SetHttpLimits(HttpLimits{});
}

TEST_F(WebRequestTest, DeactivatingTheOwnerCancelsItsRequest) {
  testing_support::SilentServer silent;  // would hold the request for the default 30 s
  fetcher_->StartRoutine(fetcher_->Text(silent.Address() + "/games/getjson"));
  world_.Frame();
  fetcher_->GetGameObject().SetActive(false);
  // Within the patience of a test, well short of the 30 s the server would hold it.
  EXPECT_TRUE(testing_support::WaitUntil([&] {
    world_.Frame();
    return world_.Jobs().Pending() == 0;
  }, std::chrono::seconds(20)));
  EXPECT_FALSE(fetcher_->after);
}

}  // namespace
}  // namespace engine
