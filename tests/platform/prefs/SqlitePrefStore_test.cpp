/*
 * Drives a preference store kept in an SQLite file through normal use, file damage, refused writes
 * and process death, then checks the values, log lines and files left behind. A typical test opens
 * a store, closes it by ending a scope or a full expression, changes the file behind its back,
 * clears the captured log and opens it again. Closing first matters, because an open store may
 * have part of its data only in the -wal file beside the main one. What would kill or restrict the
 * test process itself, such as SIGKILL or giving up root, happens in a forked child that reports
 * through its exit status. The closing tests check how the default path follows from the
 * environment.
 */
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, without an error. The
// damage test relies on that when the fresh store has no -wal file to compare.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so the file ends up holding exactly these bytes even if it was longer before.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pseudo-random bytes from a linear congruential generator. The same size and seed give the same
// bytes on every run, so a failure can be repeated; the unsigned arithmetic wraps by definition.
std::string Garbage(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

/// Runs SQL on a file with a plain connection, as another program would.
void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT returns from this helper only, so the calling test goes on after a failed open, with
  // the failure recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // Freeing a null message is a no-op, so the successful case needs no branch.
  sqlite3_free(error);
  sqlite3_close(db);
}

/// Same type and same bits, so -0.0 and NaN compare as written.
bool Same(const PrefValue& a, const PrefValue& b) {
  // Comparing the held types first also keeps std::get<float>(b) below from throwing.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    // With == a stored NaN would never match itself, and 0.0 would pass for -0.0.
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

/// prefs.db.damaged-YYYYMMDD-HHMMSS, with -N after it when that second was taken. Checked by
/// hand: std::regex trips g++ 12's -Wmaybe-uninitialized in sanitizer builds.
bool IsAsideName(std::string_view name) {
  // Consumes the name from the front, piece by piece. For "prefs.db.damaged-20300102-030405-2" the
  // stem goes, then 8 digits, a dash, 6 digits, a dash and "2", which leaves nothing. With "-wal"
  // at the end the dash is taken but no digit follows, so companion files are refused.
  constexpr std::string_view kStem = "prefs.db.damaged-";
  if (!name.starts_with(kStem)) return false;
  name.remove_prefix(kStem.size());
  // Takes the whole run of digits at the front and then judges its length, so 9 digits fail a
  // count of 8 instead of leaving one over. A count of 0 means one digit or more.
  auto digits = [&name](size_t count) {
    size_t n = 0;
    while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
    bool ok = count == 0 ? n > 0 : n == count;
    name.remove_prefix(n);
    return ok;
  };
  auto dash = [&name] {
    if (!name.starts_with('-')) return false;
    name.remove_prefix(1);
    return true;
  };
  // The order of these calls is the grammar: each one removes what it matched, and || stops at the
  // first piece that does not fit.
  if (!digits(8) || !dash() || !digits(6)) return false;
  return name.empty() || (dash() && digits(0) && name.empty());
}

// Open also returns stores that are not backed by the file, and callers see only the PrefStore
// interface, so the dynamic type tells them apart. A null store gives false.
bool IsFileStore(const std::unique_ptr<PrefStore>& store) {
  return dynamic_cast<const SqlitePrefStore*>(store.get()) != nullptr;
}

// Every test gets its own folder, removed with all it holds at the end.
class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "formshift-prefs-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so the pattern must be a writable
    // string. The members are set only once the folder exists.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports trouble instead of throwing, so a folder that cannot be
    // fully removed does not fail the test.
    fs::remove_all(dir_, ec);
  }

  /// Names of the damaged files moved aside in the folder (their -wal / -shm not counted).
  std::vector<std::string> AsideFiles() const {
    std::vector<std::string> found;
    // Directory order is unspecified, so callers check that there is exactly one entry before they
    // use the first.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path().string());
    }
    return found;
  }

  fs::path dir_;
  std::string path_;
  // Collects lines for the whole test, from all stores opened in it. Tests that count lines after
  // some preparation call Clear first, or the earlier lines would be counted too.
  LogCapture log_;
};

// Writes values at the edges of each type and keys with quotes, spaces and SQL in them, and
// expects the same bits back from a second store. The SQL-like key and value would damage the
// table if they were pasted into a statement instead of bound.
TEST_F(SqlitePrefStoreTest, ValuesSurviveClosingAndReopening) {
  const std::vector<std::pair<std::string, PrefValue>> written = {
      {"int min", PrefValue(std::numeric_limits<int32_t>::min())},
      {"int max", PrefValue(std::numeric_limits<int32_t>::max())},
      {"zero", PrefValue(0)},
      {"half", PrefValue(1.5f)},
      {"tenth", PrefValue(0.1f)},
      {"float max", PrefValue(FLT_MAX)},
      {"smallest float", PrefValue(std::numeric_limits<float>::denorm_min())},
      {"negative zero", PrefValue(-0.0f)},
      {"not a number", PrefValue(std::numeric_limits<float>::quiet_NaN())},
      {"empty", PrefValue(std::string())},
      {"unicode", PrefValue(std::string("Ünïcødé ✓ 日本語 🚗"))},
      {"nul inside", PrefValue(std::string("a\0b", 3))},
      {"long", PrefValue(std::string(100000, 'x'))},
      {"", PrefValue(std::string("empty key"))},
      {"  spaced  key ", PrefValue(3)},
      {"quote ' and \" in key", PrefValue(7)},
      {"x'); DROP TABLE prefs; --", PrefValue(std::string("'; DELETE FROM prefs; --"))},
      {"ключ", PrefValue(1)},
  };
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
    ASSERT_TRUE(IsFileStore(store));
    // The closing brace after this loop destroys the store, so the next Open has to read from disk
    // and cannot be served from memory.
    for (const auto& [key, value] : written) store->Set(key, value);
  }
  // SQLite deletes the -wal file when the last connection closes after a complete checkpoint, so a
  // leftover file here would mean the store was not closed properly.
  EXPECT_FALSE(fs::exists(path_ + "-wal")) << "a clean close folds the log into the file";

  std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path_);
  ASSERT_TRUE(IsFileStore(reopened));
  // Equal counts together with finding each written key prove that no extra key was made up.
  EXPECT_EQ(reopened->Entries().size(), written.size());
  for (const auto& [key, value] : written) {
    const PrefValue* found = reopened->Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_TRUE(Same(*found, value)) << key << ": " << FormatPrefValue(*found) << " != " << FormatPrefValue(value);
  }
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
}

// Looks at the table through a plain connection, because reading back through the store would hide
// a value that was written as another SQL type and converted on the way in.
TEST_F(SqlitePrefStoreTest, ValuesAreStoredAsTheirSqlTypes) {
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
    store->SetInt("i", 1);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "x");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // Folds the rows into one string, so a single step and one comparison cover all three. The
  // expected text is in key order, f i s, although the writes came as i, f, s.
  const char* sql = "SELECT group_concat(key || '=' || typeof(value), ' ') FROM prefs";
  ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &query, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  // The text belongs to the statement, so it has to be compared before the finalize.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "f=real i=integer s=text");
  sqlite3_finalize(query);
  sqlite3_close(db);
}

// Three writes to one key, each of another type, must leave one row holding the last. Asking for a
// type the value does not have returns the caller's default, here "other type".
TEST_F(SqlitePrefStoreTest, LaterWriteReplacesValueAndType) {
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
    store->SetInt("k", 1);
    store->SetString("k", "two");
    store->SetFloat("k", 3.0f);
  }
  std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path_);
  EXPECT_EQ(reopened->GetFloat("k"), 3.0f);
  EXPECT_EQ(reopened->GetString("k", "other type"), "other type");
  EXPECT_EQ(reopened->Entries().size(), 1u);
}

TEST_F(SqlitePrefStoreTest, CreatesMissingFolders) {
  std::string nested = (dir_ / "a" / "b" / "prefs.db").string();
  // The temporary store lives until the end of this statement, so it is closed before the next
  // line opens the same file.
  SqlitePrefStore::Open(nested)->SetInt("level", 2);
  EXPECT_EQ(SqlitePrefStore::Open(nested)->GetInt("level"), 2);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// A write must be durable when Set returns. The child writes and dies without closing, and the
// parent then has to find everything by replaying the log.
TEST_F(SqlitePrefStoreTest, WriteSurvivesAKilledProcess) {
  const std::vector<std::pair<const char*, std::function<void()>>> deaths = {
      {"SIGKILL", [] { raise(SIGKILL); }},
      {"_exit", [] { _exit(0); }},
  };
  for (const auto& [name, die] : deaths) {
    std::string path = (dir_ / (std::string(name) + ".db")).string();
    // Each way of dying gets its own file, so what the first child wrote cannot satisfy the checks
    // on the second.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // No destructor runs: the store is never closed and nothing is checkpointed.
      std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
      // Twenty writes to one key: finding 20 afterwards shows that the last commit survived, not
      // just an early one.
      for (int i = 1; i <= 20; ++i) store->SetInt("coins", i);
      store->SetString("last", "written");
      die();
    }
    int status = 0;
    // The parent must not open the file until the child is gone, or it would test two live
    // processes sharing a store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path);
    EXPECT_EQ(reopened->GetInt("coins"), 20) << name;
    EXPECT_EQ(reopened->GetString("last"), "written") << name;
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// One way to spoil a store. `make` gets a path where nothing exists yet and has to leave a file
// there that Open will judge damaged.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool withLog;  // a -wal file lies beside the damaged file
};

// For each kind of damage Open must log one error, move the file aside byte for byte and go on
// with a new store that works. A valid database whose tables are not the store's own counts as
// damaged as well.
TEST_F(SqlitePrefStoreTest, DamagedFileIsMovedAsideAndAFreshStoreGoesOn) {
  const std::vector<DamageCase> cases = {
      {"garbage bytes", [](const std::string& path) { WriteBytes(path, Garbage(5000, 1)); }, false},
      {"garbage after a database header",
       [](const std::string& path) { WriteBytes(path, std::string("SQLite format 3\0", 16) + Garbage(8192, 2)); },
       false},
      {"garbage with a log beside it",
       [](const std::string& path) {
         WriteBytes(path, Garbage(4096, 3));
         WriteBytes(path + "-wal", Garbage(5000, 4));
       },
       true},
      {"store truncated in the middle of a page",
       [](const std::string& path) {
         {
           std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
           for (int i = 0; i < 100; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         // Takes off one whole page of 4096 bytes and 1000 bytes of the next, so the file ends
         // 3096 bytes into a page. The hundred values of 200 bytes written above make it far
         // longer than the 5096 bytes removed.
         fs::resize_file(path, fs::file_size(path) - 4096 - 1000);
       },
       false},
      {"database of another program",
       [](const std::string& path) {
         ExecSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
       },
       false},
      {"preference table of another layout",
       [](const std::string& path) {
         // Same table name, but two columns where the store's own rows have three: key, type
         // number and value.
         ExecSql(path, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a', 'b');");
       },
       false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Empties the folder between cases, so that AsideFiles finds only the file this case produced.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path(), ec);
    c.make(path_);
    // Must be read before Open, which moves the file away and puts a new one at the same path.
    const std::string original = ReadBytes(path_);
    const std::string originalLog = c.withLog ? ReadBytes(path_ + "-wal") : "";
    // Some cases build their file with a store of their own; clearing drops what that logged.
    log_.Clear();

    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);

    // ASSERT rather than EXPECT, as the lines below index aside[0] and make no sense without
    // exactly one file.
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log_.Contains(path_ + " is damaged", LogLevel::Error));
    EXPECT_TRUE(log_.Contains("moved it to " + aside[0], LogLevel::Error));
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged file is kept as it was";
    if (c.withLog) {
      EXPECT_EQ(ReadBytes(aside[0] + "-wal"), originalLog);
      // The fresh store may have a log of its own or none at all. Both are fine, as long as it is
      // not the stale one.
      EXPECT_NE(ReadBytes(path_ + "-wal"), originalLog) << "the old log must not be replayed into the fresh store";
    }

    ASSERT_TRUE(IsFileStore(store));
    store->SetInt("after", 5);
    // Closes the fresh store, so the value checked next has to come from the file.
    store.reset();
    log_.Clear();
    EXPECT_EQ(SqlitePrefStore::Open(path_)->GetInt("after"), 5);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "the fresh store is healthy";
    // Still one: the second start must not have taken the fresh store for a damaged one.
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

// Derives the value from the key's number, so a salvaged row can be checked for the right content
// without keeping a list of what was written.
std::string ValueOf(int i) { return "value of " + std::to_string(i); }

// Salvage reads what SQLite can still reach through the table: from the front up to the first
// bad page and from the back down to it. Short values keep the tree two levels deep, so the
// root is an early page that both damages leave in place.
TEST_F(SqlitePrefStoreTest, SalvageKeepsTheKeysThatCanStillBeRead) {
  constexpr int kKeys = 1000;
  // The first damage keeps 60 % of the file and 100 bytes more, so the cut falls inside a page. A
  // file of 40960 bytes would shrink to 24676, six whole pages and 100 bytes of the seventh.
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> damages = {
      {"truncated", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) * 6 / 10 + 100); }},
      {"one page in the middle overwritten",
       [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         // Index of the middle page, counting from 0. In a file of 40960 bytes, ten pages, it is
         // page 5, and bytes 20480 to 24575 are replaced while the length stays the same.
         size_t page = bytes.size() / 4096 / 2;
         bytes.replace(page * 4096, 4096, Garbage(4096, 9));
         WriteBytes(path, bytes);
       }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    std::string path = (dir_ / (std::string(name) + ".db")).string();
    {
      std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
      char key[8];
      for (int i = 0; i < kKeys; ++i) {
        // Zero padding makes text order equal number order, so k0000 is the first key and k0999
        // the last. Five characters and the terminator fit the buffer of 8.
        std::snprintf(key, sizeof key, "k%04d", i);
        store->SetString(key, ValueOf(i));
      }
    }
    damage(path);
    log_.Clear();

    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains("could still be read", LogLevel::Error));
    ASSERT_TRUE(IsFileStore(store));
    size_t kept = store->Entries().size();
    EXPECT_GT(kept, 0u);
    // Losing nothing would mean that the damage missed the rows, and the test would then prove
    // nothing about salvage.
    EXPECT_LT(kept, static_cast<size_t>(kKeys));
    EXPECT_TRUE(store->HasKey("k0000")) << "the first page survives both damages";
    for (const auto& [key, value] : store->Entries()) {
      // "k0042" gives "0042", which stoi reads as decimal 42, so the value must be "value of 42".
      // A row that came back with another row's content fails here.
      EXPECT_EQ(std::get<std::string>(value), ValueOf(std::stoi(key.substr(1)))) << key;
    }
    // Only this damage leaves the end of the file in place; truncation removes the last rows for
    // good.
    if (std::string(name) == "one page in the middle overwritten") {
      EXPECT_TRUE(store->HasKey("k0999")) << "rows past the bad page are read from the other end";
    }
    // Closed first, so the reopened store shows what is on disk and not what this one holds in
    // memory.
    store.reset();

    log_.Clear();
    std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(reopened->Entries().size(), kept) << "the salvaged rows were written to the fresh store";
  }
}

/// Runs `body` in a child process as a player would: without root's right to write past file
/// modes (as nobody, when the tests run as root). Its checks report there; returns its exit
/// status (0: every check passed).
int RunAsPlayer(const fs::path& dir, const std::function<void()>& body) {
  constexpr uid_t kNobody = 65534;
  // Ownership changes only when running as root. Otherwise the files already belong to the user
  // who will run the body.
  if (geteuid() == 0) {
    std::error_code ec;
    // lchown changes a symbolic link itself and not its target, so nothing outside the folder
    // changes hands. The iterator lists only the contents, which is why the folder gets its own
    // chown below.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) lchown(entry.path().c_str(), kNobody, kNobody);
    if (chown(dir.c_str(), kNobody, kNobody) != 0) return -1;
  }
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group has to go first: once setuid has given up root, the process may no longer change
    // its group.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    body();
    // The child's failed checks live in its own memory, so the exit status is what carries them
    // back. A failure recorded before the fork was copied along and counts here too. _exit leaves
    // out the destructors and exit handlers that belong to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sorted, because directory order is unspecified and callers compare the list or print it.
std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A session that may read the store but not write it reads every value, says once that progress
// is not saved, and leaves nothing behind that would stop the next writable session.
TEST_F(SqlitePrefStoreTest, ReadOnlySessionReadsEverythingAndTheNextWritableOneSaves) {
  // A folder below the fixture's own, so it can be made read-only or removed while dir_ stays as
  // it is.
  const fs::path saves = dir_ / "saves";
  const std::string path = (saves / "prefs.db").string();
  // A null folder means that the file itself loses its write permission; otherwise the folder it
  // points to does. The text is also the reason expected in the warning.
  const std::vector<std::pair<const char*, const fs::path*>> cases = {
      {"the file is read-only", nullptr},
      {"its folder is read-only", &saves},
  };
  for (const auto& [why, folder] : cases) {
    SCOPED_TRACE(why);
    std::error_code ec;
    fs::remove_all(saves, ec);
    fs::create_directory(saves);
    // The two arms differ in kind, so the result is a temporary copy in either case. Binding it to
    // a const reference keeps it alive until the end of this iteration, past the call that uses
    // it.
    const fs::path& locked = folder ? *folder : fs::path(path);
    // `why` is a structured binding, so it is captured by an explicit copy instead of through the
    // default capture.
    int status = RunAsPlayer(dir_, [&, why = why] {
      {
        std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
        store->SetInt("coins", 5);
        store->SetString("name", "Ada");
      }
      // Keeps the exact permissions, so that they can be put back for the writable session further
      // down.
      const fs::perms writable = fs::status(locked).permissions();
      fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      log_.Clear();
      {
        std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
        EXPECT_FALSE(IsFileStore(store));
        EXPECT_FALSE(store->SavesChanges());
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(store->GetString("name"), "Ada");
        EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log_.Contains(path + " cannot be written (" + why + ")", LogLevel::Warning));
        EXPECT_TRUE(log_.Contains("does not save progress", LogLevel::Warning));
        // The values change in memory although nothing is saved: 8 is read back here, and the next
        // session must still find 5.
        store->SetInt("coins", 7);
        store->SetInt("coins", 8);
        EXPECT_EQ(store->GetInt("coins"), 8);
        EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << "start-up said it once; writes say nothing more";
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
      }
      fs::permissions(locked, writable);
      // An exact list: a leftover -wal, -shm or damaged file from the read-only session would show
      // up here.
      EXPECT_EQ(FileNames(saves), std::vector<std::string>{"prefs.db"}) << "the read-only session made no file";

      log_.Clear();
      {
        std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
        EXPECT_TRUE(IsFileStore(store));
        EXPECT_TRUE(store->SavesChanges());
        EXPECT_EQ(store->GetInt("coins"), 5) << "the read-only session saved nothing";
        store->SetInt("coins", 9);
      }
      std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path);
      EXPECT_EQ(reopened->GetInt("coins"), 9);
      EXPECT_EQ(reopened->GetString("name"), "Ada");
      EXPECT_EQ(log_.Count(LogLevel::Error) + log_.Count(LogLevel::Warning), 0);
    });
    EXPECT_EQ(status, 0);
  }
}

// A -shm file the player cannot write (left by an older build's read-only session) would fail
// every write: start-up says so once, as an error, and the values are still read.
TEST_F(SqlitePrefStoreTest, UnwritableLogIndexIsReportedOnceAtStart) {
  int status = RunAsPlayer(dir_, [this] {
    SqlitePrefStore::Open(path_)->SetInt("coins", 5);
    // The store above is already closed, so this puts an empty index file where the next Open will
    // look for one.
    WriteBytes(path_ + "-shm", "");
    fs::permissions(path_ + "-shm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    log_.Clear();

    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);

    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_FALSE(store->SavesChanges());
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(path_ + " cannot be written (its " + path_ + "-shm is read-only)", LogLevel::Error));
    store->SetInt("coins", 6);
    store->SetInt("coins", 7);
    // The total is still the one start-up error: neither write may add a line of either level.
    EXPECT_EQ(log_.Count(LogLevel::Error) + log_.Count(LogLevel::Warning), 1);
  });
  EXPECT_EQ(status, 0);
}

// Recovery is killed at each of its steps; the next start must end where an uncut recovery ends:
// every salvaged value in the store, the damaged file kept aside as it was, nothing else left.
TEST_F(SqlitePrefStoreTest, RecoveryKilledAtAnyStepIsFinishedByTheNextStart) {
  // The damaged store is built only once, and its bytes are laid down again for each step, so all
  // runs start from the same state.
  const std::string damaged = (dir_ / "damaged.db").string();
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(damaged);
    char key[8];
    for (int i = 0; i < 1000; ++i) {
      std::snprintf(key, sizeof key, "k%04d", i);
      store->SetString(key, ValueOf(i));
    }
  }
  std::string bytes = ReadBytes(damaged);
  // Dividing and multiplying back rounds down to a page border: the middle page is replaced whole,
  // and both its neighbours stay intact.
  bytes.replace(bytes.size() / 4096 / 2 * 4096, 4096, Garbage(4096, 9));
  const std::string log = Garbage(5000, 4);  // a stale log beside it, which must go aside too

  const fs::path work = dir_ / "work";
  const std::string path = (work / "prefs.db").string();
  // Puts the damaged file and its stale log into an empty work folder. It has to run before each
  // recovery, since a recovery moves both away.
  auto lay = [&] {
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directory(work);
    WriteBytes(path, bytes);
    WriteBytes(path + "-wal", log);
  };
  lay();
  // An uncut recovery supplies the reference result. It is kept in a map of its own, because the
  // temporary store is gone at the end of this statement.
  const std::map<std::string, PrefValue, std::less<>> expected = SqlitePrefStore::Open(path)->Entries();
  // The bounds make sure that rows were both saved and lost. With nothing lost, the comparison
  // below could not tell a salvage from a plain read.
  ASSERT_GT(expected.size(), 100u);
  ASSERT_LT(expected.size(), 1000u);

  // Static, so the hook can read it without a capture. It is set before the fork, and the child
  // gets its copy of the value.
  static const char* killAt = nullptr;
  for (const char* step : {"salvage written", "marked", "damaged file moved", "companion moved", "replaced"}) {
    SCOPED_TRACE(step);
    lay();
    killAt = step;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The hook is installed in the child alone, so the parent's later Open runs through without
      // being killed.
      SqlitePrefStore::SetStepHookForTests([](const char* now) {
        if (std::string_view(now) == killAt) raise(SIGKILL);
      });
      SqlitePrefStore::Open(path);
      _exit(0);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 0 instead of SIGKILL means that Open returned without passing this step, for
    // instance because the step was renamed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at the step";
    log_.Clear();

    // The start under test: it finds whatever the killed recovery left and has to finish the work.
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);

    ASSERT_TRUE(IsFileStore(store));
    EXPECT_EQ(store->Entries().size(), expected.size());
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), store->Entries().begin(), store->Entries().end(),
                   [](const auto& a, const auto& b) { return a.first == b.first && Same(a.second, b.second); }));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    std::vector<std::string> names = FileNames(work);
    std::vector<std::string> aside;
    for (const std::string& name : names) {
      // The moved -wal and -shm files carry the same mark in their names, so they are left out to
      // count only the damaged stores themselves.
      if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(names);
    EXPECT_EQ(ReadBytes(work / aside[0]), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(ReadBytes(work / (aside[0] + "-wal")), log);
    for (const std::string& name : names) {
      EXPECT_FALSE(name.ends_with(".salvaged") || name.ends_with(".recovery")) << name << " was left behind";
    }
    store->SetInt("after", 1);
    store.reset();
    log_.Clear();
    // One more than expected, for the "after" key: the recovered store accepts new writes and
    // keeps the salvaged rows.
    EXPECT_EQ(SqlitePrefStore::Open(path)->Entries().size(), expected.size() + 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  }
}

// Puts rows in the right table with a wrong type or value. Each must be skipped with one warning
// naming its key, while the good row is still read.
TEST_F(SqlitePrefStoreTest, RowsThatDoNotFitAreSkippedWithAWarning) {
  SqlitePrefStore::Open(path_)->SetInt("good", 1);
  // Each text is the type number and the value as SQL, where 1 is int, 2 is float and 3 is string.
  // 1099511627776 is 2 to the power of 40, too large for an int32_t, and 1e300 is far above the
  // largest float.
  const std::vector<std::pair<const char*, const char*>> badRows = {
      {"unknown type", "99, 5"},          {"int past 32 bits", "1, 1099511627776"},
      {"int stored as text", "1, 'x'"},   {"float out of range", "2, 1e300"},
      {"float stored as text", "2, 'x'"}, {"string stored as a number", "3, 12"},
  };
  for (const auto& [key, row] : badRows) {
    ExecSql(path_, std::string("INSERT INTO prefs VALUES('") + key + "', " + row + ")");
  }

  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
  ASSERT_TRUE(IsFileStore(store));
  EXPECT_EQ(store->GetInt("good"), 1);
  for (const auto& [key, row] : badRows) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(log_.Contains(std::string("skipped \"") + key + "\"", LogLevel::Warning)) << key;
  }
  // Exactly one warning for each bad row, so "good" must not have caused any.
  EXPECT_EQ(log_.Count(LogLevel::Warning), static_cast<int>(badRows.size()));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  EXPECT_TRUE(AsideFiles().empty()) << "a bad row is not a damaged file";
}

// A store full of bad rows must not flood the log.
TEST_F(SqlitePrefStoreTest, AStoreOfManyBadRowsReportsTwentyAndCountsTheRest) {
  SqlitePrefStore::Open(path_)->SetInt("good", 1);
  // The recursive query counts i from 1 to 5000 and adds a row of the unknown type 99 for each,
  // from bad1 to bad5000.
  ExecSql(path_,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
          "INSERT INTO prefs SELECT 'bad' || i, 99, i FROM n");
  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
  EXPECT_EQ(store->GetInt("good"), 1);
  // Twenty rows named one by one and one line for the remaining 5000 - 20 = 4980.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 21);
  EXPECT_TRUE(log_.Contains(path_ + ": and 4980 more skipped rows", LogLevel::Warning));
}

// When no file can be used at the path, Open still returns a working store that keeps values in
// memory. What stands in the way must be left untouched.
TEST_F(SqlitePrefStoreTest, UnusablePathGivesAStoreInMemory) {
  const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
      {"folder path is a regular file",
       [this] {
         WriteBytes(dir_ / "blocker", "not a folder");
         // The parent of this path is a regular file, so the folder for the store cannot be
         // created.
         return (dir_ / "blocker" / "prefs.db").string();
       }},
      {"store path is a folder",
       [this] {
         fs::create_directory(dir_ / "folder.db");
         return (dir_ / "folder.db").string();
       }},
  };
  for (const auto& [name, makePath] : cases) {
    SCOPED_TRACE(name);
    std::string path = makePath();
    log_.Clear();

    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);

    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(IsFileStore(store));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(path + " cannot be opened", LogLevel::Error));
    store->SetInt("coins", 3);
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    // The log was last cleared before Open, so this counts both writes. The error came from
    // opening, the single warning from the first write.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << "an unsaved write is reported once, not every time";
  }
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "not a folder");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
  // An empty folder shows that no store or companion file was created inside it.
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.db"));
}

// Takes the file away under an open store. The failed write must be reported, all values must stay
// readable in memory, and what was saved earlier must still be found in the moved file.
TEST_F(SqlitePrefStoreTest, FileLostDuringARunKeepsValuesAndWhatWasSaved) {
  const fs::path data = dir_ / "data";
  const fs::path held = dir_ / "held";
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> losses = {
      {"store file replaced by a folder",
       [&](const std::string& path) {
         fs::create_directory(held);
         // All three files have to move together, since the latest writes may be only in the -wal.
         // The rename throws if one is missing, so the store must still be open at this point.
         for (const char* suffix : {"", "-wal", "-shm"}) {
           fs::rename(path + suffix, (held / "prefs.db").string() + suffix);
         }
         // Possible only after the move, which freed the name. The folder now stands where the
         // store expects its file.
         fs::create_directory(path);
         return (held / "prefs.db").string();
       }},
      {"folder replaced by a regular file",
       [&](const std::string&) {
         fs::rename(data, held);
         WriteBytes(data, "not a folder");
         return (held / "prefs.db").string();
       }},
  };
  for (const auto& [name, lose] : losses) {
    SCOPED_TRACE(name);
    std::error_code ec;
    // The previous case left both of these behind, and `data` may be a regular file by now.
    // Neither may exist when the next case begins.
    fs::remove_all(data, ec);
    fs::remove_all(held, ec);
    std::string path = (data / "prefs.db").string();
    std::string keptAt;
    {
      std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
      store->SetInt("level", 4);
      store->SetString("name", "Ada");
      keptAt = lose(path);
      // Must come after the loss and before the write, so that the one error counted below belongs
      // to "coins".
      log_.Clear();

      store->SetInt("coins", 9);

      EXPECT_EQ(log_.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log_.Contains("\"coins\" to " + path, LogLevel::Error));
      EXPECT_EQ(store->GetInt("coins"), 9);
      EXPECT_EQ(store->GetInt("level"), 4);
    }
    log_.Clear();
    // Opens the files where `lose` put them. "coins" is not checked, as only the writes made
    // before the loss are promised there.
    std::unique_ptr<PrefStore> saved = SqlitePrefStore::Open(keptAt);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(saved->GetInt("level"), 4);
    EXPECT_EQ(saved->GetString("name"), "Ada");
  }
}

// Writes that the disk refuses stay in memory, and the next write that succeeds has to save them
// along with itself.
TEST_F(SqlitePrefStoreTest, WriteRefusedByAFullDiskIsKeptAndSavedWithTheNextWrite) {
  const std::string big(64 * 1024, 'b');
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
    store->SetInt("level", 4);

    // A file size limit fails the log's growth the way a full disk does, and needs no privileges.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends a process that exceeds the limit. With the signal ignored, the write
    // fails with an error, which is what the store has to handle.
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // The limit equals the log's present size, so appending to it fails. Only the soft limit is
    // lowered, which lets an ordinary user raise it again afterwards.
    full.rlim_cur = fs::file_size(path_ + "-wal");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    store->SetString("big", big);
    store->SetString("big too", big);
    // The limit applies to every file this process writes, so it is lifted before the checks
    // report anything.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "a run of failed writes is reported once";
    EXPECT_TRUE(log_.Contains("\"big\" to " + path_, LogLevel::Error));
    EXPECT_FALSE(store->SavesChanges());
    EXPECT_EQ(store->GetString("big"), big);
    log_.Clear();
    // The first write with room again. It must bring the two big values to disk as well, which the
    // reopened store shows at the end.
    store->SetInt("after", 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log_.Contains(path_ + " saves again", LogLevel::Info));
    EXPECT_TRUE(store->SavesChanges());
  }
  std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path_);
  EXPECT_EQ(reopened->GetInt("level"), 4);
  EXPECT_EQ(reopened->GetInt("after"), 1);
  EXPECT_EQ(reopened->GetString("big"), big);
  EXPECT_EQ(reopened->GetString("big too"), big);
}

// Another connection holding the lock must not be mistaken for damage: Open falls back to memory
// and leaves the file as it is.
TEST_F(SqlitePrefStoreTest, StoreLockedByAnotherProgramIsLeftAlone) {
  SqlitePrefStore::Open(path_)->SetInt("level", 4);
  // Read before the other connection opens, and again only after it has closed. On POSIX systems,
  // closing any descriptor of a file drops the locks the process holds on it, so reading in
  // between could undo the lock.
  const std::string original = ReadBytes(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);

  EXPECT_FALSE(IsFileStore(store));
  EXPECT_TRUE(log_.Contains(path_ + " cannot be opened", LogLevel::Error));
  EXPECT_TRUE(AsideFiles().empty()) << "a busy store is not a damaged one";
  store->SetInt("level", 5);
  EXPECT_EQ(store->GetInt("level"), 5);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(ReadBytes(path_), original);
  // The 5 written during the lock stayed in memory, so the file still has 4.
  EXPECT_EQ(SqlitePrefStore::Open(path_)->GetInt("level"), 4);
}

/// The `sqlite3` program holding the store's write lock (BEGIN EXCLUSIVE) until Release.
class SqliteProgramLock {
 public:
  // Starts the program with its input and output on two pipes, asks for the lock and waits for the
  // answer. Callers must check Locked, as a constructor that failed early only leaves it false.
  explicit SqliteProgramLock(const std::string& path) {
    // `in` carries text to the program's standard input and `out` brings its output back; index 0
    // is the reading end, index 1 the writing end.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // If the child kept the writing end of its own input, it would never see the end of that
      // input when the parent closes its side.
      close(in[1]);
      close(out[0]);
      execlp("sqlite3", "sqlite3", path.c_str(), static_cast<char*>(nullptr));
      // Reached only when the program could not be started. 127 is the shell's status for a
      // command not found.
      _exit(127);
    }
    // The parent drops the child's ends. As long as it held the output's writing end, a read could
    // not report that the program had ended.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    Say("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    // Bounded: the program answers at once, or the test fails on `locked_`.
    std::string got;
    char c = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.find("locked") == std::string::npos && std::chrono::steady_clock::now() < until &&
           read(from_, &c, 1) == 1) {
      got += c;
    }
    locked_ = got.find("locked") != std::string::npos;
  }
  ~SqliteProgramLock() { Release(); }
  bool Locked() const { return locked_; }
  /// Commits, quits and waits for the program.
  void Release() {
    // Makes a second call harmless: after an explicit Release, the destructor finds -1 and does
    // nothing. It also covers a constructor that never forked.
    if (pid_ <= 0) return;
    Say("COMMIT;\n.quit\n");
    close(to_);
    close(from_);
    int status = 0;
    // Once this returns the program has ended and been reaped, so its lock on the store is gone.
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  // A short write counts as a failure, since half a statement would leave the program waiting for
  // the rest.
  void Say(const std::string& text) { EXPECT_EQ(write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool locked_ = false;
};

// While another process holds the write lock, each Set must return at once and its value must be
// readable. After the lock goes, the held values must reach the disk.
TEST_F(SqlitePrefStoreTest, WritesWhileAnotherProgramHoldsTheLockNeverWaitAndAreSavedAfter) {
  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
  store->SetInt("before", 1);
  ASSERT_TRUE(store->SavesChanges());
  SqliteProgramLock lock(path_);
  ASSERT_TRUE(lock.Locked()) << "the sqlite3 program did not take the lock";

  double longest = 0;
  for (int i = 0; i < 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    store->SetInt("level" + std::to_string(i), i * 10);
    // Keeps the slowest write and not the average, because one long wait among ten would already
    // be a visible hitch.
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(store->GetInt("level" + std::to_string(i)), i * 10);
  }
  // Each write was a frame's work: waiting on the lock would take the busy timeout, 3 s.
  EXPECT_LT(longest, 0.050);
  EXPECT_FALSE(store->SavesChanges());
  int delayed = 0;
  // The comparison adds 1 for a matching line and 0 for any other.
  for (const LogLine& line : log_.Lines()) delayed += line.text.find("saving is delayed") != std::string::npos;
  EXPECT_EQ(delayed, 1) << "said once";
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  lock.Release();
  // Polls up to 200 times 50 ms, 10 s in all. No Set is made meanwhile, so the held values have to
  // be saved without a further write to trigger it.
  for (int i = 0; i < 200 && !store->SavesChanges(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(store->SavesChanges()) << "saved within 10 s of the lock going";
  // Read back by another connection while the game still runs: the values are on disk.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*), sum(value) FROM prefs WHERE key LIKE 'level%'", -1, &count,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 10);
  // 0 + 10 + ... + 90 = 450, so each of the ten rows has its right value. "before" does not match
  // the pattern and is not counted.
  EXPECT_EQ(sqlite3_column_int(count, 1), 450);
  sqlite3_finalize(count);
  sqlite3_close(other);

  // Free again: a write is durable when it returns, as before.
  store->SetInt("after", 2);
  EXPECT_TRUE(store->SavesChanges());
  EXPECT_TRUE(log_.Contains("is free again", LogLevel::Info));
  store.reset();
  std::unique_ptr<PrefStore> reopened = SqlitePrefStore::Open(path_);
  EXPECT_EQ(reopened->GetInt("level9"), 90);
  EXPECT_EQ(reopened->GetInt("after"), 2);
}

// The values exist only in a leftover log, and there is no room to rebuild its index file. Open
// must still read them, report that it cannot save and leave the files usable for a later run.
TEST_F(SqlitePrefStoreTest, AFullDiskStillReadsTheValuesOfAStoreWhoseLogWasNotCheckpointed) {
  // A run that ended without closing leaves its writes in the log.
  pid_t child = fork();
  if (child == 0) {
    Log::SetEcho(false);
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
    store->SetInt("level", 7);
    store->SetString("name", "Ada");
    // The status tells the parent whether the writes were saved. _exit skips the store's
    // destructor, so the log is not folded into the file.
    _exit(store->SavesChanges() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Confirms the starting point: with an empty log the values would already be in the main file,
  // and the test would check an ordinary read.
  ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
  // Without the index file the next Open has to create a new one, which is the growth that the
  // limit refuses.
  fs::remove(path_ + "-shm");

  // A file size limit of 0 refuses every growth, the log's index file's too, as a full disk does.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit full = saved;
  full.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path_);
  // The results go into locals and the store is closed while the limit still holds. The checks
  // come after it is lifted, since until then the process cannot add to any regular file, a
  // redirected test report included.
  const int32_t level = store->GetInt("level");
  const std::string name = store->GetString("name");
  const bool saves = store->SavesChanges();
  store.reset();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(level, 7);
  EXPECT_EQ(name, "Ada");
  EXPECT_FALSE(saves);
  EXPECT_TRUE(log_.Contains("the game reads its 2 values but does not save progress this run", LogLevel::Error));
  EXPECT_TRUE(AsideFiles().empty());
  log_.Clear();
  std::unique_ptr<PrefStore> later = SqlitePrefStore::Open(path_);
  // With room again, the same files give the value back, so the session under the limit did not
  // harm the log.
  EXPECT_EQ(later->GetInt("level"), 7);
  EXPECT_TRUE(later->SavesChanges());
}

// Opening a pipe for reading blocks until a writer appears, and /dev/zero never ends. Open must
// refuse such paths by their kind, keep values in memory and leave the path alone.
TEST_F(SqlitePrefStoreTest, AnythingButARegularFileAtThePathIsLeftAloneAndNothingHangs) {
  const std::string fifo = (dir_ / "fifo.db").string(), zero = (dir_ / "zero.db").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zero);
  for (const auto& [path, reason] : {std::pair{fifo, "named pipe"}, std::pair{zero, "character device"},
                                     std::pair{dir_.string(), "directory"}}) {
    SCOPED_TRACE(path);
    log_.Clear();
    // Shared with the thread, which is detached and may still be using the promise after this
    // scope has let go of it.
    auto opened = std::make_shared<std::promise<std::unique_ptr<PrefStore>>>();
    std::future<std::unique_ptr<PrefStore>> result = opened->get_future();
    // Runs in its own thread so that a blocked Open can be timed out and reported. The path is
    // copied, as the thread must not depend on the loop's variable.
    std::thread([opened, p = path] { opened->set_value(SqlitePrefStore::Open(p)); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a reader stuck on the pipe go
      // The thread has to be finished before the test moves on, because the fixture's folder and
      // log must outlive its work.
      result.wait();
      ADD_FAILURE() << "opening the store did not return within 10 s";
      continue;
    }
    std::unique_ptr<PrefStore> store = result.get();
    EXPECT_FALSE(IsFileStore(store));
    EXPECT_FALSE(store->SavesChanges());
    EXPECT_TRUE(log_.Contains(reason, LogLevel::Error));
    EXPECT_TRUE(log_.Contains("progress is not saved this run", LogLevel::Error));
    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  // Reads the link itself, where status would follow it: the link must still be there and not have
  // been replaced by a store file.
  EXPECT_EQ(fs::read_symlink(zero), "/dev/zero");
}

TEST(DefaultPrefsPath, WithNoHomeAtAllProgressIsKeptInMemoryAndSaidSo) {
  // Only root may switch to a user id that has no account, so the test is skipped for anyone else.
  if (getuid() != 0) GTEST_SKIP() << "needs root, to become an account with no entry";
  // A child becomes a user the account database does not know, with no HOME.
  pid_t child = fork();
  if (child == 0) {
    Log::SetEcho(false);
    unsetenv("FORMSHIFT_PREFS");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // Changes the group while still root, then the user. The rest of the child runs without
    // privileges.
    if (setgid(54321) != 0 || setuid(54321) != 0) _exit(10);
    if (!DefaultPrefsPath().empty()) _exit(11);
    // A relative HOME must count as none, or the store would land under whatever folder the game
    // was started from.
    setenv("HOME", "relative/home", 1);
    if (!DefaultPrefsPath().empty()) _exit(12);
    LogCapture log;
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(DefaultPrefsPath());
    store->SetInt("level", 2);
    if (store->GetInt("level") != 2 || store->SavesChanges()) _exit(13);
    if (!log.Contains("progress is not saved this run", LogLevel::Error) || log.Count(LogLevel::Error) != 1) _exit(14);
    // A .local folder in the working directory would mean that a path had been built without a
    // home in front of it.
    _exit(fs::exists(".local") ? 15 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid, 11/12: a path came back, 13: the store, 14: the log, 15: a file";
}

// Checks the order of choice: the explicit variable first, then the data folder, then the one
// under HOME. A relative data folder is passed over, and a trailing slash does not double the
// separator.
TEST(DefaultPrefsPath, FollowsTheEnvironment) {
  struct Case {
    const char* prefs;  // nullptr: unset
    const char* dataHome;
    const char* expected;
  };
  // The last row has to stay last: it leaves both variables unset, and the check without HOME
  // after the loop depends on that.
  const std::vector<Case> cases = {
      {"/saves/custom.db", "/xdg", "/saves/custom.db"},
      {"", "/xdg", "/xdg/formshift/prefs.db"},
      {nullptr, "/xdg/", "/xdg/formshift/prefs.db"},
      {nullptr, "relative/xdg", "/home/ada/.local/share/formshift/prefs.db"},
      {nullptr, "", "/home/ada/.local/share/formshift/prefs.db"},
      {nullptr, nullptr, "/home/ada/.local/share/formshift/prefs.db"},
  };
  setenv("HOME", "/home/ada", 1);
  // A null value removes the variable, because setenv cannot express "unset".
  auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    put("FORMSHIFT_PREFS", c.prefs);
    put("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(DefaultPrefsPath(), c.expected)
        << (c.prefs ? c.prefs : "(unset)") << " / " << (c.dataHome ? c.dataHome : "(unset)");
  }

  // With no HOME the account's home folder is used, never a path relative to where the game runs.
  unsetenv("HOME");
  // Neither variable nor HOME is set now, so the folder has to come from the account's entry. Its
  // exact value depends on who runs the test, so only the leading slash and the ending are
  // checked.
  std::string fallback = DefaultPrefsPath();
  EXPECT_EQ(fallback.front(), '/') << fallback;
  EXPECT_TRUE(fallback.ends_with("/.local/share/formshift/prefs.db")) << fallback;
}

}  // namespace
}  // namespace engine
