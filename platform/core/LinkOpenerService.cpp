/*
 * Decides whether a link may be opened and, if so, starts an external program with the link as its
 * one argument. The text goes through the length, character, scheme and authority checks in that
 * order, and the first failure comes back as a reason, with an empty string meaning accepted.
 * OpenLink runs these checks before the virtual Launch, which repeats none of them. The system
 * form keeps the process id of each started child until waitpid has collected it, at the next
 * launch or during a timed wait.
 */
#include "platform/core/LinkOpenerService.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/base/Log.h"

extern char** environ;

namespace engine {

namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only `a` is lowered, so `b` must already be lower case: "HTTPS" against "https" matches, the
// other way round does not.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y; });
}

// A port is 1 to 65535: 0 and 99999 name no port a browser could reach.
bool IsPort(std::string_view s) {
  // Five digits at most keep the sum at 99999 or below, so the int cannot overflow. Leading zeros
  // pass: "00080" reads as 80.
  if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
  int port = 0;
  for (char c : s) port = port * 10 + (c - '0');
  return port >= 1 && port <= 65535;
}

// Why the authority (between "//" and the path) is no plain host with an optional port.
std::string CheckAuthority(std::string_view authority) {
  if (authority.empty()) return "no host";
  if (authority.find('@') != std::string_view::npos) return "user name in the link";
  std::string_view host = authority, port;
  if (host.front() == '[') {  // an IPv6 address
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return "unclosed IPv6 host";
    // For "[::1]:8080" the host becomes "::1" and the rest ":8080"; after the bracket only a colon
    // and a port may follow.
    std::string_view rest = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) { return IsHex(c) || c == ':' || c == '.'; }))
      return "bad IPv6 host";
    if (!rest.empty()) {
      if (rest.front() != ':' || !IsPort(rest.substr(1))) return "bad port";
    }
    return {};
  }
  // The first colon splits host from port, so an IPv6 address without brackets is refused as a bad
  // port, and so is a trailing colon with no digits.
  if (std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (!IsPort(port)) return "bad port";
  }
  if (host.empty()) return "no host";
  if (!std::all_of(host.begin(), host.end(), [](char c) { return IsAlnum(c) || c == '-' || c == '.'; }))
    return "bad character in the host";
  // The character test alone would accept a host such as "..." or "-".
  if (std::none_of(host.begin(), host.end(), IsAlnum)) return "no host";
  return {};
}

}  // namespace

std::string LinkOpenerService::CheckLink(std::string_view url) {
  if (url.empty()) return "empty link";
  if (url.size() > kMaxLinkLength) return "longer than " + std::to_string(kMaxLinkLength) + " characters";
  for (std::size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c >= 0x7f) return "space, control or non-ASCII character at " + std::to_string(i);
  }
  std::size_t colon = url.find(':');
  std::string_view scheme = colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
  // A link with no colon has an empty scheme and is refused here, so the `colon + 1` below never
  // starts from npos.
  if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) return "not an http or https link";
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return "no host";
  rest.remove_prefix(2);
  return CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool LinkOpenerService::OpenLink(std::string_view url) {
  if (std::string why = CheckLink(url); !why.empty()) {
    // The link may be long or hostile: log a bounded, printable excerpt.
    std::string shown(url.substr(0, 200));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c < 0x20 || c == 0x7f; }, '?');
    Log::Error("link refused (" + why + "): " + shown);
    return false;
  }
  return Launch(std::string(url));
}

SystemLinkOpener::~SystemLinkOpener() { WaitForHandlers(1.0); }

bool SystemLinkOpener::Launch(const std::string& url) {
  Reap();
  // posix_spawnp takes char* const[]; the strings outlive the call.
  std::string program = program_, link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  // The handler (and the browser it may become) gets no stdin and none of the game's open
  // files (the save store, sockets), and a session of its own, so a Ctrl-C to the game leaves
  // the browser alone.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program_.c_str(), &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (err != 0) {
    Log::Error("could not start " + program_ + " to open a link: " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void SystemLinkOpener::Reap() {
  std::erase_if(children_, [&](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 while the child still runs, which keeps it listed. An error such as ECHILD
    // drops the entry, since that child can no longer be collected and would hold WaitForHandlers
    // until its deadline.
    return r == pid || (r < 0 && errno != EINTR);
  });
}

bool SystemLinkOpener::WaitForHandlers(double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Reaping before looking at the clock gives even a wait of zero seconds one check.
    Reap();
    if (children_.empty()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace engine
