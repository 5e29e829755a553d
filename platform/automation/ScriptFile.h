#pragma once
// Reading a script from a file. Only a regular file of a sane size is a script: a directory, a
// named pipe (which would block for ever) or a device like /dev/zero (which never ends) is
// refused with the reason, before anything runs.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

/// The most a script file may hold.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

/// The file's contents; nullopt when it is not a readable regular file of at most
/// kMaxScriptBytes, with `error` saying why ("cannot read the script: it is a directory").
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error);

}  // namespace engine
