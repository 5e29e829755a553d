#pragma once
// Opening a damaged preference store. The input is the store file; when it holds the line
// "\n--wal--\n", the bytes after it are the file's write-ahead log. Each input is opened, every
// value read, one written, and the store closed; a store the game could write must then reopen
// healthy with that write in it.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fuzzing {

inline constexpr std::string_view kStoreWalMark = "\n--wal--\n";

/// A folder of this process's own for the store files, emptied before each input and removed
/// when the process ends.
inline const std::filesystem::path& StoreFuzzFolder() {
  struct Folder {
    Folder() {
      std::error_code ec;
      std::string pattern = (std::filesystem::temp_directory_path(ec) / "formshift-store-fuzz-XXXXXX").string();
      path = mkdtemp(pattern.data()) ? pattern : "formshift-store-fuzz";
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteStoreFuzzFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int FuzzStoreOpen(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  const std::filesystem::path& folder = StoreFuzzFolder();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::string path = (folder / "prefs.db").string();

  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t mark = input.find(kStoreWalMark);
  WriteStoreFuzzFile(path, input.substr(0, mark));
  if (mark != std::string_view::npos) WriteStoreFuzzFile(path + "-wal", input.substr(mark + kStoreWalMark.size()));

  bool saved = false;
  {
    std::unique_ptr<engine::PrefStore> store = engine::SqlitePrefStore::Open(path);
    size_t bytes = 0;
    for (const auto& [key, value] : store->Entries()) {
      if (std::holds_alternative<std::string>(value)) bytes += store->GetString(key).size();
      if (std::holds_alternative<int32_t>(value)) bytes += static_cast<size_t>(store->GetInt(key) & 1);
      if (std::holds_alternative<float>(value)) bytes += store->GetFloat(key) > 0.0f ? 1 : 0;
      bytes += key.size();
    }
    store->SetInt("fuzz.written", static_cast<int32_t>(bytes));
    saved = dynamic_cast<engine::SqlitePrefStore*>(store.get()) != nullptr && store->SavesChanges();
  }
  if (saved) {
    // Whatever the file was, the store left behind is one the game can use at once.
    int errors = engine::Log::ErrorCount();
    std::unique_ptr<engine::PrefStore> reopened = engine::SqlitePrefStore::Open(path);
    if (dynamic_cast<engine::SqlitePrefStore*>(reopened.get()) == nullptr || !reopened->HasKey("fuzz.written") ||
        engine::Log::ErrorCount() != errors) {
      __builtin_trap();
    }
  }
  return 0;
}

}  // namespace fuzzing
