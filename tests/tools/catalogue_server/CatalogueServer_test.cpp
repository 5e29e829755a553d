// The local catalogue server as a process: files from its roots in order, its own address in
// documents, pictures byte for byte, nothing outside its roots, and a clear refusal of bad use.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/net/HttpGet.h"
#include "tools/catalogue_server/ServerProcess.h"

namespace {

using testing_support::CatalogueServerProcess;

// Opened as binary so that pictures compare byte for byte; a file that cannot be opened reads as
// an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// One raw request, so that a path reaches the server exactly as written.
std::string RawGet(const std::string& address, const std::string& path) {
  // The last colon is the one before the port; the first belongs to "http:".
  const int port = std::stoi(address.substr(address.rfind(':') + 1));
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failure gives an empty reply, which has no status line and so fails the caller's check.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return "";
  // HTTP/1.0 without keep-alive makes the server close the connection after its reply, and that
  // close is what ends the read loop below.
  const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  if (write(s, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return "";
  std::string reply;
  char buffer[4096];
  for (ssize_t n; (n = read(s, buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  close(s);
  return reply;
}

const std::string kSample = std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue";

TEST(CatalogueServer, ServesTheSampleCatalogueWithItsOwnAddress) {
  // The process puts its own temporary folder ahead of this root. That folder is empty here, so
  // each file is found in the sample.
  CatalogueServerProcess server({kSample});
  engine::HttpResponse doc = engine::HttpGet(server.Address() + "/games/getjson", {});
  ASSERT_TRUE(doc.Ok()) << doc.error;
  EXPECT_EQ(doc.body.find("@SERVER@"), std::string::npos);
  // The quotes around the address show that it fills the whole JSON string, with nothing left
  // before or after it.
  EXPECT_NE(doc.body.find("\"" + server.Address() + "/pictures/icon0.png\""), std::string::npos);
  engine::HttpResponse offline = engine::HttpGet(server.Address() + "/things/bJK7.json", {});
  ASSERT_TRUE(offline.Ok()) << offline.error;
  EXPECT_NE(offline.body.find(server.Address() + "/pictures/icon2.png"), std::string::npos);
  engine::HttpResponse picture = engine::HttpGet(server.Address() + "/pictures/image2.png", {});
  ASSERT_TRUE(picture.Ok()) << picture.error;
  // Pictures skip the "@SERVER@" replacement, so they must arrive unchanged.
  EXPECT_EQ(picture.body, ReadFile(kSample + "/pictures/image2.png"));
}

TEST(CatalogueServer, TheFirstRootThatHasTheFileWins) {
  CatalogueServerProcess server({kSample});
  // Written after the server has started, which works because roots are searched on each request.
  // The sample has a file at the same path, so the answer shows which root came first.
  server.Serve("/games/getjson", "mine");
  EXPECT_EQ(engine::HttpGet(server.Address() + "/games/getjson", {}).body, "mine");
}

TEST(CatalogueServer, NothingOutsideItsRootsIsServed) {
  CatalogueServerProcess server({kSample});
  // Three ways up: straight from the root, through a folder that exists, and with the dots
  // percent-encoded. The second normalises to "../../etc/passwd", whose leading ".." makes the
  // lookup return nothing.
  for (const char* path : {"/../../../../etc/passwd", "/pictures/../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd"}) {
    const std::string reply = RawGet(server.Address(), path);
    EXPECT_EQ(reply.find("root:"), std::string::npos) << path;
    // rfind with position 0 tests only the start of the reply. Either status will do, since a path
    // may be refused before it gets to the file lookup.
    EXPECT_TRUE(reply.rfind("HTTP/1.1 404", 0) == 0 || reply.rfind("HTTP/1.1 400", 0) == 0)
        << path << ": " << reply.substr(0, 40);
  }
}

TEST(CatalogueServer, RefusesABadCommandLine) {
  // In turn: no root at all, a root that is no folder, a port above 65535 after a valid root, and
  // an unknown argument.
  for (const std::string args : {"", "--root /no/such/folder", "--root . --port 70000", "--bogus"}) {
    const std::string command = std::string(FORMSHIFT_CATALOGUE_SERVER) + " " + args + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    // Status 2 is kept for bad usage, while 1 means the port could not be bound. Were a line
    // accepted, the server would keep running and std::system would not return.
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
}

}  // namespace
