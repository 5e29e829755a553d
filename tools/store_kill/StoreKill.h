#pragma once
// Saves under kill -9: a child process writes to the preference store and reports each write that
// returned through a pipe; the parent kills it with SIGKILL at a random moment, reopens the store
// and checks that every reported write is there, that the store opens and that SQLite finds the
// file intact. Half the kills fall while saving into a healthy store, half while a damaged store
// is being recovered (and the writes that follow it). Header-only, so that the ordinary tests run
// a short version of the very same code.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace storekill {

namespace fs = std::filesystem;
using engine::PrefStore;
using engine::PrefValue;
using engine::SqlitePrefStore;

struct Options {
  int kills = 1000;
  uint64_t seed = 1;
  fs::path dir;                 // scratch folder, made and removed by Run; empty: a new one under TMPDIR
  std::ostream* out = nullptr;  // a line for each fault, and progress
};

struct Summary {
  int kills = 0;
  int whileSaving = 0;
  int whileRecovering = 0;
  int survived = 0;   // kills after which every check held
  long reported = 0;  // writes the children reported as returned
  long lost = 0;      // of those, missing or changed after the kill
  int notOpened = 0;
  int notIntact = 0;
  std::vector<std::string> faults;
};

namespace detail {

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Noise(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

/// SQLite's own verdict on the file as a plain program sees it: "ok" or its first finding.
inline std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    verdict = sqlite3_errmsg(db);
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK) {
      int rc = sqlite3_step(query);
      const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(query, 0) : nullptr;
      verdict = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db);
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return verdict;
}

/// The value a child writes at its `n`th step: the length varies, so pages split and fill.
inline std::string ValueAt(int32_t n) {
  return std::to_string(n) + ":" + std::string(static_cast<size_t>(n % 97) * 3, 'v');
}
inline std::string KeyAt(int round, int32_t n) {
  // Appended, not "r" + ...: g++ 12 at -O3 takes that form for an overlapping copy (-Wrestrict).
  std::string key = "r";
  key += std::to_string(round);
  key += '-';
  key += std::to_string(n);
  return key;
}

/// The child: opens the store (recovering it if damaged), then writes until it is killed; after
/// each write that returned saved, reports its step number on `fd`.
[[noreturn]] inline void Child(const std::string& path, int round, int fd) {
  engine::Log::SetEcho(false);
  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
  if (dynamic_cast<SqlitePrefStore*>(store.get()) == nullptr) _exit(3);
  for (int32_t n = 0;; ++n) {
    store->SetString(KeyAt(round, n), ValueAt(n));
    store->SetInt("counter", round * 1000000 + n);
    if (!store->SavesChanges()) _exit(4);
    if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
  }
}

/// Forks a child on `path`, kills it after `delay`, and returns the steps it reported.
inline std::vector<int32_t> KillChild(const std::string& path, int round, std::chrono::microseconds delay,
                                      std::string* fault) {
  int fds[2];
  if (::pipe(fds) != 0) {
    *fault = "no pipe";
    return {};
  }
  pid_t child = fork();
  if (child == 0) {
    ::close(fds[0]);
    Child(path, round, fds[1]);
  }
  ::close(fds[1]);
  std::vector<int32_t> reported;
  if (child < 0) {
    ::close(fds[0]);
    *fault = "cannot fork";
    return reported;
  }
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSIGNALED(status)) *fault = "the child stopped by itself with status " + std::to_string(WEXITSTATUS(status));
  int32_t n = 0;
  while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) reported.push_back(n);
  ::close(fds[0]);
  return reported;
}

/// Every file in `dir` whose name holds `part`.
inline std::vector<std::string> NamesWith(const fs::path& dir, std::string_view part) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.find(part) != std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace detail

/// Runs `options.kills` kills and checks after each; never throws.
inline Summary Run(const Options& options) {
  using namespace detail;
  using Clock = std::chrono::steady_clock;
  Summary summary;
  auto fault = [&](const std::string& text) {
    summary.faults.push_back(text);
    if (options.out) *options.out << "store_kill: " << text << "\n";
  };

  std::error_code ec;
  fs::path dir = options.dir;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "formshift-store-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      fault("cannot make a scratch folder");
      return summary;
    }
    dir = pattern;
  }
  fs::create_directories(dir, ec);
  engine::LogCapture log;
  engine::Log::SetEcho(false);
  std::mt19937_64 random(options.seed);

  // The damaged store every recovery starts from: a page in the middle overwritten, and a stale
  // log beside it that must go aside with it.
  const fs::path model = dir / "model.db";
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(model.string());
    for (int32_t n = 0; n < 1000; ++n) store->SetString(KeyAt(0, n), ValueAt(n));
  }
  std::string damaged = ReadBytes(model);
  damaged.replace(damaged.size() / 4096 / 2 * 4096, 4096, Noise(4096, 9));
  const std::string staleLog = Noise(5000, 4);
  const fs::path recovering = dir / "recovering";
  const std::string recoveringPath = (recovering / "prefs.db").string();
  auto layDamaged = [&] {
    fs::remove_all(recovering, ec);
    fs::create_directory(recovering, ec);
    WriteBytes(recoveringPath, damaged);
    WriteBytes(recoveringPath + "-wal", staleLog);
  };

  // What an uncut recovery keeps, and how long one takes with a few writes after it: kills fall
  // anywhere in that time.
  layDamaged();
  Clock::time_point start = Clock::now();
  std::map<std::string, PrefValue, std::less<>> salvaged;
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(recoveringPath);
    salvaged = store->Entries();
    for (int32_t n = 0; n < 20; ++n) store->SetString(KeyAt(1, n), ValueAt(n));
  }
  const auto recoverySpan = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const fs::path saving = dir / "saving";
  const std::string savingPath = (saving / "prefs.db").string();
  fs::create_directory(saving, ec);
  start = Clock::now();
  {
    std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(savingPath);
    for (int32_t n = 0; n < 100; ++n) store->SetInt("calibrate", n);
  }
  const auto savingSpan = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  fs::remove_all(saving, ec);
  if (salvaged.empty() || log.Count(engine::LogLevel::Error) != 1) {
    fault("the damaged model store did not recover as it should before any kill");
    return summary;
  }

  int32_t counter = -1;  // the last counter value found in the saving store
  for (int round = 1; round <= options.kills; ++round) {
    const bool recovery = round % 2 == 0;
    const std::string& path = recovery ? recoveringPath : savingPath;
    if (recovery) {
      layDamaged();
    } else if (round % 50 == 1) {
      // A fresh saving store now and then keeps it small and also kills during its creation.
      fs::remove_all(saving, ec);
      counter = -1;
    }
    const auto span = recovery ? recoverySpan : savingSpan;
    std::uniform_int_distribution<long> pick(0, span.count() * 13 / 10);
    std::string childFault;
    std::vector<int32_t> reported = KillChild(path, round, std::chrono::microseconds(pick(random)), &childFault);
    ++summary.kills;
    ++(recovery ? summary.whileRecovering : summary.whileSaving);
    summary.reported += static_cast<long>(reported.size());

    std::string where = "kill " + std::to_string(round) + (recovery ? " (recovering)" : " (saving)") + ": ";
    bool good = childFault.empty();
    if (!good) fault(where + childFault);

    log.Clear();
    {
      std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(path);
      if (dynamic_cast<SqlitePrefStore*>(store.get()) == nullptr) {
        fault(where + "the store does not open as a file store");
        ++summary.notOpened;
        good = false;
        continue;
      }
      if (!recovery && log.Count(engine::LogLevel::Error) != 0) {
        fault(where + "reopening a healthy store logged an error: " + log.Lines().back().text);
        good = false;
      }
      long lost = 0;
      for (int32_t n : reported) {
        const PrefValue* value = store->Find(KeyAt(round, n));
        if (!value || *value != PrefValue(ValueAt(n))) ++lost;
      }
      if (!reported.empty()) {
        int32_t last = round * 1000000 + reported.back();
        int32_t found = store->GetInt("counter", -1);
        if (found < last) ++lost;
        if (found > last + 1) {
          fault(where + "the counter holds a write that was never made");
          good = false;
        }
      }
      // The saving store goes on from round to round: its counter never goes back.
      int32_t now = store->GetInt("counter", -1);
      if (!recovery && now < counter) {
        fault(where + "the counter went back from " + std::to_string(counter) + " to " + std::to_string(now));
        good = false;
      }
      if (!recovery) counter = now;
      if (recovery) {
        long missing = 0;
        for (const auto& [key, value] : salvaged) {
          const PrefValue* found = store->Find(key);
          if (!found || *found != value) ++missing;
        }
        if (missing != 0) {
          fault(where + std::to_string(missing) + " of the " + std::to_string(salvaged.size()) +
                " salvaged values are missing");
          good = false;
        }
        std::vector<std::string> aside = NamesWith(recovering, ".damaged-");
        std::erase_if(aside, [](const std::string& name) { return name.ends_with("-wal") || name.ends_with("-shm"); });
        if (aside.size() != 1 || ReadBytes(recovering / aside[0]) != damaged) {
          fault(where + "the damaged file is not kept aside once, as it was");
          good = false;
        }
      }
      if (lost != 0) {
        fault(where + std::to_string(lost) + " of " + std::to_string(reported.size()) + " returned writes lost");
        summary.lost += lost;
        good = false;
      }
    }
    // After our close, as another program would find it.
    if (std::string verdict = IntegrityCheck(path); verdict != "ok") {
      fault(where + "the store fails its integrity check: " + verdict);
      ++summary.notIntact;
      good = false;
    }
    if (good) ++summary.survived;
    if (options.out && round % 100 == 0) *options.out << "store_kill: " << round << " kills\n" << std::flush;
  }
  if (options.dir.empty()) fs::remove_all(dir, ec);
  return summary;
}

}  // namespace storekill
