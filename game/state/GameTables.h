#pragma once
// The game's definition tables, content/defs/<name>.json (levels, robots, forms, weapons, cars,
// strings), as the code reads them: the same rows the scene files read with ${} and repeat.
// Read from the content folder (engine::ContentRoot) on first use, again when it changes.

#include <nlohmann/json.hpp>
#include <string_view>

namespace game {

struct GameTables {
  /// The table `name`; an empty list when the file is missing or not a table (logged once).
  static const nlohmann::json& Get(std::string_view name);
  /// The row of `table` whose `key` is `value` ("number", 5); nullptr when none.
  static const nlohmann::json* Row(std::string_view table, std::string_view key, int64_t value);
  /// Forgets what was read: the next Get reads the files again.
  static void Forget();
};

}  // namespace game
