#pragma once
// The promotion button on the menu's compact strip: every 2 seconds it shows the next other
// game's icon (from CallForData's lists), and a click opens the store page of the game shown.

#include <string>

#include "platform/core/Behaviour.h"

namespace game {

using engine::Routine;

class JsonConvert : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "JsonConvert";

  void Start() override;
  void CrossPromotionClick();
  /// Loads the scene of that name.
  void NAVIG(std::string name);

  static void Describe(engine::TypeBuilder<JsonConvert>& t);

  int count = 0;           // the catalogue position the next step shows
  std::string CurrenLink;  // the store link of the game shown; empty before the first step

 private:
  Routine LoadOthers();
};

}  // namespace game
