#pragma once
// Pictures made while the game runs (a decoded download, a generated icon), by name. An Image's
// sprite or a Shape's texture that names one draws these pixels; putting a new picture under the
// same name replaces what is drawn from the next frame on. Frame thread only: a job decodes, and
// its result is put here when it is handed back to the frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes, rows from the top
  uint64_t version = 0;             // grows with each Put, so a renderer knows to upload again
};

class PictureBank {
 public:
  /// False (and nothing stored) when the buffer does not hold width * height * 4 bytes.
  static bool Put(const std::string& name, int width, int height, std::vector<unsigned char> rgba);
  static const Picture* Find(std::string_view name);
  static void Remove(std::string_view name);
};

}  // namespace engine
