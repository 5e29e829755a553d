// The catalogue's JSON reader: look-ups that fail say where, text forms, strict integers.

#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks a JSON reader that is walked by chained look-ups from the root, where a node knows its
// path and a failed look-up throws a JsonError that names the place. Three tests share this
// document; its second game has a name and nothing else, which the missing-key case needs. The
// integer parsers at the end take plain text and need no document.
const char* kDoc = R"({"title": "T", "games": [{"name": "A", "n": 1, "s": "12", "f": 1.5, "neg": -3, "b": true},
                                             {"name": "B"}]})";

TEST(JsonReader, LooksUpByKeyAndPositionAndCounts) {
  JsonDocument doc = JsonDocument::Parse(kDoc, "cat.json");
  JsonNode games = doc.Root()["games"];
  EXPECT_EQ(games.Count(), 2);
  EXPECT_EQ(doc.Root().Count(), 2);
  EXPECT_EQ(games[1]["name"].ToString(), "B");
  EXPECT_EQ(games[1]["name"].Path(), "games[1].name");
}

TEST(JsonReader, TextFormsOfEveryKind) {
  // The document is a temporary, gone at the end of this statement, so the reads below rely on a
  // node keeping its data alive.
  JsonNode a = JsonDocument::Parse(kDoc, "cat.json").Root()["games"][0];
  EXPECT_EQ(a["name"].ToString(), "A");
  EXPECT_EQ(a["n"].ToString(), "1");
  EXPECT_EQ(a["s"].ToString(), "12");
  EXPECT_EQ(a["f"].ToString(), "1.5");
  EXPECT_EQ(a["neg"].ToString(), "-3");
  EXPECT_EQ(a["b"].ToString(), "true");
}

TEST(JsonReader, WhatIsMissingOrOfTheWrongKindIsAnErrorThatSaysWhere) {
  JsonDocument doc = JsonDocument::Parse(kDoc, "cat.json");
  struct Case {
    const char* name;
    // Returns nothing, so the result of a look-up is dropped: the error has to come from the
    // look-up itself, not from a later read.
    std::function<void()> read;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"missing key", [&] { doc.Root()["games"][1]["icon"]; }, "cat.json: games[1] has no \"icon\""},
      {"past the end", [&] { doc.Root()["games"][2]; }, "games has no entry 2 (2 entries)"},
      {"negative", [&] { doc.Root()["games"][-1]; }, "has no entry -1"},
      {"key of a list", [&] { doc.Root()["games"]["x"]; }, "games is a list, not an object"},
      {"position of a text", [&] { doc.Root()["title"][0]; }, "title is a text, not a list"},
      {"count of a number", [&] { doc.Root()["games"][0]["n"].Count(); }, "games[0].n is a number"},
      {"bad integer", [&] { doc.Root()["games"][0]["f"].ToInt32(); }, "games[0].f \"1.5\" is not a 32-bit"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // Reached when nothing was thrown; it records a failure without leaving the loop, so the
      // other cases still run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(JsonReader, TextThatIsNotJsonNamesWhereItCameFrom) {
  for (const char* text :
       {"", "not json", "{\"a\": }", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
    try {
      JsonDocument::Parse(text, "http://host/games/getjson");
      ADD_FAILURE() << "parsed: " << text;
    } catch (const JsonError& e) {
      // rfind from position 0 can match only at the start, so this asks for the source name as a
      // prefix.
      EXPECT_EQ(std::string(e.what()).rfind("http://host/games/getjson: ", 0), 0u) << e.what();
    }
  }
}

TEST(JsonReader, StrictIntegers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const std::vector<Case> cases = {
      {"1", true, 1},
      {"0", true, 0},
      {"-12", true, -12},
      {"+7", true, 7},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"1a", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1.0", false, 0},
      {"+-1", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"0x10", false, 0},
  };
  // The whole text must be one number: blanks, trailing letters and a double sign are refused, and
  // 2147483648, one past INT32_MAX, throws instead of wrapping.
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
    } else {
      EXPECT_THROW(ParseInt32(c.text), JsonError) << c.text;
    }
  }
  EXPECT_EQ(ParseInt16("32767"), 32767);
  EXPECT_THROW(ParseInt16("32768"), JsonError);
}

}  // namespace
}  // namespace engine
