/*
 * Hands out object memory from one pool per size class and passes sizes above 1024 bytes to the
 * general heap. The size alone picks the pool, on allocation and again on release, so a caller
 * must give the same size both times. Each pool prefers its free list, then cuts the next slot
 * from its current slab, and adds a slab when the remainder is too small.
 */
#include "platform/core/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FORMSHIFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORMSHIFT_ASAN 1
#endif
#endif
#ifdef FORMSHIFT_ASAN
#include <sanitizer/asan_interface.h>
#define FORMSHIFT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FORMSHIFT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FORMSHIFT_POISON(p, n) ((void)(p), (void)(n))
#define FORMSHIFT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kLine = 64;
constexpr std::size_t kPacked = 128;
constexpr std::size_t kLargest = 1024;  // bigger objects are rare: the general heap takes them
constexpr std::size_t kSlabBytes = 64 * 1024;

SlabPool& ClassOf(std::size_t size) {
  // Never destroyed: objects kept by statics are deleted after every other static is gone.
  static SlabPool* const* classes = [] {
    auto** made = new SlabPool*[kLargest / kGranule];
    for (std::size_t i = 0; i < kLargest / kGranule; ++i) made[i] = new SlabPool((i + 1) * kGranule);
    return made;
  }();
  // With a 16-byte granule, sizes 1 to 16 give index 0 and 17 gives index 1. A size of 0 would
  // wrap around, so callers raise it to 1 first.
  return *classes[(size - 1) / kGranule];
}

}  // namespace

// With the same granule, 100 bytes become a 112-byte slot, while 130 become 192, three whole
// lines.
SlabPool::SlabPool(std::size_t size)
    : slot_(size <= kPacked ? (size + kGranule - 1) / kGranule * kGranule : (size + kLine - 1) / kLine * kLine) {}

void* SlabPool::Allocate() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (free_) {
    void* p = free_;
    // The link to the next free slot lies inside this one, so it must be unpoisoned before it is
    // read.
    FORMSHIFT_UNPOISON(p, slot_);
    free_ = *static_cast<void**>(p);
    return p;
  }
  // Compared as a distance: the first call has no slab, and null plus an offset is undefined.
  if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < slot_) {
    // The spare line makes up for the bytes skipped to align the first slot.
    const std::size_t bytes = std::max(kSlabBytes, slot_) + kLine;
    slabs_.push_back(std::make_unique<std::byte[]>(bytes));
    std::byte* start = slabs_.back().get();
    next_ = start + (kLine - reinterpret_cast<std::uintptr_t>(start) % kLine) % kLine;
    end_ = start + bytes;
    FORMSHIFT_POISON(start, bytes);
  }
  void* p = next_;
  next_ += slot_;
  FORMSHIFT_UNPOISON(p, slot_);
  return p;
}

void SlabPool::Free(void* p) noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  *static_cast<void**>(p) = free_;
  free_ = p;
  // Poisoning comes last because the link is written into the slot itself.
  FORMSHIFT_POISON(p, slot_);
}

void* AllocateObjectMemory(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  return ClassOf(size).Allocate();
}

void FreeObjectMemory(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(memory);
    return;
  }
  ClassOf(size).Free(memory);
}

}  // namespace engine
