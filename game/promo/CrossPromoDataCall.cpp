/*
 * Loads the promotion catalogue into parallel static lists of addresses and sprites. Start creates
 * the lists before the fetch, and Processjson fills the picture and link addresses and keeps the
 * parsed document for the stages. StageA downloads the wide pictures, then collects the icon
 * addresses that StageB downloads. Each stage is started by the step before it, so the lists fill
 * in a fixed order.
 */
#include "game/promo/CrossPromoDataCall.h"

#include "game/promo/CatalogueSettings.h"
#include "game/promo/JsonScrollHandler.h"
#include "platform/core/StaticsReset.h"
#include "platform/net/WebRequest.h"

namespace game {

using engine::JsonNode;

bool CrossPromoDataCall::Fetched = false;
std::optional<List<std::string>> CrossPromoDataCall::parseJSON::link;
std::optional<List<std::string>> CrossPromoDataCall::parseJSON::BackImageLink;
std::optional<List<std::string>> CrossPromoDataCall::parseJSON::icon;
std::optional<List<SpriteRef>> CrossPromoDataCall::parseJSON::BackImages;
std::optional<List<SpriteRef>> CrossPromoDataCall::parseJSON::IconImages;

void CrossPromoDataCall::Describe(engine::TypeBuilder<CrossPromoDataCall>& t) {
  t.Field("CPShort", &CrossPromoDataCall::CPShort)
      .Field("JSONHandler", &CrossPromoDataCall::JSONHandler)
      .Field("CrossPromotionScroller", &CrossPromoDataCall::CrossPromotionScroller)
      .Field("CurrentAppPackageName", &CrossPromoDataCall::CurrentAppPackageName)
      .Static("Fetched", &CrossPromoDataCall::Fetched);
  // The lists the fetch fills live for the run, as Fetched does.
  engine::ResetWithEachWorld([] {
    // Reset leaves no list at all rather than an empty one, so Start must emplace them before
    // Processjson or a stage dereferences them.
    parseJSON::link.reset();
    parseJSON::BackImageLink.reset();
    parseJSON::icon.reset();
    parseJSON::BackImages.reset();
    parseJSON::IconImages.reset();
  });
}

void CrossPromoDataCall::Start() {
  parseJSON::link.emplace();
  parseJSON::BackImageLink.emplace();
  parseJSON::icon.emplace();
  parseJSON::BackImages.emplace();
  parseJSON::IconImages.emplace();
  // A document read earlier in the run means no new request: the objects are shown at once and no
  // stage runs.
  if (Fetched) {
    CPShort->SetActive(true);
    CrossPromotionScroller->SetActive(true);
    JSONHandler->GetComponent<JsonScrollHandler>()->SetEnabled(true);
    return;
  }
  StartRoutine(FetchData());
}

Routine CrossPromoDataCall::FetchData() {
  return FetchCatalogue(
      *this,
      [this] {
        CPShort->SetActive(false);
        CrossPromotionScroller->SetActive(false);
      },
      [this](const std::string& text, const std::string& from) { Processjson(text, from); }, &Fetched);
}

void CrossPromoDataCall::Processjson(const std::string& text, const std::string& from) {
  // Kept in a member because both stages read it again after their downloads. A JsonError from
  // this method goes to FetchCatalogue, which logs it.
  jsonvale = engine::JsonDocument::Parse(text, from);
  const JsonNode root = jsonvale.Root();
  root["title"];
  const JsonNode games = root["games"];
  for (long long i = 0; i < games.Count(); ++i) {
    const JsonNode entry = games[i];
    // Skipping the own entry shifts positions: when it is second of three, the third game lands at
    // index 1. The icon loop in StageA must filter the same way to stay aligned.
    if (IsOwnEntry(entry, CurrentAppPackageName)) continue;
    parseJSON::BackImageLink->push_back(entry["image"].ToString());
    parseJSON::link->push_back(entry["linkofgame"].ToString());
  }
  StartRoutine(StageA());
}

Routine CrossPromoDataCall::StageA() {
  for (std::size_t i = 0; i < parseJSON::BackImageLink->size(); ++i) {
    auto request = engine::GetPicture(*this, (*parseJSON::BackImageLink)[i], PromoPicture(false));
    auto www = co_await request;
    parseJSON::BackImages->push_back(SpriteFromDownload(www, {0, 0}));
  }
  CrossPromotionScroller->SetActive(true);
  JSONHandler->GetComponent<JsonScrollHandler>()->SetEnabled(true);
  const JsonNode games = jsonvale.Root()["games"];
  // An error here can come after Processjson has returned, beyond FetchCatalogue's handling, so
  // the routine catches it itself. StageB is then not started.
  try {
    for (long long i = 0; i < games.Count(); ++i) {
      if (!IsOwnEntry(games[i], CurrentAppPackageName)) parseJSON::icon->push_back(games[i]["icon"].ToString());
    }
  } catch (const engine::JsonError& e) {
    LogCatalogueError(std::string("unusable catalogue: ") + e.what());
    co_return;
  }
  StartRoutine(StageB());
}

Routine CrossPromoDataCall::StageB() {
  // The loop counts link but indexes icon: both hold one item per other game, since StageB starts
  // only after StageA has read every icon address.
  for (std::size_t i = 0; i < parseJSON::link->size(); ++i) {
    auto request = engine::GetPicture(*this, (*parseJSON::icon)[i], PromoIcon(false));
    auto www = co_await request;
    parseJSON::IconImages->push_back(SpriteFromDownload(www, {0, 0}));
  }
  CPShort->SetActive(true);
  const JsonNode games = jsonvale.Root()["games"];
  try {
    for (long long i = 0; i < games.Count(); ++i) {
      if (IsOwnEntry(games[i], CurrentAppPackageName)) continue;
      games[i]["fullimage"];
      games[i]["GameName"];
    }
  } catch (const engine::JsonError& e) {
    LogCatalogueError(std::string("unusable catalogue: ") + e.what());
  }
}

}  // namespace game
