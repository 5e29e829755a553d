#pragma once
// The inputs a fuzz target keeps: its seed corpus and the crashes it once found
// (tests/fuzz/corpus/NAME, tests/fuzz/regressions/NAME). Ordinary tests replay them all, so a
// crash once fixed stays fixed in every build.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzzing {

/// (file name, contents) of every kept input of `target`, in name order.
inline std::vector<std::pair<std::string, std::string>> KeptInputs(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* kind : {"corpus", "regressions"}) {
    std::filesystem::path dir = std::filesystem::path(FORMSHIFT_TESTS_DIR) / "fuzz" / kind / target;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      out.emplace_back(std::string(kind) + "/" + entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace fuzzing
