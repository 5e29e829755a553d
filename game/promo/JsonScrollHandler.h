#pragma once
// The more-games panel: one picture button per other game, built from the catalogue lists of
// CallForData, each opening its game's store page.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Template;

class JsonScrollHandler : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "JsonScrollHandler";

  Ref<GameObject> ScrollViewContent;  // the scroll view's content: the buttons go under it
  Template Button_instantiate;        // one picture button: an Image and a Button
  Ref<GameObject> CP_Panel;

  void Start() override;
  /// The click of every picture button: opens the link at the position its name gives.
  void ClickOnScrollView();
  void Hide_CP();

  static void Describe(engine::TypeBuilder<JsonScrollHandler>& t);

 private:
  Routine LoadScrollView();
};

}  // namespace game
