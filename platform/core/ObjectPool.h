#pragma once
// Memory for scene objects, components and their handle blocks, in slabs by size. A frame walks
// thousands of components and their objects in creation order; from the general heap each sits
// between strings, vectors and handle blocks made at the same time, so the walk reads mostly
// memory it does not use. From slabs, objects of one size made one after another lie side by
// side. Freed slots are reused, newest first. Thread-safe (jobs may build objects).
//
// Under AddressSanitizer a free slot is poisoned until it is handed out again, so a use after
// destruction is still reported.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Slots of one size, handed out from 64 KB slabs that start on a cache line. Slots past 128
/// bytes take whole lines, so such an object's first fields share one line; smaller ones pack.
class SlabPool {
 public:
  explicit SlabPool(std::size_t size);
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;
  void* Allocate();
  void Free(void* slot) noexcept;

 private:
  std::mutex mutex_;
  const std::size_t slot_;
  std::vector<std::unique_ptr<std::byte[]>> slabs_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  void* free_ = nullptr;  // a list through the free slots themselves
};

/// Memory for one object of `size` bytes, aligned as new would; never null (throws bad_alloc).
void* AllocateObjectMemory(std::size_t size);
/// Gives back what AllocateObjectMemory returned for the same `size`.
void FreeObjectMemory(void* memory, std::size_t size) noexcept;

}  // namespace engine
