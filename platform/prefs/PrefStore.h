#pragma once
// The preference store: the game's only saved state. Typed values by key; reads come from memory,
// and in a file-backed store every write is durable before the call returns.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  /// The caller's default when the key is absent or holds another type.
  int32_t GetInt(std::string_view key, int32_t absent = 0) const;
  float GetFloat(std::string_view key, float absent = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view absent = {}) const;
  bool HasKey(std::string_view key) const;
  /// The stored value, or nullptr when absent. Valid until the next write.
  const PrefValue* Find(std::string_view key) const;

  /// Visible at once to every later read; durable (in a file store) when the call returns.
  /// A write that cannot be saved is logged and kept in memory for this run.
  void SetInt(std::string_view key, int32_t value) { Set(key, PrefValue(value)); }
  void SetFloat(std::string_view key, float value) { Set(key, PrefValue(value)); }
  void SetString(std::string_view key, std::string_view value) { Set(key, PrefValue(std::string(value))); }
  void Set(std::string_view key, PrefValue value);

  /// Whether writes are being saved: false for a store kept in memory (a read-only or unusable
  /// file, or a test store) and while a file store's writes fail.
  virtual bool SavesChanges() const { return true; }

  /// Every key and value, sorted by key.
  const std::map<std::string, PrefValue, std::less<>>& Entries() const { return values_; }

 protected:
  /// Saves one key durably; returns false (after logging why) when it could not.
  virtual bool Persist(const std::string& key, const PrefValue& value) = 0;
  /// For stores that load their values at open.
  void Load(std::string key, PrefValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

/// A store that keeps everything in memory; for tests.
class MemoryPrefStore final : public PrefStore {
 public:
  bool SavesChanges() const override { return false; }

 protected:
  bool Persist(const std::string&, const PrefValue&) override { return true; }
};

/// Text of a value for people: 12, 1.5, "text".
std::string FormatPrefValue(const PrefValue& value);

}  // namespace engine
