#pragma once
// Which objects' world transforms changed since a backend last looked. Physics and drawing look
// at different moments, so each is a reader with its own view. A change is noted once per object
// between two reads (a flag on the object), and a read costs what changed, not the scene:
//
//   TransformChanges::Reader r = world.Changes().AddReader();
//   ...
//   moved.clear();
//   world.Changes().Collect(r, moved);  // then copy their world transforms into the backend
//
// Listed: objects whose position, rotation or scale was set, or which were re-parented, and
// every object under them (their world transforms moved too), active or not. Not listed: objects entering the
// world (their components' added hooks tell a backend of them) and objects destroyed since.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class GameObject;
class World;

class TransformChanges {
 public:
  using Reader = uint32_t;

  explicit TransformChanges(World& world) : world_(world) {}

  /// A new view; its first Collect lists what changes from now on. Read it every frame or so,
  /// and remove it when done: the notes since its last read are kept for it.
  Reader AddReader();
  void RemoveReader(Reader reader);
  /// Appends to `out`, once each, every object whose world transform changed since this
  /// reader's last Collect; the pointers are good until the end of the frame's destruction phase.
  void Collect(Reader reader, std::vector<GameObject*>& out);
  bool HasReaders() const { return readers_ > 0; }

  /// Called by an object of this world on its first change since the last read.
  void Note(GameObject& object);

 private:
  static constexpr uint64_t kNoReader = UINT64_MAX;
  void List(GameObject& object, std::vector<GameObject*>& out);
  void Trim();

  World& world_;
  // Notes in order; note number n sits at log_[n - base_]. A destroyed object's note reads empty.
  std::vector<Ref<GameObject>> log_;
  uint64_t base_ = 0;
  std::vector<uint64_t> cursors_;  // per reader: the first note it has not read; kNoReader once removed
  std::size_t readers_ = 0;
  uint64_t readUpTo_ = 0;  // the furthest any reader has read: notes from here on are unread by all
  uint64_t collection_ = 0;
};

}  // namespace engine
