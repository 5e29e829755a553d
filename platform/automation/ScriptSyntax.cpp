/*
 * Turns one line of script into words, and one word into a number, by scanning left to right with
 * no state kept between calls. Quoted words have their escapes resolved and carry a flag, so later
 * code can tell a quoted "12" from a bare 12. Failure is nullopt in both: the splitter also fills
 * in `error`, while the number parser gives no reason, since not being a number is an ordinary
 * answer.
 */
#include "platform/automation/ScriptSyntax.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/automation/ScriptText.h"

namespace engine {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, std::string& error, std::string* source) {
  std::vector<ScriptWord> words;
  std::size_t i = 0;
  std::size_t end = 0;  // one past the last character that belongs to a command
  const std::size_t n = line.size();
  while (i < n) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    // A # inside a word is not tested here, as the word loop below takes it in: a#b is one word,
    // while a #b is a word and a comment.
    if (line[i] == '#' && !(i + 1 < n && IsDigit(line[i + 1]))) break;  // a comment
    ScriptWord word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word.text += c;
          continue;
        }
        // A backslash at the very end leaves `closed` false, so the line is reported as unclosed.
        if (i >= n) break;
        char e = line[i++];
        if (e == '"' || e == '\\') {
          word.text += e;
        } else if (e == 'n') {
          word.text += '\n';
        } else {
          error = std::string("unknown escape \\") + e + " in a quoted text (use \\\" \\\\ or \\n)";
          return std::nullopt;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return std::nullopt;
      }
      if (i < n && !IsSpace(line[i])) {
        error = "a quoted text must be followed by a space or the end of the line";
        return std::nullopt;
      }
    } else {
      while (i < n && !IsSpace(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside the word " + Quote(word.text) + " (quote the whole word)";
          return std::nullopt;
        }
        word.text += line[i++];
      }
    }
    // Moves only after a whole word, so `source` drops trailing spaces and the comment.
    end = i;
    words.push_back(std::move(word));
  }
  if (source) {
    std::size_t begin = 0;
    while (begin < end && IsSpace(line[begin])) ++begin;
    *source = std::string(line.substr(begin, end - begin));
  }
  return words;
}

std::optional<double> ParseScriptNumber(std::string_view text, bool* isInt) {
  if (text.empty()) return std::nullopt;
  // from_chars also reads "inf", "nan" and hexadecimal; the language has none of them.
  bool sawDigit = false;
  bool integral = true;
  // Checks characters and sign places, not the whole form: 1.2.3 passes here and fails below,
  // where from_chars stops at the second point.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      sawDigit = true;
    } else if (c == '.' || c == 'e' || c == 'E') {
      integral = false;
    } else if (!((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E'))) {
      return std::nullopt;
    }
  }
  if (!sawDigit) return std::nullopt;
  // from_chars accepts a leading minus but no plus.
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  if (isInt) *isInt = integral;
  return value;
}

}  // namespace engine
