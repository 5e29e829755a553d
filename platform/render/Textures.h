#pragma once
// GL textures by name: run-time pictures (PictureBank), then files of the content folder. A name
// that finds nothing is logged once and drawn as a checkered placeholder.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture for a sprite or texture name, 0 for an empty name. A bare name ("button") is
  /// looked for as sprites/NAME.png in the content folder.
  unsigned Get(std::string_view name);
  /// The magenta and grey checker drawn for what is missing.
  unsigned Placeholder();
  /// Whether `name` fell back to the placeholder.
  bool IsMissing(std::string_view name) const;

 private:
  struct Entry {
    unsigned texture = 0;
    uint64_t version = 0;  // of the bank's picture it was made from; 0 for a file
    bool missing = false;
  };
  unsigned Upload(int width, int height, const unsigned char* rgba, unsigned reuse);
  std::unordered_map<std::string, Entry> entries_;
  unsigned placeholder_ = 0;
};

}  // namespace engine
