#pragma once
// Where a form's shots leave it: the fire points are marker objects under the form, found by
// their tags. Every form carries the same tags, so the look-up stays inside the form that fires:
// one over the scene would bind whichever form it met first.

#include <string_view>

#include "platform/core/GameObject.h"

namespace game {

/// The first object under `form` (depth first, in child order) with the tag, shown or not.
inline engine::GameObject* FindFirePoint(const engine::GameObject& form, std::string_view tag) {
  for (const auto& child : form.Children()) {
    if (child->CompareTag(tag)) return child.get();
    if (engine::GameObject* found = FindFirePoint(*child, tag)) return found;
  }
  return nullptr;
}

}  // namespace game
