/*
 * Checks the behaviour of PrefStore that does not depend on where values are saved, and the text
 * form that FormatPrefValue gives a value. The store tests write through the typed setters or Set
 * and read back through the typed getters, using an in-memory store or a small subclass whose
 * Persist fails. The formatting tests compare a table of exact texts, then parse formatted floats
 * and compare their bits.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Picks the getter separately from the stored type, so a case can read a value as something it is
// not.
enum class ReadAs { Int, Float, String };

struct ReadCase {
  const char* name;
  std::optional<PrefValue> stored;  // nullopt: the key is absent
  ReadAs read;
  std::optional<PrefValue> fallback;  // nullopt: the read passes no default
  PrefValue expected;
};

// Calls the getter overload with or without a default, as the case asks. The fallback must hold
// the type being read, or std::get throws. Returning a PrefValue keeps the type, so the comparison
// with the expected value checks type as well as content.
PrefValue Read(const PrefStore& store, ReadAs read, const std::optional<PrefValue>& fallback) {
  switch (read) {
    case ReadAs::Int: return fallback ? store.GetInt("k", std::get<int32_t>(*fallback)) : store.GetInt("k");
    case ReadAs::Float: return fallback ? store.GetFloat("k", std::get<float>(*fallback)) : store.GetFloat("k");
    case ReadAs::String:
      return fallback ? store.GetString("k", std::get<std::string>(*fallback)) : store.GetString("k");
  }
  // Reached only by a value outside the three enumerators, since each case above returns.
  return {};
}

TEST(PrefStore, TypedReadsGiveTheDefaultWhenAbsentOrOfAnotherType) {
  const std::vector<ReadCase> cases = {
      {"int present", PrefValue(5), ReadAs::Int, PrefValue(7), PrefValue(5)},
      {"int absent", std::nullopt, ReadAs::Int, PrefValue(7), PrefValue(7)},
      {"int absent, no default", std::nullopt, ReadAs::Int, std::nullopt, PrefValue(0)},
      {"int read of a float", PrefValue(1.5f), ReadAs::Int, PrefValue(7), PrefValue(7)},
      {"int read of digits text", PrefValue(std::string("12")), ReadAs::Int, PrefValue(7), PrefValue(7)},
      {"float present", PrefValue(2.5f), ReadAs::Float, PrefValue(9.0f), PrefValue(2.5f)},
      {"float absent, no default", std::nullopt, ReadAs::Float, std::nullopt, PrefValue(0.0f)},
      {"float read of an int", PrefValue(3), ReadAs::Float, PrefValue(0.25f), PrefValue(0.25f)},
      {"string present", PrefValue(std::string("x")), ReadAs::String, PrefValue(std::string("d")),
       PrefValue(std::string("x"))},
      {"empty string is present", PrefValue(std::string()), ReadAs::String, PrefValue(std::string("d")),
       PrefValue(std::string())},
      {"string read of an int", PrefValue(4), ReadAs::String, PrefValue(std::string("d")), PrefValue(std::string("d"))},
      {"string absent, no default", std::nullopt, ReadAs::String, std::nullopt, PrefValue(std::string())},
  };
  for (const ReadCase& c : cases) {
    MemoryPrefStore store;
    if (c.stored) store.Set("k", *c.stored);
    EXPECT_EQ(Read(store, c.read, c.fallback), c.expected) << c.name;
    // A read must not change the store: handing out a default does not create the key, and a read
    // of the wrong type does not remove it.
    EXPECT_EQ(store.HasKey("k"), c.stored.has_value()) << c.name;
  }
}

// Records what a read shows while Persist runs, and refuses every write.
class RefusingStore final : public PrefStore {
 public:
  std::vector<std::string> seenDuringPersist;

 protected:
  // Looks the key up again from inside the write, so the recorded text shows whether the new value
  // was already readable at that moment.
  bool Persist(const std::string& key, const PrefValue& value) override {
    const PrefValue* found = Find(key);
    seenDuringPersist.push_back(found && *found == value ? FormatPrefValue(*found) : "<not in memory>");
    return false;
  }
};

TEST(PrefStore, WriteIsInMemoryBeforePersistAndStaysWhenPersistFails) {
  RefusingStore store;
  store.SetInt("coins", 12);
  store.SetString("coins", "many");
  // The second entry is quoted text, so the change from int to string was also in memory before
  // Persist ran.
  EXPECT_EQ(store.seenDuringPersist, (std::vector<std::string>{"12", "\"many\""}));
  EXPECT_EQ(store.GetString("coins"), "many");
  // The string replaced the int 12 entirely, so an int read falls back to its default.
  EXPECT_EQ(store.GetInt("coins", -1), -1);
}

TEST(PrefStore, EntriesAreSortedByKey) {
  MemoryPrefStore store;
  store.SetInt("b", 2);
  store.SetFloat("c", 3.0f);
  store.SetString("a", "1");
  std::vector<std::string> keys;
  for (const auto& [key, value] : store.Entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(FormatPrefValue, WritesIntsFloatsAndQuotedStrings) {
  // An array of aggregates builds each value in place: copying variants out of an
  // initializer list trips g++ 12's -Wmaybe-uninitialized in sanitizer builds.
  struct Case {
    PrefValue value;
    const char* text;
  };
  const Case cases[] = {
      {PrefValue(12), "12"},
      {PrefValue(std::numeric_limits<int32_t>::min()), "-2147483648"},
      {PrefValue(1.5f), "1.5"},
      {PrefValue(2.0f), "2.0"},
      {PrefValue(-0.0f), "-0.0"},
      {PrefValue(0.1f), "0.1"},
      {PrefValue(100000.0f), "100000.0"},
      {PrefValue(1e20f), "1.0e+20"},
      {PrefValue(1.25e-7f), "1.25e-07"},
      {PrefValue(std::numeric_limits<float>::infinity()), "inf"},
      {PrefValue(std::string()), "\"\""},
      {PrefValue(std::string("say \"hi\" C:\\dir")), "\"say \\\"hi\\\" C:\\\\dir\""},
      {PrefValue(std::string("ü ✓")), "\"ü ✓\""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatPrefValue(value), text);
}

// The counter has 64 bits so that it can step past 0xFFFFFFFF and end the loop; a 32-bit one would
// wrap round and never stop. The stride gives about 107,000 values.
TEST(FormatPrefValue, FloatTextReadsBackAsTheSameFloat) {
  // A stride through every bit pattern reaches all exponents, both signs and the subnormals.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009) {
    float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    // Infinities and NaN are left out: infinity is written as "inf", which has no decimal point
    // for the check below to find.
    if (!std::isfinite(value)) continue;
    std::string text = FormatPrefValue(PrefValue(value));
    // The point keeps a whole float apart from an int in the text: 2.0 against 2.
    ASSERT_NE(text.find('.'), std::string::npos) << text;
    // Comparing bits rather than values tells -0.0 from 0.0, which == would treat as equal.
    ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)), static_cast<uint32_t>(bits)) << text;
  }
}

}  // namespace
}  // namespace engine
