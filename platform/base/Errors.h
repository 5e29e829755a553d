#pragma once
// Scene-data faults: thrown where the data is found wanting, caught at the callback boundary,
// logged once with the object's path and the behaviour's name. Never seen by the player.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class SceneDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A scene-set list. Indexing is checked: an index past the end is a scene-data fault, not UB.
template <class T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}
  explicit List(std::vector<T> items) : items_(std::move(items)) {}

  T& operator[](long long i) { return items_[Check(i)]; }
  const T& operator[](long long i) const { return items_[Check(i)]; }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  void resize(std::size_t n) { items_.resize(n); }
  void push_back(T item) { items_.push_back(std::move(item)); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

  /// The field name used in fault messages; set by the reflection when the list is a field.
  void SetName(const char* name) { name_ = name; }

 private:
  std::size_t Check(long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) {
      throw SceneDataError("index " + std::to_string(i) + " is outside " + (name_ ? name_ : "a list") + " (" +
                           std::to_string(items_.size()) + (items_.size() == 1 ? " entry)" : " entries)"));
    }
    return static_cast<std::size_t>(i);
  }

  std::vector<T> items_;
  const char* name_ = nullptr;
};

}  // namespace engine
