#include "platform/prefs/PrefStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/base/Log.h"

namespace engine {
namespace {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // Shortest text that reads back as the same float. Plain notation (100000.0, 0.001) is
  // easier on people; the exponent form only where plain would run long.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (exponent >= -5 && exponent < 16) {
    auto [fixedEnd, fixedEc] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (fixedEc == std::errc()) text.assign(buffer, fixedEnd);
  }

  // "2" would read back as an int; a float always shows its point.
  if (text.find('.') == std::string::npos) {
    std::size_t mark = text.find('e');
    text.insert(mark == std::string::npos ? text.size() : mark, ".0");
  }
  return text;
}

std::string QuoteString(const std::string& value) {
  std::string text;
  text.reserve(value.size() + 2);
  text += '"';
  for (char c : value) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  text += '"';
  return text;
}

}  // namespace

const PrefValue* PrefStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int32_t PrefStore::GetInt(std::string_view key, int32_t absent) const {
  const PrefValue* value = Find(key);
  const int32_t* stored = value ? std::get_if<int32_t>(value) : nullptr;
  return stored ? *stored : absent;
}

float PrefStore::GetFloat(std::string_view key, float absent) const {
  const PrefValue* value = Find(key);
  const float* stored = value ? std::get_if<float>(value) : nullptr;
  return stored ? *stored : absent;
}

std::string PrefStore::GetString(std::string_view key, std::string_view absent) const {
  const PrefValue* value = Find(key);
  const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
  return stored ? *stored : std::string(absent);
}

void PrefStore::Set(std::string_view key, PrefValue value) {
  // Memory first: the game reads its own write at once even when the disk refuses it.
  auto it = values_.insert_or_assign(std::string(key), std::move(value)).first;
  try {
    Persist(it->first, it->second);
  } catch (const std::exception& e) {
    // A store must never throw into the game; the value stays readable for this run.
    Log::Error("preference \"" + it->first + "\" was not saved: " + e.what());
  }
}

std::string FormatPrefValue(const PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return FormatFloat(*f);
  return QuoteString(std::get<std::string>(value));
}

}  // namespace engine
