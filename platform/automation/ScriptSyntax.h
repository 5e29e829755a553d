#pragma once
// The automation language's words: one command a line, `#` starts a comment, quoted texts with
// \" and \\ escapes. Reading a script checks every line before anything runs, so a typo on the
// last line does not cost a whole session.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptWord {
  std::string text;     // unquoted, escapes resolved
  bool quoted = false;  // "..." in the script
};

struct ScriptLine {
  int line = 0;        // 1-based line number in the script
  std::string source;  // the command as written, comment and outer spaces removed
  std::vector<ScriptWord> words;
};

/// Splits one line into words; nullopt (and `error` set) on an unterminated quote or a bad escape.
/// A `#` begins a comment when it starts a word and is not followed by a digit (`#2` is a path step).
std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, std::string& error,
                                                       std::string* source = nullptr);

/// A number as the language writes it: 12, -3, 1.5, .5; `isInt` when it has no point or exponent.
std::optional<double> ParseScriptNumber(std::string_view text, bool* isInt = nullptr);

}  // namespace engine
