/*
 * Keeps one string, built on first use, behind a setter and a getter.
 */
#include "game/missions/StorePage.h"

namespace game {

namespace {
std::string& Url() {
  static std::string url;
  return url;
}
}  // namespace

void SetStorePageUrl(std::string url) { Url() = std::move(url); }
const std::string& StorePageUrl() { return Url(); }

}  // namespace game
