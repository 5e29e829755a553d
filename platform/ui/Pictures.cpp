/*
 * Keeps named pictures in one process-wide map, where each accepted Put overwrites the entry in
 * place and gives it a new version.
 */
#include "platform/ui/Pictures.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, Picture, std::less<>>& Bank() {
  static std::map<std::string, Picture, std::less<>> bank;
  return bank;
}
// One counter serves all names, so a picture removed and put again never repeats an old version.
// Starting at 1 leaves 0 to a Picture that was never put.
uint64_t nextVersion = 1;
}  // namespace

bool PictureBank::Put(const std::string& name, int width, int height, std::vector<unsigned char> rgba) {
  // The side limit also keeps the product in range: 16384 * 16384 * 4 is 2^30, which fits a 32-bit
  // size_t.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  Picture& p = Bank()[name];
  p.width = width;
  p.height = height;
  p.rgba = std::move(rgba);
  p.version = nextVersion++;
  return true;
}

const Picture* PictureBank::Find(std::string_view name) {
  auto it = Bank().find(name);
  return it == Bank().end() ? nullptr : &it->second;
}

void PictureBank::Remove(std::string_view name) {
  auto it = Bank().find(name);
  if (it != Bank().end()) Bank().erase(it);
}

}  // namespace engine
