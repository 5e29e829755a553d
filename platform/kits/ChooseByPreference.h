#pragma once
// Shows the one object of a list that a saved number picks (the robot in play among all the
// robots of a scene) and hides the rest, before anything starts.

#include <string>

#include "platform/core/Behaviour.h"

namespace engine {

class ChooseByPreference : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ChooseByPreference";
  std::string key;
  List<Ref<GameObject>> objects;

  void OnCreated() override;

  static void Describe(TypeBuilder<ChooseByPreference>& t) {
    t.Field("key", &ChooseByPreference::key).Field("objects", &ChooseByPreference::objects);
  }
};

}  // namespace engine
