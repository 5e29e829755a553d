#include "platform/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/PlayerFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type codes in the file. 0 is left unused so that a zeroed row never passes for a value.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Long enough to ride out another instance's checkpoint, short enough not to look hung: for
// opening and for the last save as the store closes.
constexpr int kBusyTimeoutMs = 3000;
// What a write on the frame may wait for another program's lock before it leaves the value to
// the retrying thread: a checkpoint of another instance fits, a held transaction does not.
constexpr int kFrameBusyMs = 15;
// The retrying thread's wait for the lock, and its pause between tries.
constexpr int kRetryBusyMs = 200;
constexpr int kRetryPauseMs = 100;
// A store of a few hundred keys is a few KiB; a file far past that is not the game's.
constexpr std::size_t kMaxStoreBytes = std::size_t{256} << 20;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

using Values = std::map<std::string, PrefValue, std::less<>>;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// SQLite's message for the connection's last failure, with the system error behind it if any.
std::string Reason(sqlite3* db) {
  std::string text = db ? sqlite3_errmsg(db) : "out of memory";
  int err = db ? sqlite3_system_errno(db) : 0;
  if (err != 0) text += std::string(" (") + std::strerror(err) + ")";
  return text;
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// Runs `sql` and hands back the first column of its first row; returns SQLite's code.
int QueryText(sqlite3* db, const char* sql, std::string* first) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    first->assign(text ? reinterpret_cast<const char*>(text) : "");
  }
  return rc;
}

/// The first finding of an integrity check, on one line for the log.
std::string OneLine(std::string text) {
  constexpr std::string_view kHeading = "*** in database main ***\n";
  if (text.starts_with(kHeading)) text.erase(0, kHeading.size());
  text = text.substr(0, text.find('\n'));
  return text;
}

std::string Quoted(const std::string& key) { return FormatPrefValue(PrefValue(key)); }

/// The value of one row, or nullopt with `why` set when the row cannot be trusted.
std::optional<PrefValue> DecodeValue(sqlite3_stmt* row, std::string* why) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    *why = "its type code is not a number";
    return std::nullopt;
  }
  sqlite3_int64 type = sqlite3_column_int64(row, 1);
  int stored = sqlite3_column_type(row, 2);
  switch (type) {
    case kTypeInt: {
      if (stored != SQLITE_INTEGER) break;
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        *why = "int " + std::to_string(value) + " does not fit in 32 bits";
        return std::nullopt;
      }
      return PrefValue(static_cast<int32_t>(value));
    }
    case kTypeFloat: {
      // SQLite has no NaN: binding one stores NULL.
      if (stored == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (stored != SQLITE_FLOAT) break;
      double value = sqlite3_column_double(row, 2);
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        *why = std::string("float ") + text + " is out of range";
        return std::nullopt;
      }
      return PrefValue(static_cast<float>(value));
    }
    case kTypeString: {
      if (stored != SQLITE_TEXT) break;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      return PrefValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2))));
    }
    default: *why = "unknown type code " + std::to_string(type); return std::nullopt;
  }
  *why = "its value is not stored as its type code says";
  return std::nullopt;
}

/// Reads rows in one key order until the end or the first fault, adding those not seen yet;
/// returns SQLite's last code (SQLITE_DONE when every row was read).
int ReadRows(sqlite3* db, const std::string& path, bool descending, Values* values, std::set<std::string>* seen) {
  const char* sql = descending ? "SELECT key, type, value FROM prefs ORDER BY key DESC"
                               : "SELECT key, type, value FROM prefs ORDER BY key";
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) return rc;
  // A file of a million bad rows says what is wrong with the first few, then how many more.
  BoundedWarnings warnings("preference store " + path + ": ", "skipped rows");
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    if (!seen->insert(key).second) continue;
    std::string why;
    if (std::optional<PrefValue> value = DecodeValue(raw, &why)) {
      values->emplace(std::move(key), std::move(*value));
    } else {
      warnings.Warn("preference store " + path + ": skipped " + Quoted(key) + ", " + why);
    }
  }
  return rc;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

/// The page size a database header gives, or 0 when the file has no valid header.
uintmax_t HeaderPageSize(const std::string& path) {
  unsigned char header[18] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  uintmax_t size = (uintmax_t{header[16]} << 8) | header[17];
  if (size == 1) size = 65536;
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

/// A copy of a store file (and its log) in a private folder, removed with the folder. Reading a
/// copy never creates or changes a file beside the store.
class PrivateCopy {
 public:
  /// `wholePages`: the copy ends at the last whole page, because a page cut short reads back
  /// zero-filled and could pass for a row.
  PrivateCopy(const std::string& path, bool wholePages) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    std::string folder = (temp / "formshift-prefs-copy-XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    folder_ = folder;
    std::string copy = (fs::path(folder) / "prefs.db").string();
    uintmax_t size = fs::file_size(path, ec);
    if (ec || !fs::copy_file(path, copy, ec) || ec) return;
    uintmax_t page = wholePages ? HeaderPageSize(path) : 0;
    if (page != 0) fs::resize_file(copy, size - size % page, ec);
    if (!ec && Exists(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal", ec);
    if (!ec) copy_ = copy;
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  /// The copy's path, or empty when it could not be made.
  const std::string& Path() const { return copy_; }

 private:
  std::string folder_;
  std::string copy_;
};

/// Every row that can still be read from a damaged file: from the front up to the first bad
/// page, then from the back down to it.
Values Salvage(const std::string& path) {
  Values values;
  PrivateCopy copy(path, true);
  if (copy.Path().empty()) return values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // Reads a file shorter than its header says up to where it ends; nothing is written.
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    std::set<std::string> seen;
    if (ReadRows(db, path, false, &values, &seen) != SQLITE_DONE) ReadRows(db, path, true, &values, &seen);
  }
  sqlite3_close_v2(db);
  return values;
}

enum class Schema { Empty, Ours, Other };

/// Sorts the file into new, ours or someone else's; returns SQLite's code.
int CheckSchema(sqlite3* db, Schema* schema, std::string* why) {
  std::string count;
  int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", &count);
  if (rc != SQLITE_ROW) return rc;
  if (count == "0") {
    *schema = Schema::Empty;
    return SQLITE_OK;
  }
  *schema = Schema::Other;
  std::string layout;
  rc = QueryText(db,
                 "SELECT wr || strict || group_concat(c.name || ' ' || upper(c.type) || ' ' || c.pk, ', ') "
                 "FROM pragma_table_list AS t, pragma_table_info('prefs') AS c "
                 "WHERE t.schema = 'main' AND t.name = 'prefs' AND t.type = 'table'",
                 &layout);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (layout.empty()) {
    *why = "it holds no preference table";
  } else if (layout != "11key TEXT 1, type INTEGER 0, value ANY 0") {
    *why = "its preference table has another layout";
  } else {
    *schema = Schema::Ours;
  }
  return SQLITE_OK;
}

/// Makes a new or renamed entry of `folder` survive a power cut; best effort.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

/// Flushes a closed file's contents to the disk; returns false when the disk refused.
bool SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

fs::path FolderOf(const std::string& path) { return fs::path(path).parent_path(); }

// Recovery keeps two files beside the store until it is done: the salvaged store, complete and
// synced before the marker is written; and the marker, naming where the damaged file goes. A
// start that finds the marker finishes the job; one that finds only the salvaged file throws it
// away, as the damaged file is still in place and is recovered again.
std::string SalvagedPath(const std::string& path) { return path + ".salvaged"; }
std::string MarkerPath(const std::string& path) { return path + ".recovery"; }

void (*g_stepHook)(const char* step) = nullptr;
void Step(const char* name) {
  if (g_stepHook) g_stepHook(name);
}

void BindValue(sqlite3_stmt* statement, const std::string& key, const PrefValue& value) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(statement, 2, kTypeInt);
    sqlite3_bind_int(statement, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(statement, 2, kTypeFloat);
    sqlite3_bind_double(statement, 3, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(statement, 2, kTypeString);
    sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

void RemoveWithCompanions(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

/// Writes `values` into a new store file at `target` in one commit and syncs it; returns an
/// empty string, or why not (the partial file is then removed).
std::string WriteStoreFile(const std::string& target, const Values& values) {
  RemoveWithCompanions(target);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  std::string failure;
  auto exec = [&](const char* sql) {
    if (failure.empty() && sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK) failure = Reason(raw);
  };
  if (rc != SQLITE_OK) failure = Reason(raw);
  // A rollback journal, not a log: closed, the file stands alone and can be renamed.
  exec("PRAGMA page_size = 1024");
  exec("PRAGMA journal_mode = DELETE");
  exec("PRAGMA synchronous = FULL");
  exec("BEGIN IMMEDIATE");
  exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value ANY) STRICT, WITHOUT ROWID");
  exec("PRAGMA user_version = 1");
  if (failure.empty()) {
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_prepare_v2(raw, kUpsert, -1, &upsert, nullptr) != SQLITE_OK) failure = Reason(raw);
    StatementPtr statement(upsert);
    for (auto it = values.begin(); failure.empty() && it != values.end(); ++it) {
      BindValue(upsert, it->first, it->second);
      if (sqlite3_step(upsert) != SQLITE_DONE) failure = Reason(raw);
      sqlite3_reset(upsert);
      sqlite3_clear_bindings(upsert);
    }
  }
  exec("COMMIT");
  if (failure.empty() && sqlite3_close(db.release()) != SQLITE_OK) failure = "it could not be closed";
  if (failure.empty() && Exists(target + "-journal")) failure = "its journal was left behind";
  if (failure.empty() && !SyncFile(target)) failure = std::string("it could not be synced: ") + std::strerror(errno);
  db.reset();
  if (!failure.empty()) RemoveWithCompanions(target);
  return failure;
}

/// Writes a small text file in one piece: a kill leaves either the whole file or none.
std::string WriteMarker(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return ok ? "cannot rename " + temp : std::strerror(err);
  }
  SyncFolder(FolderOf(path));
  return {};
}

/// The marker's text: the name (in the store's folder) of the damaged file, or empty.
std::string ReadMarker(const std::string& path) {
  std::ifstream in(MarkerPath(path), std::ios::binary);
  std::string name(std::istreambuf_iterator<char>(in), {});
  std::string stem = fs::path(path).filename().string() + ".damaged-";
  if (!name.starts_with(stem) || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
    return {};
  }
  return name;
}

std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  // Two damaged files within one second must not land on each other.
  std::string name = base;
  for (int n = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

/// Moves the damaged file and its companions to `aside` and the salvaged file into the store's
/// place, then drops the marker. Any step may have been done already by a run cut short.
/// Returns an empty string or why not.
std::string FinishRecovery(const std::string& path, std::string aside) {
  std::error_code ec;
  fs::path folder = FolderOf(path);
  if (Exists(SalvagedPath(path))) {
    if (Exists(path)) {
      // Something took the aside name since the marker was written: never overwrite it.
      if (Exists(aside)) aside = AsideName(path);
      fs::rename(path, aside, ec);
      if (ec) return "cannot move the damaged file to " + aside + ": " + ec.message();
      Step("damaged file moved");
    }
    // A log left behind would be replayed into the salvaged file, so it goes with the rest.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (!Exists(path + suffix)) continue;
      fs::rename(path + suffix, aside + suffix, ec);
      if (ec) return "cannot move its " + std::string(suffix) + " file to " + aside + suffix + ": " + ec.message();
      Step("companion moved");
    }
    fs::rename(SalvagedPath(path), path, ec);
    if (ec) return "cannot put the salvaged file in its place: " + ec.message();
    SyncFolder(folder);
    Step("replaced");
  }
  fs::remove(MarkerPath(path), ec);
  if (ec) return "cannot remove " + MarkerPath(path) + ": " + ec.message();
  SyncFolder(folder);
  return {};
}

/// Replaces the damaged file at `path` with a store of `values`, all or nothing; sets `aside`
/// to where the damaged file went. Returns an empty string or why it was not replaced.
std::string Recover(const std::string& path, const Values& values, std::string* aside) {
  *aside = AsideName(path);
  if (std::string failure = WriteStoreFile(SalvagedPath(path), values); !failure.empty()) {
    return "the salvaged values cannot be written: " + failure;
  }
  SyncFolder(FolderOf(path));
  Step("salvage written");
  if (std::string failure = WriteMarker(MarkerPath(path), fs::path(*aside).filename().string()); !failure.empty()) {
    RemoveWithCompanions(SalvagedPath(path));
    return "cannot write " + MarkerPath(path) + ": " + failure;
  }
  Step("marked");
  return FinishRecovery(path, *aside);
}

/// Before the store is opened: finishes a recovery that a crash cut short after its salvaged
/// file was complete (returns where the damaged file went), and throws away one cut short
/// before. `failure` says why a recovery could not be finished.
std::string ResumeRecovery(const std::string& path, std::string* failure) {
  if (!Exists(MarkerPath(path))) {
    if (Exists(SalvagedPath(path))) RemoveWithCompanions(SalvagedPath(path));
    return {};
  }
  std::string name = ReadMarker(path);
  std::string aside = name.empty() ? AsideName(path) : (FolderOf(path) / name).string();
  *failure = FinishRecovery(path, aside);
  return aside;
}

/// Why the store at `path` cannot be written, or empty. Asked before SQLite opens it, because
/// SQLite opens an unwritable file read-only and makes its -shm file as unwritable as the
/// store, which a later session could not write through. `expected`: the player made it so.
std::string WhyNotWritable(const std::string& path, bool* expected) {
  if (!Exists(path)) return {};
  auto why = [](const std::string& what) {
    return what + (errno == EROFS ? " is on a read-only disk" : " is read-only");
  };
  *expected = true;
  if (::access(path.c_str(), W_OK) != 0) return why("the file");
  fs::path folder = FolderOf(path);
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return why("its folder");
  *expected = false;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string companion = path + suffix;
    if (Exists(companion) && ::access(companion.c_str(), R_OK | W_OK) != 0) return why("its " + companion);
  }
  return {};
}

enum class Outcome { Ready, ReadOnly, Damaged, Unavailable };

struct Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::string reason;
  Values values;
  DbPtr db;
  // Set when the file cannot be written: why, and whether the player meant it to be so.
  std::string readOnly;
  bool readOnlyExpected = false;
};

/// Checks an open connection and reads its values. Returns false when SQLite failed for a
/// reason other than damage (its code in `rc`); otherwise `damage` says what is wrong, if anything.
bool Inspect(sqlite3* db, const std::string& path, Attempt* attempt, Schema* schema, std::string* damage, int* rc) {
  std::string check;
  *rc = QueryText(db, "PRAGMA quick_check", &check);
  if (IsDamage(*rc)) {
    *damage = Reason(db);
  } else if (*rc != SQLITE_ROW) {
    return false;
  } else if (check != "ok") {
    *damage = "it fails its integrity check: " + OneLine(check);
  }
  if (damage->empty()) {
    *rc = CheckSchema(db, schema, damage);
    if (IsDamage(*rc))
      *damage = Reason(db);
    else if (*rc != SQLITE_OK)
      return false;
  }
  if (damage->empty() && *schema == Schema::Ours) {
    std::set<std::string> seen;
    *rc = ReadRows(db, path, false, &attempt->values, &seen);
    if (IsDamage(*rc))
      *damage = Reason(db);
    else if (*rc != SQLITE_DONE)
      return false;
  }
  if (!damage->empty()) attempt->values = Salvage(path);
  return true;
}

/// Reads a store that cannot be written from a private copy, so nothing is made beside it.
Attempt ReadOnlyOpen(const std::string& path, std::string why, bool expected) {
  Attempt attempt;
  attempt.readOnly = std::move(why);
  attempt.readOnlyExpected = expected;
  PrivateCopy copy(path, false);
  if (copy.Path().empty()) {
    attempt.reason = "it cannot be read";
    return attempt;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(copy.Path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
  DbPtr owner(db);
  if (rc != SQLITE_OK) {
    attempt.reason = Reason(db);
    return attempt;
  }
  Schema schema = Schema::Other;
  std::string damage;
  if (!Inspect(db, path, &attempt, &schema, &damage, &rc)) {
    attempt.reason = Reason(db);
    return attempt;
  }
  attempt.outcome = damage.empty() ? Outcome::ReadOnly : Outcome::Damaged;
  attempt.reason = damage;
  return attempt;
}

/// Reads a store in write-ahead mode, log included, with no index file beside it: exclusive
/// locking keeps the log's index in memory. For a disk too full for the index; writes nothing.
Attempt ReadWithoutIndexFile(const std::string& path) {
  Attempt attempt;
  sqlite3* db = nullptr;
  // Opened for writing only because an exclusive lock needs it; nothing is written, not even
  // the checkpoint a last close makes.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
  DbPtr owner(db);
  if (rc != SQLITE_OK) return attempt;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kFrameBusyMs);
  std::string mode;
  if (QueryText(db, "PRAGMA locking_mode = EXCLUSIVE", &mode) != SQLITE_ROW) return attempt;
  Schema schema = Schema::Other;
  std::string damage;
  if (!Inspect(db, path, &attempt, &schema, &damage, &rc) || !damage.empty() || schema != Schema::Ours) {
    attempt.values.clear();
    return attempt;
  }
  attempt.outcome = Outcome::ReadOnly;
  return attempt;
}

/// Opens `path` and loads its values. Ready: the connection is set up for durable writes.
/// Otherwise the connection is closed and `values` holds what could be read.
Attempt TryOpen(const std::string& path) {
  bool expected = false;
  if (std::string why = WhyNotWritable(path, &expected); !why.empty()) return ReadOnlyOpen(path, why, expected);

  Attempt attempt;
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  attempt.db.reset(db);  // handed back even on failure, and must be closed
  if (rc != SQLITE_OK) {
    attempt.reason = Reason(db);
    attempt.db.reset();
    return attempt;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known good, closing must not checkpoint: a damaged file goes aside as it was.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](Outcome outcome, std::string reason) {
    attempt.outcome = outcome;
    attempt.reason = std::move(reason);
    attempt.db.reset();
    return std::move(attempt);
  };
  auto failWith = [&](int code) { return fail(IsDamage(code) ? Outcome::Damaged : Outcome::Unavailable, Reason(db)); };

  Schema schema = Schema::Other;
  std::string damage;
  if (!Inspect(db, path, &attempt, &schema, &damage, &rc)) return failWith(rc);
  if (!damage.empty()) return fail(Outcome::Damaged, damage);

  if (sqlite3_db_readonly(db, "main") == 1) {
    attempt.readOnly = "the file is read-only";
    return fail(Outcome::ReadOnly, {});
  }

  // Small pages for a small table: a commit's log frame then fits one disk block.
  if (schema == Schema::Empty) sqlite3_exec(db, "PRAGMA page_size = 1024", nullptr, nullptr, nullptr);
  std::string mode;
  rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
  if (rc != SQLITE_ROW) return failWith(rc);
  if (mode != "wal") {
    Log::Warning("preference store " + path + ": write-ahead logging is not available here (journal mode " + mode +
                 "); every write is still synced");
  }
  // FULL: each commit syncs the log, so a write survives a power cut, not only a crash.
  if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failWith(sqlite3_errcode(db));
  }
  // Taking the write lock shows at once whether writes can get through, rather than at the first one.
  if (sqlite3_exec(db, schema == Schema::Empty ? kCreateSchema : "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    int code = sqlite3_extended_errcode(db);
    std::string reason = Reason(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((code & 0xff) == SQLITE_READONLY) {
      attempt.readOnly = reason;
      return fail(Outcome::ReadOnly, {});
    }
    return fail(Outcome::Unavailable, reason);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.outcome = Outcome::Ready;
  return attempt;
}

std::string CountText(size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

/// Keeps values in memory when no file can be written, so the game still plays.
class UnsavedPrefStore final : public PrefStore {
 public:
  /// `told`: start-up already said that changes are not saved, so a write need not say it again.
  UnsavedPrefStore(std::string path, Values values, bool told) : path_(std::move(path)), reported_(told) {
    for (auto& [key, value] : values) Load(key, std::move(value));
  }
  bool SavesChanges() const override { return false; }

 protected:
  bool Persist(const std::string& key, const PrefValue&) override {
    if (!reported_) {
      reported_ = true;
      Log::Warning("preference " + Quoted(key) + " is kept for this run only: " + path_ +
                   " could not be opened (see above); further unsaved writes are not reported");
    }
    return false;
  }

 private:
  std::string path_;
  bool reported_ = false;
};

std::unique_ptr<PrefStore> Unsaved(const std::string& path, Values values, bool told = false) {
  return std::make_unique<UnsavedPrefStore>(path, std::move(values), told);
}

}  // namespace

void SqlitePrefStore::SetStepHookForTests(void (*hook)(const char* step)) { g_stepHook = hook; }

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefStore::~SqlitePrefStore() {
  stopping_ = true;
  wake_.notify_all();
  if (retrier_.joinable()) retrier_.join();
  {
    std::lock_guard<std::mutex> db(db_mutex_);
    std::size_t left = 0;
    {
      std::lock_guard<std::mutex> lock(unsaved_mutex_);
      left = unsaved_.size();
    }
    // The last chance for what a lock or a fault held back: worth a wait as the game closes.
    bool busy = false;
    std::string failure = left > 0 ? SaveUnsaved(kBusyTimeoutMs, &busy) : std::string();
    if (!failure.empty()) {
      Log::Error("preference store " + path_ + ": " + CountText(left) + " could not be saved before the game closed (" +
                 failure + ")");
    }
  }
  for (sqlite3_stmt* statement : {upsert_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
  // The last close checkpoints the log into the file and removes it.
  sqlite3_close_v2(db_);
}

bool SqlitePrefStore::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  return prepare(kUpsert, &upsert_) && prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
         prepare("ROLLBACK", &rollback_);
}

bool SqlitePrefStore::Exec(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

bool SqlitePrefStore::Upsert(const std::string& key, const PrefValue& value) {
  BindValue(upsert_, key, value);
  int rc = sqlite3_step(upsert_);
  // Reset keeps the connection's error message, which the caller reports.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

std::string SqlitePrefStore::SaveUnsaved(int busyMs, bool* busy) {
  *busy = false;
  // Writing to a file that is no longer at our path would report success and save nothing.
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    return "the file was moved, replaced or deleted while the game ran";
  }
  // A copy: the frame may set values while the retrying thread writes them.
  std::map<std::string, PrefValue, std::less<>> batch;
  {
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    batch = unsaved_;
  }
  if (batch.empty()) return {};
  sqlite3_busy_timeout(db_, busyMs);
  const bool several = batch.size() > 1;
  bool ok = !several || Exec(begin_);
  for (auto it = batch.begin(); ok && it != batch.end(); ++it) ok = Upsert(it->first, it->second);
  if (ok && several) ok = Exec(commit_);
  if (ok) {
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    // A value set again meanwhile stays, to be saved as it is now.
    for (const auto& [key, value] : batch) {
      auto it = unsaved_.find(key);
      if (it != unsaved_.end() && it->second == value) unsaved_.erase(it);
    }
    return {};
  }
  const int code = sqlite3_extended_errcode(db_) & 0xff;
  *busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  std::string reason = Reason(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
  return reason;
}

void SqlitePrefStore::RetryDelayed() {
  std::mutex pause;
  std::unique_lock<std::mutex> waiting(pause);
  while (!stopping_) {
    wake_.wait_for(waiting, std::chrono::milliseconds(kRetryPauseMs));
    if (stopping_ || !delayed_) continue;
    std::lock_guard<std::mutex> db(db_mutex_);
    bool busy = false;
    if (!SaveUnsaved(kRetryBusyMs, &busy).empty()) continue;
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    if (unsaved_.empty()) {
      caught_up_ = true;
      delayed_.store(false, std::memory_order_release);
    }
  }
}

bool SqlitePrefStore::Persist(const std::string& key, const PrefValue& value) {
  {
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    unsaved_.insert_or_assign(key, value);
  }
  if (caught_up_.exchange(false)) {
    Log::Info("preference store " + path_ + " is free again; the writes kept in memory are saved");
  }
  // While the retrying thread works, this value is its to save: the frame does not queue behind it.
  std::unique_lock<std::mutex> db(db_mutex_, std::try_to_lock);
  if (delayed_) {
    wake_.notify_all();
    return false;
  }
  // Held with nothing delayed: the retrying thread is just letting go, having saved the rest.
  if (!db.owns_lock()) db.lock();
  bool busy = false;
  std::string failure = SaveUnsaved(kFrameBusyMs, &busy);
  if (failure.empty()) {
    if (failing_) Log::Info("preference store " + path_ + " saves again; the writes kept in memory are saved");
    failing_ = false;
    return true;
  }
  if (busy) {
    // Said once each time a lock holds writes back.
    Log::Warning("saving is delayed: preference store " + path_ + " is in use by another program (" + failure +
                 "); preference " + Quoted(key) + " and later ones are kept in memory and saved once it is free");
    delayed_.store(true, std::memory_order_release);
    if (!retrier_.joinable()) retrier_ = std::thread([this] { RetryDelayed(); });
    wake_.notify_all();
    return false;
  }
  // Told once for a run of failures: a store that cannot write fails every write the same way.
  if (!failing_) {
    Log::Error("could not save preference " + Quoted(key) + " to " + path_ + " (" + failure +
               "); it is kept in memory for this run and saved with the next write that gets through; "
               "further failures are not reported until then");
  }
  failing_ = true;
  return false;
}

std::unique_ptr<PrefStore> SqlitePrefStore::Open(const std::string& path) {
  if (path.empty()) {
    Log::Error("there is no home folder to keep the preference store in (HOME is not set, and the account has "
               "none); progress is not saved this run");
    return Unsaved(path, {}, true);
  }
  try {
    // Whatever sits at the path is the player's: a pipe or a device is never handed to SQLite.
    if (std::string odd = CheckPlayerFile(path, kMaxStoreBytes, "preference store"); !odd.empty()) {
      Log::Error("preference store " + path + " cannot be opened (" + odd +
                 "); it is left as it is, and progress is not saved this run");
      return Unsaved(path, {});
    }
    std::string folderFailure;
    fs::path folder = FolderOf(path);
    if (!folder.empty()) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      if (ec) folderFailure = "cannot create folder " + folder.string() + ": " + ec.message();
    }

    std::string resumeFailure;
    std::string resumedAside = ResumeRecovery(path, &resumeFailure);
    bool existed = Exists(path);

    Attempt first = TryOpen(path);
    // A full disk can refuse the log's index file that an ordinary open makes: the values are
    // still on disk, and are read without it.
    if (first.outcome == Outcome::Unavailable && first.values.empty() && existed) {
      Attempt read = ReadWithoutIndexFile(path);
      if (read.outcome == Outcome::ReadOnly) {
        Log::Error("preference store " + path + " cannot be written (" + first.reason + "); the game reads its " +
                   CountText(read.values.size()) + " but does not save progress this run");
        return Unsaved(path, std::move(read.values), true);
      }
    }
    std::string damage = "preference store " + path + " is damaged (" + first.reason + ")";
    std::string kept =
        first.values.empty() ? "nothing in it could be read" : CountText(first.values.size()) + " could still be read";
    if (!resumedAside.empty()) {
      // Said once, with what came of the rest of the start.
      std::string text = "preference store " + path + " was being recovered from a damaged file when the game stopped";
      if (resumeFailure.empty()) {
        Log::Error(text + "; the recovery is finished: the damaged file is at " + resumedAside +
                   " and the store holds " + CountText(first.values.size()));
      } else {
        Log::Error(text + ", and the recovery cannot be finished (" + resumeFailure + ")");
      }
    }
    switch (first.outcome) {
      case Outcome::Unavailable: {
        std::string values =
            first.values.empty() ? "no saved values" : "the " + CountText(first.values.size()) + " read from it";
        std::string why = !folderFailure.empty()   ? folderFailure
                          : first.readOnly.empty() ? first.reason
                                                   : first.readOnly + ", and " + first.reason;
        Log::Error("preference store " + path + " cannot be opened (" + why + "); the game goes on with " + values +
                   ", and changes are not saved this run");
        return Unsaved(path, std::move(first.values));
      }
      case Outcome::ReadOnly: {
        std::string text = "preference store " + path + " cannot be written (" + first.readOnly +
                           "); the game reads its " + CountText(first.values.size()) +
                           " but does not save progress this run";
        if (first.readOnlyExpected)
          Log::Warning(text);
        else
          Log::Error(text);
        return Unsaved(path, std::move(first.values), true);
      }
      case Outcome::Damaged:
        if (!first.readOnly.empty()) {
          Log::Error(damage + " and cannot be replaced (" + first.readOnly + "); " + kept +
                     "; the file is left as it is, and progress is not saved this run");
          return Unsaved(path, std::move(first.values), true);
        }
        break;
      case Outcome::Ready: break;
    }

    std::string aside;
    Attempt fresh;
    if (first.outcome == Outcome::Ready) {
      fresh = std::move(first);
      if (!existed) SyncFolder(folder);
    } else {
      if (std::string failure = Recover(path, first.values, &aside); !failure.empty()) {
        Log::Error(damage + " and cannot be replaced (" + failure + "); " + kept +
                   "; the game goes on without saving changes this run");
        return Unsaved(path, std::move(first.values), true);
      }
      fresh = TryOpen(path);
      if (fresh.outcome != Outcome::Ready) {
        Log::Error(damage + ": moved it to " + aside + ", but the salvaged store cannot be opened (" + fresh.reason +
                   "); " + kept + "; the game goes on without saving changes this run");
        return Unsaved(path, std::move(first.values), true);
      }
    }

    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, fresh.db.release()));
    if (!store->Prepare()) {
      Log::Error("preference store " + path + " cannot be used (" + Reason(store->db_) +
                 "); the game goes on without saving changes this run");
      return Unsaved(path, first.outcome == Outcome::Damaged ? std::move(first.values) : std::move(fresh.values));
    }
    for (auto& [key, value] : fresh.values) store->Load(key, std::move(value));
    if (first.outcome == Outcome::Damaged) {
      std::string saved = first.values.empty() ? "started an empty one, as nothing in it could be read"
                                               : "started a fresh one with the " + CountText(fresh.values.size()) +
                                                     " that could still be read";
      Log::Error(damage + ": moved it to " + aside + " and " + saved);
    }
    return store;
  } catch (const std::exception& e) {
    Log::Error("preference store " + path + " cannot be opened (" + e.what() +
               "); the game goes on without saving changes this run");
    return Unsaved(path, {});
  }
}

std::string DefaultPrefsPath() {
  auto env = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  if (std::string path = env("FORMSHIFT_PREFS"); !path.empty()) return path;
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string data = env("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
    return (fs::path(data) / "formshift" / "prefs.db").string();
  }
  const std::string home = AbsoluteHome();
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / "formshift" / "prefs.db").string();
}

}  // namespace engine
