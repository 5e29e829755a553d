#pragma once
// The preference store on disk: one SQLite file, every write committed and synced before Set
// returns. A damaged file is moved aside (never deleted) and replaced, all or nothing, by a fresh
// one holding what could still be read. A file that can be read but not written is read and left
// untouched; when no file can be used at all the game goes on with values in memory.

#include <memory>
#include <set>
#include <string>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore final : public PrefStore {
 public:
  /// Opens (or creates, with its parent folders) the store at `path` and loads every value.
  /// Never throws, never returns null: when the file cannot be used the result is a store that
  /// keeps values in memory for this run, after an Error in the log says so.
  static std::unique_ptr<PrefStore> Open(const std::string& path);

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  /// The file this store writes to.
  const std::string& Path() const { return path_; }
  /// False from a failed write until the next one that gets through.
  bool SavesChanges() const override { return !failing_; }

  /// For tests: called with the name of each step of replacing a damaged file ("salvage
  /// written", "marked", "damaged file moved", "companion moved", "replaced"), so that a test
  /// can stop the process there. Null: no hook.
  static void SetStepHookForTests(void (*hook)(const char* step));

 protected:
  bool Persist(const std::string& key, const PrefValue& value) override;

 private:
  SqlitePrefStore(std::string path, sqlite3* db);
  bool Prepare();
  /// Writes every key of `unsaved_` in one commit; returns an empty string, or why it failed.
  std::string SaveUnsaved();
  bool Upsert(const std::string& key, const PrefValue& value);
  bool Exec(sqlite3_stmt* statement);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // Keys whose last write failed; saved again with the next write that gets through, so a
  // passing fault (a full disk) does not lose them for good.
  std::set<std::string, std::less<>> unsaved_;
  bool failing_ = false;
};

/// Where the game keeps its store: $FORMSHIFT_PREFS, else $XDG_DATA_HOME/formshift/prefs.db
/// (when absolute), else $HOME/.local/share/formshift/prefs.db.
std::string DefaultPrefsPath();

}  // namespace engine
