// A key written twice in one object of a people-written file is refused with its line: the parser
// alone would keep the last one and drop the first without a word.

#include "platform/json/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeysCase {
  const char* text;
  bool unique;
  const char* error;  // part of the error when not unique
};

TEST(JsonText, AKeyTwiceInOneObjectIsRefusedWithItsLine) {
  const KeysCase cases[] = {
      {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", true, ""},  // one key per object
      {"{\"a\": 1,\n \"a\": 2}", false, "t.json: line 2: key \"a\" appears twice"},
      {"{\"o\": {\"x\": [1, {\"y\": 1}],\n\n  \"x\": 2}}", false, "line 3: key \"x\""},
      {R"({"a\u0062": 1, "ab": 2})", false, "key \"ab\" appears twice"},  // the same key, escaped
      {R"({"k": "a", "v": "k"})", true, ""},                              // values are not keys
      {"{\"a\": 1, // \"a\": 2\n \"b\": \"a\"}", true, ""},              // nor what a comment says
      {"{\"a\": 1, /* \"a\": 2\n */ \"a\": 3}", false, "line 2: key \"a\""},
      {R"(["a", "a"])", true, ""},
  };
  for (const KeysCase& c : cases) {
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(engine::ParseJsonText(c.text, "t.json", 64, doc, error)) << c.text << ": " << error;
    error.clear();
    EXPECT_EQ(engine::CheckUniqueJsonKeys(c.text, "t.json", error), c.unique) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
