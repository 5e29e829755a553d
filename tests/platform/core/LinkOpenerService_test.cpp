// Opening links: which links pass the check, that a refused one is never opened, and that the
// real opener starts its program with the link as one argument and no shell.

#include "platform/core/LinkOpenerService.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(LinkCheck, AcceptsOnlyHttpAndHttpsLinksWithAHost) {
  struct Case {
    std::string url;
    bool accepted;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/games/getjson?id=3#top", true},
      {"HTTP://EXAMPLE.COM", true},
      {"HtTpS://Example.Com/Path", true},
      {"https://example.com:8443/a", true},
      {"http://127.0.0.1:8080/", true},
      {"http://[::1]:8080/x", true},
      {"https://a.b-c.example/a;b=c&d='e'", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"", false},
      {"http://", false},
      {"https://", false},
      {"http:example.com", false},
      {"http:///path", false},
      {"https://:443/", false},
      {"https://.../", false},
      {"https://a b", false},
      {"https://example.com/a b", false},
      {" https://example.com", false},
      {"https://example.com/\t", false},
      {"https://example.com/\n;touch x", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {"https://ex\xc3\xa4mple.com/", false},
      {"https://user:pass@example.com/", false},
      {"https://example.com:http/", false},
      {"https://example.com:123456/", false},
      {"https://example.com:99999/", false},
      {"https://example.com:65536/", false},
      {"https://example.com:0/", false},
      {"https://example.com:65535/", true},
      {"https://example.com:1/", true},
      {"http://[::1]:70000/", false},
      {"https://exa_mple.com/", false},
      {"https://[::1/", false},
      {"https://example.com/" + std::string(LinkOpenerService::kMaxLinkLength - 20, 'a'), true},
      {"https://example.com/" + std::string(LinkOpenerService::kMaxLinkLength - 19, 'a'), false},
  };
  for (const Case& c : cases) {
    std::string why = LinkOpenerService::CheckLink(c.url);
    EXPECT_EQ(why.empty(), c.accepted) << "'" << c.url << "': " << why;
  }
}

TEST(HeadlessLinkOpener, RecordsWhatItOpensAndLogsWhatItRefuses) {
  World world;
  auto& opener = dynamic_cast<HeadlessLinkOpener&>(world.GetServices().GetLinkOpener());
  LogCapture log;
  Log::SetEcho(false);
  EXPECT_TRUE(opener.OpenLink("https://example.com/store"));
  EXPECT_FALSE(opener.OpenLink("javascript:alert(1)"));
  EXPECT_FALSE(opener.OpenLink("https://a b"));
  EXPECT_TRUE(opener.OpenLink("HTTP://EXAMPLE.COM"));
  EXPECT_EQ(opener.GetOpenedLinks(), (std::vector<std::string>{"https://example.com/store", "HTTP://EXAMPLE.COM"}));
  EXPECT_TRUE(log.Contains("link refused (not an http or https link): javascript:alert(1)", LogLevel::Error));
  EXPECT_TRUE(log.Contains("link refused (space, control or non-ASCII character at 9): https://a b", LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A fake xdg-open first on PATH writes each argument it gets on its own line.
class SystemLinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/formshift-links-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    argsFile = dir / "args";
    marker = dir / "marker";
    fs::path script = dir / "xdg-open";
    // It also notes whether it got the game's stdin and a file the game left open on fd 42.
    std::ofstream(script)
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << argsFile.string() << "'\n"
        << "{ readlink /proc/$$/fd/0; [ -e /proc/$$/fd/42 ] && echo fd42-open || echo fd42-closed; } > '"
        << (dir / "handler").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::string path = dir.string() + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string ReadArgs() const {
    std::ifstream in(argsFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Handlers run side by side, so their lines may come in any order.
  std::vector<std::string> ReadArgLines() const {
    std::ifstream in(argsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  fs::path dir, argsFile, marker;
};

TEST_F(SystemLinkOpenerTest, StartsTheHandlerWithTheLinkAsOneArgumentAndNoShell) {
  SystemLinkOpener opener;
  // Each piece would run a command if the link passed through a shell.
  std::string m = marker.string();
  std::string url =
      "https://example.com/a;touch${IFS}" + m + "|touch${IFS}" + m + "&&$(touch${IFS}" + m + ")`touch${IFS}" + m + "`";
  ASSERT_TRUE(LinkOpenerService::CheckLink(url).empty()) << LinkOpenerService::CheckLink(url);
  ASSERT_TRUE(opener.OpenLink(url));
  ASSERT_TRUE(opener.WaitForHandlers(10));
  EXPECT_EQ(ReadArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemLinkOpenerTest, TheHandlerGetsNoneOfTheGamesOpenFiles) {
  int held = open((dir / "held").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(dup2(held, 42), 42);  // inherited by default: no close-on-exec
  ASSERT_EQ(dup2(held, 0), 0);    // the game's stdin, whatever ran the test
  SystemLinkOpener opener;
  ASSERT_TRUE(opener.OpenLink("https://example.com/"));
  ASSERT_TRUE(opener.WaitForHandlers(10));
  std::ifstream in(dir / "handler");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "/dev/null\nfd42-closed\n");
  close(42);
  close(held);
}

TEST_F(SystemLinkOpenerTest, ARefusedLinkStartsNothing) {
  LogCapture log;
  Log::SetEcho(false);
  SystemLinkOpener opener;
  EXPECT_FALSE(opener.OpenLink("https://example.com/a;touch " + marker.string()));
  EXPECT_FALSE(opener.OpenLink("file:///etc/passwd"));
  ASSERT_TRUE(opener.WaitForHandlers(10));
  EXPECT_FALSE(fs::exists(argsFile));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SystemLinkOpenerTest, AMissingHandlerIsLoggedNotFatal) {
  LogCapture log;
  Log::SetEcho(false);
  SystemLinkOpener opener("formshift-no-such-opener");
  EXPECT_FALSE(opener.OpenLink("https://example.com/"));
  EXPECT_TRUE(log.Contains("could not start formshift-no-such-opener", LogLevel::Error));
}

TEST_F(SystemLinkOpenerTest, HandlersAreReapedSoNoneIsLeftAZombie) {
  {
    SystemLinkOpener opener;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(opener.OpenLink("https://example.com/" + std::to_string(i)));
    EXPECT_TRUE(opener.WaitForHandlers(10));
  }
  EXPECT_EQ(ReadArgLines(),
            (std::vector<std::string>{"https://example.com/0", "https://example.com/1", "https://example.com/2"}));
  // Every child has been waited for: the process has none left to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace engine
