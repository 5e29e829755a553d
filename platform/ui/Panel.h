#pragma once
// A panel that buttons open and close (a confirmation, a small dialog) without a behaviour of
// its own: a button binds "Panel.Open" or "Panel.Close" on the panel's object.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

class Panel : public Component {
 public:
  static constexpr const char* kTypeName = "Panel";

  /// Shows the panel's object (and so everything under it).
  void Open() { GetGameObject().SetActive(true); }
  /// Hides it.
  void Close() { GetGameObject().SetActive(false); }

  static void Describe(TypeBuilder<Panel>& t) { t.Operation("Open", &Panel::Open).Operation("Close", &Panel::Close); }
};

}  // namespace engine
