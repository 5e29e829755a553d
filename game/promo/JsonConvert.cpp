/*
 * Rotates the promotion button through CallForData's icons and keeps the matching store link ready
 * for a click. Each LoadOthers waits, shows one icon and starts its successor, so a single chain
 * runs per Start.
 */
#include "game/promo/JsonConvert.h"

#include "game/promo/CallForData.h"
#include "game/promo/CatalogueSettings.h"

namespace game {

void JsonConvert::Describe(engine::TypeBuilder<JsonConvert>& t) {
  t.Field("count", &JsonConvert::count)
      .Field("CurrenLink", &JsonConvert::CurrenLink)
      .Operation("CrossPromotionClick", &JsonConvert::CrossPromotionClick)
      .Operation("NAVIG", &JsonConvert::NAVIG);
}

void JsonConvert::Start() { StartRoutine(LoadOthers()); }

Routine JsonConvert::LoadOthers() {
  using parseJSON = CallForData::parseJSON;
  co_await engine::Wait(2);
  // No lists, an empty one, or an icon not yet in: the rotation ends for this behaviour's life.
  if (!parseJSON::icon || count >= static_cast<int>(parseJSON::icon->size())) co_return;
  // Icons may still be downloading: with five addresses but two sprites, the step at count 2 stops
  // the chain.
  if (!parseJSON::IconImages || count >= static_cast<int>(parseJSON::IconImages->size())) co_return;
  PromotionButtonImage(*this).runtimeSprite = (*parseJSON::IconImages)[count];
  CurrenLink = (*parseJSON::link)[count];
  // Wraps after the last icon: three icons give counts 0, 1, 2, 0.
  if (count == static_cast<int>(parseJSON::icon->size()) - 1) {
    count = 0;
  } else {
    count += 1;
  }
  StartRoutine(LoadOthers());
}

void JsonConvert::CrossPromotionClick() {
  if (CurrenLink.empty()) return;  // before the first step
  GetWorld().GetServices().GetLinkOpener().OpenLink(CurrenLink);
}

void JsonConvert::NAVIG(std::string name) { GetWorld().LoadScene(std::move(name)); }

}  // namespace game
