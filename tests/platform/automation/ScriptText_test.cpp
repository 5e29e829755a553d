/*
 * Tables of inputs and exact outputs pin down how text and numbers are rendered for reading. Quote
 * and Shorten share their cases because both cut at 200 bytes, differing in the surrounding quotes
 * and in escaping quotes and backslashes; Printable escapes without cutting.
 */
#include "platform/automation/ScriptText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ScriptText, QuoteAndShortenCutLongTextsAndShowControlBytes) {
  struct Case {
    std::string text;
    std::string quoted, shortened;
  };
  const std::string at(200, 'a');
  // "é" is two bytes: a cut at byte 200 would split the one that starts at byte 199.
  const std::string accented = std::string(199, 'a') + "\xC3\xA9" + "tail";
  // The suffix counts the whole input in bytes, not the part dropped: 199 + 2 + 4 = 205 for the
  // accented text, of which 199 are kept.
  const std::vector<Case> cases = {
      {"plain", "\"plain\"", "plain"},
      {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\"", "say \"hi\" \\ now"},
      {"two\nlines\tand\x1b[0m\x7f", "\"two\\nlines\\tand\\x1b[0m\\x7f\"", "two\\nlines\\tand\\x1b[0m\\x7f"},
      {at, "\"" + at + "\"", at},  // exactly the limit: whole
      {at + "b", "\"" + at + "\"... (201 bytes)", at + "... (201 bytes)"},
      {accented, "\"" + std::string(199, 'a') + "\"... (205 bytes)", std::string(199, 'a') + "... (205 bytes)"},
      {"", "\"\"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quote(c.text), c.quoted) << c.text.substr(0, 40);
    EXPECT_EQ(Shorten(c.text), c.shortened) << c.text.substr(0, 40);
  }
}

TEST(ScriptText, PrintableEscapesControlBytesAndBrokenUtf8AndKeepsTheRest) {
  // The explicit length 17 carries the embedded NUL through; built from the bare literal, the
  // string would end there.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {std::string("nul \0 esc \x1b del \x7f", 17), "nul \\x00 esc \\x1b del \\x7f"},
      {"line\nand\ttab", "line\\nand\\ttab"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // kept whole
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
      {std::string(5000, 'a'), std::string(5000, 'a')},  // not cut
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Printable(c.in), c.out);
}

TEST(ScriptText, NumbersReadShortAndSurviveDoublesPastTheFloatRange) {
  // Widened to double, 0.1f is about 0.100000001; those extra digits must not show.
  EXPECT_EQ(Number(0.1f), "0.1");
  EXPECT_EQ(Number(2.5), "2.5");
  // Narrowed to float, this would become infinity.
  EXPECT_EQ(Number(1e300), "1e+300");
  EXPECT_EQ(Vector({1, -2, 0.5f}), "(1, -2, 0.5)");
}

}  // namespace
}  // namespace engine
