#pragma once
// JSON text written by people (scene files, animation clips, later the catalogue): comments
// allowed, nesting bounded before the parser sees it, errors that say where.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// True when no bracket or brace nests deeper than `maxDepth`. Strings and comments are skipped
/// as the parser skips them. The parser (and every reader of its tree) recurses once a level, so
/// a hostile file is refused here before it can run the stack out.
bool WithinJsonDepth(std::string_view text, int maxDepth);

/// Parses `text` (comments allowed) into `doc`; false with `error` = "LABEL: what, where" when
/// it nests deeper than `maxDepth` or is not JSON.
bool ParseJsonText(std::string_view text, const std::string& label, int maxDepth, nlohmann::json& doc,
                   std::string& error);

/// For JSON `text` that parsed: false, with `error` = "LABEL: line N: key "k" appears twice in
/// one object", when an object holds a key twice. The parser would keep the last one silently,
/// which hides a half of what the author wrote.
bool CheckUniqueJsonKeys(std::string_view text, const std::string& label, std::string& error);

}  // namespace engine
