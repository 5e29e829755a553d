/*
 * Reads a script whole under the size limit, and puts what failed in front of the reader's reason.
 */
#include "platform/automation/ScriptFile.h"

#include "platform/base/PlayerFile.h"

namespace engine {

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
  std::optional<std::string> text = ReadPlayerFile(path, kMaxScriptBytes, "script", error);
  if (!text) error = "cannot read the script: " + error;
  return text;
}

}  // namespace engine
