// The price of a durable preference write, next to the floor any durable write pays: one small
// write and an fsync of a plain file in the same folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// A folder on the same disk the tests use; FORMSHIFT_BENCH_DIR picks another (a slow disk, say).
class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("FORMSHIFT_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "formshift-bench-XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_PrefStoreDurableSetInt(benchmark::State& state) {
  BenchFolder folder;
  std::unique_ptr<engine::PrefStore> store = engine::SqlitePrefStore::Open((folder.Path() / "prefs.db").string());
  int32_t value = 0;
  for (auto _ : state) store->SetInt("coins", ++value);
  if (engine::Log::ErrorCount() > 0) state.SkipWithError("the store logged an error");
}
BENCHMARK(BM_PrefStoreDurableSetInt)->UseRealTime();

void BM_PlainFileWriteAndFsync(benchmark::State& state) {
  BenchFolder folder;
  int fd = ::open((folder.Path() / "plain.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  char bytes[16] = {};
  for (auto _ : state) {
    ++bytes[0];
    if (::pwrite(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes) || ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_PlainFileWriteAndFsync)->UseRealTime();

void BM_PrefStoreGetInt(benchmark::State& state) {
  BenchFolder folder;
  std::unique_ptr<engine::PrefStore> store = engine::SqlitePrefStore::Open((folder.Path() / "prefs.db").string());
  for (int i = 0; i < 100; ++i) store->SetInt("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key42"));
}
BENCHMARK(BM_PrefStoreGetInt);

}  // namespace
