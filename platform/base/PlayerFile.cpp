/*
 * Checks and reads files that must be regular and within a byte cap, and reports refusals as short
 * phrases a caller can put in a message. CheckPlayerFile looks at a path without opening it;
 * ReadPlayerFile opens first and applies the same check to the descriptor, then enforces the cap
 * again while reading. BoundedWarnings limits how many warnings reach the log, and AbsoluteHome
 * finds the user's home directory.
 */
#include "platform/base/PlayerFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/Log.h"

namespace engine {
namespace {

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

std::string TooLarge(std::size_t bytes, std::size_t cap, std::string_view what) {
  return "it holds " + std::to_string(bytes) + " bytes, more than a " + std::string(what) + " may (" +
         FormatByteCap(cap) + ")";
}

/// Why `st` is not a regular file within the cap, or empty.
std::string Check(const struct stat& st, std::size_t maxBytes, std::string_view what) {
  if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
  // The sign is tested before the cast, which would turn a negative size into a huge one. A file
  // of exactly the cap passes.
  if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > maxBytes) {
    return TooLarge(static_cast<std::size_t>(st.st_size), maxBytes, what);
  }
  return {};
}

/// Closes the descriptor however the reading ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// Uses the largest unit that divides evenly, so nothing is rounded: 2048 gives "2 KiB", 1536 stays
// "1536 bytes".
std::string FormatByteCap(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// A missing file also returns empty; only `absent` tells it apart from an acceptable one.
std::string CheckPlayerFile(const std::string& path, std::size_t maxBytes, std::string_view what, bool* absent) {
  if (absent) *absent = false;
  struct stat st {};
  // stat follows links: a link to a regular file is that file, one to /dev/zero a device.
  if (::stat(path.c_str(), &st) != 0) {
    const int e = errno;
    if (e == ENOENT) {
      if (absent) *absent = true;
      return {};
    }
    return std::strerror(e);
  }
  return Check(st, maxBytes, what);
}

std::optional<std::string> ReadPlayerFile(const std::string& path, std::size_t maxBytes, std::string_view what,
                                          std::string& error) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; what it is is checked next.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    const int e = errno;
    error = e == ENOENT ? std::string("there is no such file") : std::strerror(e);
    return std::nullopt;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(file.fd, &st) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (std::string why = Check(st, maxBytes, what); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  // The file may grow while it is read: read one byte past the cap to notice.
  std::string text;
  // With 10 bytes and a cap of 100 the buffer is 11: one read fills 10, the next finds the end
  // without growing it.
  text.resize(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      // A full buffer of cap + 1 bytes proves the file is too long; a smaller one doubles, up to
      // that size.
      if (text.size() > maxBytes) {
        error = "it grew past the " + FormatByteCap(maxBytes) + " a " + std::string(what) + " may hold";
        return std::nullopt;
      }
      text.resize(std::min(text.size() * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(file.fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  // Drops the unused tail, and more if the file shrank after fstat.
  text.resize(have);
  return text;
}

// Counts past the limit too, since Finish reports the difference: with 3 shown, 5 calls end in
// "and 2 more".
void BoundedWarnings::Warn(std::string_view text) {
  if (count_++ < shown_) Log::Warning(text);
}

void BoundedWarnings::Finish() {
  if (finished_) return;
  finished_ = true;
  if (count_ > shown_) {
    Log::Warning(where_ + "and " + std::to_string(count_ - shown_) + " more " + what_ + " (not shown)");
  }
}

// A relative or unset HOME falls back to the password database; empty means neither gave an
// absolute path.
std::string AbsoluteHome() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    // The entry's strings live in `buffer`, so the path must be copied into the result before
    // returning.
    return found->pw_dir;
  }
  return {};
}

}  // namespace engine
