#pragma once
// The body of the objects that live for the whole run: the first copy created stays across scene
// loads, and every copy a later scene brings destroys itself when created.

#include "platform/core/Behaviour.h"

namespace game {

class KeepFirstCopy : public engine::Behaviour {
 public:
  /// Before any start: another object with this object's tag means this one is a late copy.
  void OnCreated() override;
  void Start() override;
};

}  // namespace game
