#include "platform/core/TransformChanges.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

TransformChanges::Reader TransformChanges::AddReader() {
  const uint64_t end = base_ + log_.size();
  // Every note so far is behind the new reader: flags may no longer stand for "unread by all".
  // Objects whose moves were not noted while nobody read are cleared too; once per new reader.
  world_.ForEachObject([](GameObject& o) { o.transform_->moveNoted_ = false; });
  readUpTo_ = end;
  ++readers_;
  for (Reader r = 0; r < cursors_.size(); ++r) {
    if (cursors_[r] == kNoReader) {
      cursors_[r] = end;
      return r;
    }
  }
  cursors_.push_back(end);
  return static_cast<Reader>(cursors_.size() - 1);
}

void TransformChanges::RemoveReader(Reader reader) {
  if (reader >= cursors_.size() || cursors_[reader] == kNoReader) return;
  cursors_[reader] = kNoReader;
  --readers_;
  Trim();
}

void TransformChanges::Note(GameObject& object) {
  object.transform_->moveNoted_ = true;
  if (readers_ == 0) return;  // nobody reads: the flag alone keeps later moves from calling in
  log_.emplace_back(&object);
}

void TransformChanges::Collect(Reader reader, std::vector<GameObject*>& out) {
  if (reader >= cursors_.size() || cursors_[reader] == kNoReader) return;
  const uint64_t end = base_ + log_.size();
  ++collection_;
  for (uint64_t n = cursors_[reader]; n < end; ++n) {
    if (GameObject* o = log_[n - base_].get()) List(*o, out);
  }
  cursors_[reader] = end;
  if (end > readUpTo_) {
    // These notes are read now: a later move of their objects needs a new note for this reader.
    for (uint64_t n = readUpTo_; n < end; ++n) {
      if (GameObject* o = log_[n - base_].get()) o->transform_->moveNoted_ = false;
    }
    readUpTo_ = end;
  }
  Trim();
}

void TransformChanges::List(GameObject& object, std::vector<GameObject*>& out) {
  // Listed already in this collection means its whole subtree is too.
  if (object.moveMark_ == collection_) return;
  object.moveMark_ = collection_;
  out.push_back(&object);
  for (const auto& child : object.Children()) List(*child, out);
}

void TransformChanges::Trim() {
  uint64_t oldest = base_ + log_.size();
  for (uint64_t c : cursors_) {
    if (c != kNoReader) oldest = std::min(oldest, c);
  }
  const uint64_t read = oldest - base_;
  // Drop what every reader has read, in batches so the erase stays O(notes) overall.
  if (read == log_.size() || (read >= 64 && read * 2 >= log_.size())) {
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(read));
    base_ = oldest;
  }
}

}  // namespace engine
