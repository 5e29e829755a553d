#pragma once
// Handles to objects that can die mid-game. A Ref reads as empty once its target is destroyed;
// using an empty Ref through -> or * is a scene-data fault (contained by the engine), never UB.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/base/Errors.h"
#include "platform/core/ObjectPool.h"

namespace engine {

/// Shared by an object and every Ref to it. Counted without atomics: the game is single-threaded.
struct HandleBlock {
  class Object* target;
  uint32_t refs;
  static void* operator new(std::size_t size) { return AllocateObjectMemory(size); }
  static void operator delete(void* p, std::size_t size) noexcept { FreeObjectMemory(p, size); }
};

/// Base of everything a Ref can point at: scene objects and components.
class Object {
 public:
  Object() : handle_(new HandleBlock{this, 1}) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    handle_->target = nullptr;
    if (--handle_->refs == 0) delete handle_;
  }
  HandleBlock* Handle() const { return handle_; }

  // Objects and components come from slabs by size (ObjectPool.h); a virtual destructor hands
  // the deleting call the size of the most derived type.
  static void* operator new(std::size_t size) { return AllocateObjectMemory(size); }
  static void operator delete(void* p, std::size_t size) noexcept { FreeObjectMemory(p, size); }

 private:
  HandleBlock* handle_;
};

std::string DemangledName(const std::type_info& type);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : block_(target ? target->Handle() : nullptr) { Retain(); }
  Ref(const Ref& o) : block_(o.block_) { Retain(); }
  Ref(Ref&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}
  ~Ref() { Release(); }
  Ref& operator=(const Ref& o) {
    if (block_ != o.block_) {
      Release();
      block_ = o.block_;
      Retain();
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      Release();
      block_ = o.block_;
      o.block_ = nullptr;
    }
    return *this;
  }

  /// The target, or nullptr when none was set or it was destroyed.
  T* get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &Need(); }
  T& operator*() const { return Need(); }
  /// The target; a scene-data fault when empty.
  T& Need() const {
    T* t = get();
    if (!t) throw SceneDataError("empty reference to " + DemangledName(typeid(T)));
    return *t;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  void Retain() {
    if (block_) ++block_->refs;
  }
  void Release() {
    if (block_ && --block_->refs == 0) delete block_;
    block_ = nullptr;
  }

  HandleBlock* block_ = nullptr;
};

}  // namespace engine
