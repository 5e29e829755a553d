#pragma once
// Reading a file from the player's folders (key bindings, scripts, the store). Whatever sits at
// the path is checked before it is read: only a regular file within a size cap is read, so a
// named pipe (which would block for ever), a link to /dev/zero (which never ends) or a huge file
// is refused with the reason, and a file full of bad lines reports a bounded number of them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Why whatever is at `path` is not a regular file of at most `maxBytes` ("it is a named pipe,
/// not a regular file"), or empty when it is one, or when nothing is there (`*absent` set).
/// Never opens the file for reading or blocks: a named pipe is only looked at.
std::string CheckPlayerFile(const std::string& path, std::size_t maxBytes, std::string_view what,
                            bool* absent = nullptr);

/// The file's contents; nullopt when it is not a readable regular file of at most `maxBytes`,
/// with `error` saying why ("there is no such file", "it is a directory", "it holds N bytes,
/// more than a script may (16 MiB)", `what` naming the kind). Never blocks on a pipe or reads
/// past the cap.
std::optional<std::string> ReadPlayerFile(const std::string& path, std::size_t maxBytes, std::string_view what,
                                          std::string& error);

/// The cap as people read it: "16 MiB", "64 KiB", "100 bytes".
std::string FormatByteCap(std::size_t bytes);

/// Warnings about one input, the first `shown` logged as they come and the rest counted, so a
/// file of a million bad lines costs a few lines of log: Finish (or the destructor) adds
/// "<where>: and N more <what>".
class BoundedWarnings {
 public:
  BoundedWarnings(std::string where, std::string what, std::size_t shown = 20)
      : where_(std::move(where)), what_(std::move(what)), shown_(shown) {}
  ~BoundedWarnings() { Finish(); }
  BoundedWarnings(const BoundedWarnings&) = delete;
  BoundedWarnings& operator=(const BoundedWarnings&) = delete;

  /// Logs `text` as a warning while fewer than `shown` were logged; counts it otherwise.
  void Warn(std::string_view text);
  /// True once warnings are only counted: the caller may skip building their texts.
  bool Full() const { return count_ >= shown_; }
  std::size_t Count() const { return count_; }
  /// Logs the "and N more" line once, when some were held back.
  void Finish();

 private:
  std::string where_;
  std::string what_;
  std::size_t shown_;
  std::size_t count_ = 0;
  bool finished_ = false;
};

/// The user's home folder: $HOME when it is absolute, else the account's entry when that is;
/// empty when neither is (a relative home would put the player's files under the working folder).
std::string AbsoluteHome();

}  // namespace engine
