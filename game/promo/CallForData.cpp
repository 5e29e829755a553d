/*
 * Fetches the catalogue, sorts out the entries for other games and turns their picture links into
 * sprites. Start either reuses the run's earlier result or starts FetchData, which hands the
 * downloaded text to Processjson. From there two chains of routines run independently: the wide
 * pictures end by showing the scroller panel, the icons end by switching CPShort on. The chains
 * share the static lists, whose positions must stay in step.
 */
#include "game/promo/CallForData.h"

#include "game/promo/CatalogueSettings.h"
#include "game/promo/JsonScrollHandler.h"
#include "platform/core/StaticsReset.h"
#include "platform/net/WebRequest.h"

namespace game {

using engine::JsonNode;

bool CallForData::Fetched = false;
std::optional<List<std::string>> CallForData::parseJSON::icon;
std::optional<List<std::string>> CallForData::parseJSON::link;
std::optional<List<std::string>> CallForData::parseJSON::BackImageLink;
std::optional<List<SpriteRef>> CallForData::parseJSON::IconImages;
std::optional<List<SpriteRef>> CallForData::parseJSON::BackImages;

// Besides registering members, this hooks the lists into the per-world reset. They have to go
// together with Fetched: if it stayed true while the lists were gone, Start would show a panel
// with nothing behind it.
void CallForData::Describe(engine::TypeBuilder<CallForData>& t) {
  t.Field("CPShort", &CallForData::CPShort)
      .Field("CrossPromotionScroller", &CallForData::CrossPromotionScroller)
      .Field("JSONHandler", &CallForData::JSONHandler)
      .Field("CurrentAppPackageName", &CallForData::CurrentAppPackageName)
      .Operation("hidePanel", &CallForData::hidePanel)
      .Static("Fetched", &CallForData::Fetched);
  // The lists the fetch fills live for the run, as Fetched does.
  engine::ResetWithEachWorld([] {
    parseJSON::icon.reset();
    parseJSON::link.reset();
    parseJSON::BackImageLink.reset();
    parseJSON::IconImages.reset();
    parseJSON::BackImages.reset();
  });
}

// After an earlier fetch in this run nothing is downloaded, and both promotion objects come on at
// once.
void CallForData::Start() {
  if (Fetched) {
    CPShort->SetActive(true);
    ShowPanel();
    return;
  }
  StartRoutine(FetchData());
}

void CallForData::hidePanel() { CrossPromotionScroller->SetActive(false); }

// The handler component is disabled in the scene; on a first fetch it is enabled here only after
// the loop over the wide pictures has ended.
void CallForData::ShowPanel() {
  CrossPromotionScroller->SetActive(true);
  JSONHandler->GetComponent<JsonScrollHandler>()->SetEnabled(true);
}

Routine CallForData::FetchData() {
  return FetchCatalogue(
      *this,
      [this] {
        CPShort->SetActive(false);
        CrossPromotionScroller->SetActive(false);
      },
      [this](const std::string& text, const std::string& from) { Processjson(text, from); }, &Fetched);
}

// Parsing comes before the lists are touched, so a text that Parse rejects by throwing leaves them
// as they were.
void CallForData::Processjson(const std::string& text, const std::string& from) {
  jsonvale = engine::JsonDocument::Parse(text, from);
  const JsonNode root = jsonvale.Root();
  root["title"];
  // Each emplace puts a new empty list in place, so a second document replaces the first instead
  // of adding to it.
  parseJSON::icon.emplace();
  parseJSON::link.emplace();
  parseJSON::BackImageLink.emplace();
  parseJSON::IconImages.emplace();
  parseJSON::BackImages.emplace();

  const JsonNode games = root["games"];
  for (long long i = 0; i < games.Count(); ++i) {
    const JsonNode entry = games[i];
    // Own entries add nothing, so list positions count other games only. For the entries A, own, B
    // the icon list is A, B, and B sits at 1 although its index in the document is 2. The loop for
    // BackImageLink applies the same test, which keeps the positions equal.
    if (IsOwnEntry(entry, CurrentAppPackageName)) {
      entry["BannerAd"].ToInt32();
      entry["Interstitial"].ToInt32();
      entry["Slider"].ToInt32();
    } else {
      parseJSON::icon->push_back(entry["icon"].ToString());
      parseJSON::link->push_back(entry["linkofgame"].ToString());
    }
  }

  BackImagesDone = true;
  StartRoutine(CallConvertToSprite());
  for (long long i = 0; i < games.Count(); ++i) {
    if (!IsOwnEntry(games[i], CurrentAppPackageName)) parseJSON::BackImageLink->push_back(games[i]["image"].ToString());
  }

  IconImagesDone = true;
  StartRoutine(CallIconConvertToSprite());
  for (long long i = 0; i < games.Count(); ++i) {
    if (IsOwnEntry(games[i], CurrentAppPackageName)) continue;
    games[i]["fullimage"];
    games[i]["GameName"];
  }
}

// --- The two picture pipelines, side by side ----------------------------------------------------

Routine CallForData::CallConvertToSprite() {
  // A named local lives in the coroutine's frame, so the condition exists for the whole wait.
  auto done = [this] { return BackImagesDone; };
  co_await engine::Until(done);
  StartRoutine(ConvertToSpriteBackImage());
}

// Downloads one picture at a time, in list order. A failed download still adds a placeholder
// sprite, so BackImages[i] keeps belonging to BackImageLink[i].
Routine CallForData::ConvertToSpriteBackImage() {
  for (std::size_t i = 0; i < parseJSON::BackImageLink->size(); ++i) {
    auto request = engine::GetPicture(*this, (*parseJSON::BackImageLink)[i], PromoPicture(true));
    auto www = co_await request;
    parseJSON::BackImages->push_back(SpriteFromDownload(www, {0.5f, 0.5f}));
  }
  ShowPanel();
}

Routine CallForData::CallIconConvertToSprite() {
  auto done = [this] { return IconImagesDone; };
  co_await engine::Until(done);
  StartRoutine(ConvertToSprite());
}

Routine CallForData::ConvertToSprite() {
  // Counts link but reads icon; Processjson appends to both in the same branch, so the index is
  // valid for either.
  for (std::size_t i = 0; i < parseJSON::link->size(); ++i) {
    auto request = engine::GetPicture(*this, (*parseJSON::icon)[i], PromoIcon(true));
    auto www = co_await request;
    parseJSON::IconImages->push_back(SpriteFromDownload(www, {0.5f, 0.5f}));
  }
  // Reached after the last icon, whether or not the wide pictures are finished.
  CPShort->SetActive(true);
}

}  // namespace game
