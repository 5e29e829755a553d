#pragma once
// The preference store on disk: one SQLite file, every write committed and synced before Set
// returns while the file is free. A write that finds the file locked by another program is kept
// in memory and saved by a thread of the store's own as soon as the lock goes, so a frame never
// waits on another program. A damaged file is moved aside (never deleted) and replaced, all or nothing, by a fresh
// one holding what could still be read. A file that can be read but not written is read and left
// untouched; when no file can be used at all the game goes on with values in memory.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore final : public PrefStore {
 public:
  /// Opens (or creates, with its parent folders) the store at `path` and loads every value.
  /// Never throws, never returns null: when the file cannot be used the result is a store that
  /// keeps values in memory for this run, after an Error in the log says so (so it is for an
  /// empty path, or anything but a regular file at the path).
  static std::unique_ptr<PrefStore> Open(const std::string& path);

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  /// The file this store writes to.
  const std::string& Path() const { return path_; }
  /// False from a failed or delayed write until every value kept in memory is saved.
  bool SavesChanges() const override { return !failing_ && !delayed_.load(std::memory_order_acquire); }

  /// For tests: called with the name of each step of replacing a damaged file ("salvage
  /// written", "marked", "damaged file moved", "companion moved", "replaced"), so that a test
  /// can stop the process there. Null: no hook.
  static void SetStepHookForTests(void (*hook)(const char* step));

 protected:
  bool Persist(const std::string& key, const PrefValue& value) override;

 private:
  SqlitePrefStore(std::string path, sqlite3* db);
  bool Prepare();
  /// Writes every value of `unsaved_` in one commit, waiting at most `busyMs` for another
  /// program's lock; returns an empty string, or why it failed (`*busy`: it was the lock).
  /// Called with `db_mutex_` held.
  std::string SaveUnsaved(int busyMs, bool* busy);
  bool Upsert(const std::string& key, const PrefValue& value);
  bool Exec(sqlite3_stmt* statement);
  /// The retrying thread: saves what a lock delayed, off the frame, until all of it is saved.
  void RetryDelayed();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // The connection and its statements: the frame only tries for it, the retrying thread waits.
  std::mutex db_mutex_;
  // Values whose last write failed or was delayed, as they were set; saved again with the next
  // write that gets through (or by the retrying thread), so a passing fault (a full disk, a lock)
  // does not lose them for good.
  std::mutex unsaved_mutex_;
  std::map<std::string, PrefValue, std::less<>> unsaved_;
  bool failing_ = false;                // frame thread only
  std::atomic<bool> delayed_{false};    // a lock holds writes back; the retrying thread works
  std::atomic<bool> caught_up_{false};  // the retrying thread saved all since the frame last looked
  std::atomic<bool> stopping_{false};
  std::condition_variable wake_;
  std::thread retrier_;
};

/// Where the game keeps its store: $FORMSHIFT_PREFS, else $XDG_DATA_HOME/formshift/prefs.db
/// (when absolute), else HOME/.local/share/formshift/prefs.db, HOME being $HOME when absolute or
/// else the account's home folder. Empty when there is no such home: Open("") keeps values in
/// memory and says that progress is not saved this run.
std::string DefaultPrefsPath();

}  // namespace engine
