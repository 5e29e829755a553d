/*
 * Reads the JSON definition tables on demand and keeps them in one cache for the whole process.
 * Get fills the cache through Read, Row searches a table it got from Get, and Forget empties the
 * cache. References and pointers handed out lead into the cache: they survive the loading of
 * further tables, but not a Forget or a Get after the content root has changed.
 */
#include "game/state/GameTables.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/json/JsonText.h"

namespace game {

namespace {

struct Cache {
  std::filesystem::path root;
  std::map<std::string, nlohmann::json, std::less<>> tables;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// A missing file gives an empty list without a log line, while one that cannot be opened or
// parsed, or has repeated keys, is logged first. Get caches the empty list like a real table, so
// the error is not logged again on each lookup.
nlohmann::json Read(const std::filesystem::path& root, std::string_view name) {
  const std::filesystem::path file = root / "defs" / (std::string(name) + ".json");
  const std::string label = "content/defs/" + std::string(name) + ".json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nlohmann::json::array();  // a folder without the table
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error(label + ": cannot be read; the game goes on without the table");
    return nlohmann::json::array();
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  std::string error;
  if (!engine::ParseJsonText(text.str(), label, 64, doc, error) || !engine::CheckUniqueJsonKeys(text.str(), label, error)) {
    engine::Log::Error(error + "; the game goes on without the table");
    return nlohmann::json::array();
  }
  return doc;
}

}  // namespace

const nlohmann::json& GameTables::Get(std::string_view name) {
  Cache& cache = TheCache();
  const std::filesystem::path& root = engine::ContentRoot::Get();
  if (cache.root != root) {
    cache.root = root;
    cache.tables.clear();
  }
  auto it = cache.tables.find(name);
  if (it == cache.tables.end()) it = cache.tables.emplace(std::string(name), Read(root, name)).first;
  return it->second;
}

// The first matching row wins. Just integer values match, so a row with "number": 5 is found for
// 5, but one with "5" or 5.0 is not.
const nlohmann::json* GameTables::Row(std::string_view table, std::string_view key, int64_t value) {
  const nlohmann::json& rows = Get(table);
  if (!rows.is_array()) return nullptr;
  for (const nlohmann::json& row : rows) {
    // A row that is not an object gets its own end iterator, so the test below skips it.
    auto it = row.is_object() ? row.find(key) : row.end();
    if (it != row.end() && it->is_number_integer() && it->get<int64_t>() == value) return &row;
  }
  return nullptr;
}

void GameTables::Forget() { TheCache() = Cache{}; }

}  // namespace game
