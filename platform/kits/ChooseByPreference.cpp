/*
 * Activates the listed object whose index is saved under key and deactivates the others.
 */
#include "platform/kits/ChooseByPreference.h"

namespace engine {

void ChooseByPreference::OnCreated() {
  GameObject& chosen = *objects[Prefs().GetInt(key)];
  for (const Ref<GameObject>& o : objects) {
    if (o) o->SetActive(o.get() == &chosen);
  }
}

}  // namespace engine
