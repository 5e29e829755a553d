/*
 * Counts the pixel bytes of shared pictures without a lock: ChargePicture reserves them, and the
 * deleter of the pointer it returns gives them back.
 */
#include "platform/net/PictureBudget.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<std::size_t> g_budget{kDefaultPictureBudget};
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

}  // namespace

void SetPictureBudget(std::size_t bytes) { g_budget = bytes; }
std::size_t GetPictureBudget() { return g_budget; }
std::size_t GetPictureBytesInUse() { return g_inUse; }
std::size_t GetPictureBytesPeak() { return g_peak; }
void ResetPictureBytesPeak() { g_peak = g_inUse.load(); }

std::shared_ptr<const Picture> ChargePicture(Picture&& picture) {
  const std::size_t bytes = picture.rgba.size();
  std::size_t held = g_inUse.load();
  do {
    // Subtracting from the budget keeps held + bytes from wrapping: with 96 MiB allowed and 90
    // held, 7 more is refused (90 > 89) and 6 fits.
    if (bytes > g_budget.load() || held > g_budget.load() - bytes) return nullptr;
  } while (!g_inUse.compare_exchange_weak(held, held + bytes));
  for (std::size_t peak = g_peak.load(); held + bytes > peak && !g_peak.compare_exchange_weak(peak, held + bytes);) {
  }
  auto* owned = new Picture(std::move(picture));
  return std::shared_ptr<const Picture>(owned, [bytes](const Picture* p) {
    delete p;
    g_inUse -= bytes;
  });
}

}  // namespace engine
