/*
 * Reads a whole script into memory, refusing whatever is not a regular file within the size cap.
 * Type and size are checked with fstat on the open descriptor, so they describe the very file that
 * is then read, even if the path is replaced meanwhile. A loop then gathers bytes until end of
 * file, since the size may change after the check.
 */
#include "platform/automation/ScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

std::string TooLarge(std::size_t bytes) {
  return "it holds " + std::to_string(bytes) + " bytes, more than a script may (" +
         std::to_string(kMaxScriptBytes >> 20) + " MiB)";
}

/// Closes the descriptor however the reading ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
  const std::string prefix = "cannot read the script: ";
  // O_NONBLOCK: opening a named pipe must not wait for a writer; what it is is checked next.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    // Saved at once, as building the message could change errno.
    const int e = errno;
    error = prefix + (e == ENOENT ? std::string("there is no such file") : std::strerror(e));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = prefix + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = prefix + NotRegular(st.st_mode);
    return std::nullopt;
  }
  if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxScriptBytes) {
    error = prefix + TooLarge(static_cast<std::size_t>(st.st_size));
    return std::nullopt;
  }
  // The file may grow while it is read: read one byte past the cap to notice.
  std::string text;
  // For a 10-byte file the buffer is 11: a read gives 10, the next finds end of file with 1 byte
  // spare, and the text is cut to 10.
  text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (text.size() > kMaxScriptBytes) {
        error = prefix + "it grew past the " + std::to_string(kMaxScriptBytes >> 20) + " MiB a script may hold";
        return std::nullopt;
      }
      // Doubling stops at the cap plus one byte, so a buffer filled at that size proves the file
      // is too large.
      text.resize(std::min(text.size() * 2, kMaxScriptBytes + 1));
    }
    const ssize_t n = ::read(file.fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = prefix + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  return text;
}

}  // namespace engine
