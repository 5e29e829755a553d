// GET against the local catalogue server on 127.0.0.1: bodies, failures and every limit.

#include "platform/net/HttpGet.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tools/catalogue_server/ServerProcess.h"

namespace engine {
namespace {

using testing_support::CatalogueServerProcess;

// The served text holds the marker @SERVER@, and the expected body holds the server's own address
// in its place, so the comparison covers that substitution as well as the transfer.
TEST(HttpGet, ReturnsTheBodyOfAnOkResponse) {
  CatalogueServerProcess server;
  server.Serve("/games/getjson", "{\"title\": \"@SERVER@\"}");
  HttpResponse r = HttpGet(server.Address() + "/games/getjson", HttpLimits{});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "{\"title\": \"" + server.Address() + "\"}");
}

struct FailureCase {
  const char* name;
  std::string path;  // after the server's address
  HttpLimits limits;
  // Looked for as a substring of the error, so the rest of the message may change freely.
  const char* fragment;
};

TEST(HttpGet, FailuresNameTheAddressAndTheReason) {
  CatalogueServerProcess server;
  server.Serve("/big", std::string(2000, 'x'));
  // Each limit is tightened in its own copy, so a case trips just the one it is about: 2000 bytes
  // served against a cap of 1000, or a redirect count of 3 against a cap of 2.
  HttpLimits small;
  small.maxBytes = 1000;
  HttpLimits twoRedirects;
  twoRedirects.maxRedirects = 2;
  const std::vector<FailureCase> cases = {
      {"server error", "/status/500", {}, "HTTP 500"},
      {"not found", "/no/such/file", {}, "HTTP 404"},
      {"larger than the cap", "/big", small, "response larger than 1000 bytes"},
      {"too many redirects", "/redirect/3/big", twoRedirects, "redirect"},
  };
  for (const FailureCase& c : cases) {
    const std::string url = server.Address() + c.path;
    HttpResponse r = HttpGet(url, c.limits);
    EXPECT_FALSE(r.Ok()) << c.name;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.name << ": " << r.error;
    // The address must be the one asked for; in the redirect case that is the /redirect/3/big URL.
    EXPECT_NE(r.error.find(url), std::string::npos) << c.name << ": " << r.error;
    // A failed request hands back no partial body, even when the cap is passed midway.
    EXPECT_TRUE(r.body.empty()) << c.name;
  }
}

TEST(HttpGet, RedirectsWithinTheCapAreFollowed) {
  CatalogueServerProcess server;
  server.Serve("/doc", "here");
  HttpLimits twoRedirects;
  twoRedirects.maxRedirects = 2;
  HttpResponse r = HttpGet(server.Address() + "/redirect/1/doc", twoRedirects);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, "here");
}

TEST(HttpGet, OnlyHttpAndHttpsAreFetched) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "javascript:alert(1)"}) {
    HttpResponse r = HttpGet(url, HttpLimits{});
    EXPECT_FALSE(r.Ok()) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

TEST(HttpGet, ARefusedConnectionFailsAtOnce) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/games/getjson";
  HttpResponse r = HttpGet(url, HttpLimits{});
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.error.find(url), std::string::npos) << r.error;
  // No HTTP response arrived, so there is no code to report and status stays 0.
  EXPECT_EQ(r.status, 0);
}

TEST(HttpGet, AServerThatNeverAnswersEndsAtTheTotalTimeout) {
  testing_support::SilentServer silent;
  HttpLimits limits;
  limits.totalTimeout = 0.3;
  // A steady clock never jumps with the system time, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  HttpResponse r = HttpGet(silent.Address() + "/games/getjson", limits);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // The lower bound shows the request waited for its limit instead of failing early; 10 ms is left
  // for timer rounding.
  EXPECT_GE(took, 0.29);
  EXPECT_LT(took, 20.0);  // ended by its own 0.3 s, not the default 30 s, however busy the machine
}

}  // namespace
}  // namespace engine
