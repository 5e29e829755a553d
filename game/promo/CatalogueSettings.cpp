/*
 * Holds the configured catalogue addresses and the steps that the promotion behaviours share.
 * FetchCatalogue is the common path: build the address, download the text, pass it to the caller's
 * process function, and raise the caller's flag only if all of that worked. SpriteFromDownload
 * then turns each finished picture download into a sprite, using a placeholder on failure, so
 * callers can append without checking.
 */
#include "game/promo/CatalogueSettings.h"

#include "platform/base/Log.h"
#include "platform/core/StaticsReset.h"
#include "platform/base/Text.h"
#include "platform/net/PictureDecode.h"
#include "platform/net/WebRequest.h"

namespace game {

using engine::Log;

std::string CatalogueSettings::catalogueUrl;
std::string CatalogueSettings::offlineCatalogueUrl;

namespace {

// Joins base and path with exactly one slash: a base ending in two slashes loses both, and path
// brings its own. An empty base gives an empty result, which callers must treat as not configured.
// The told flag belongs to the caller and limits the warning to one.
std::string Document(const std::string& base, const char* path, const char* setting, bool& told) {
  if (base.empty()) {
    if (!told) {
      Log::Warning(std::string("promotion panels stay hidden: no ") + setting + " is set");
      told = true;
    }
    return {};
  }
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + path;
}

/// A warning said once a run: each new World may say it again.
struct OnceARun {
  bool told = false;
  // The hook keeps this pointer, so the object has to outlive it. The function-local statics below
  // do; a temporary would not.
  OnceARun() {
    engine::ResetWithEachWorld([this] { told = false; });
  }
};

}  // namespace

std::string CatalogueSettings::CatalogueDocument() {
  static OnceARun once;
  return Document(catalogueUrl, "/games/getjson", "catalogue address (--catalogue-url or FORMSHIFT_CATALOGUE_URL)",
                  once.told);
}

std::string CatalogueSettings::OfflineCatalogueDocument() {
  // Separate from the flag in CatalogueDocument, so a warning about one setting does not silence
  // the other.
  static OnceARun once;
  return Document(offlineCatalogueUrl, "/things/bJK7.json",
                  "offline catalogue address (--offline-catalogue-url or FORMSHIFT_OFFLINE_CATALOGUE_URL)", once.told);
}

// What a server sent may be any bytes; the line shows them escaped.
void LogCatalogueError(const std::string& error) { Log::Error("ERROR: " + engine::Printable(error)); }

// clang 14 cannot lay out its function-type check before the parts of a free coroutine once
// coverage is instrumented (the fuzz build): "Cannot represent a difference across sections".
#if defined(__clang__)
#define FORMSHIFT_NO_FUNCTION_CHECK __attribute__((no_sanitize("function")))
#else
#define FORMSHIFT_NO_FUNCTION_CHECK
#endif

// The two functions are taken by value because the coroutine keeps using them after the call has
// returned. The owner and the flag are not copied, so both must stay alive until the routine ends.
FORMSHIFT_NO_FUNCTION_CHECK engine::Routine FetchCatalogue(
    engine::Behaviour& owner, std::function<void()> hide,
    std::function<void(const std::string& text, const std::string& from)> process, bool* fetched) {
  const std::string url = CatalogueSettings::CatalogueDocument();
  // No address means no request; the flag stays as it was, so a later Start tries again.
  if (url.empty()) {
    hide();
    co_return;
  }
  auto request = engine::GetText(owner, url);
  auto www = co_await request;
  if (!www) {
    LogCatalogueError(www.Error());
    hide();
    co_return;
  }
  // Only JsonError is handled here; other exceptions leave the routine. Either way the flag is not
  // raised. When process returns normally it is raised at once, without waiting for routines that
  // process started.
  try {
    process(*www, url);
  } catch (const engine::JsonError& e) {
    LogCatalogueError(std::string("unusable catalogue: ") + e.what());
    co_return;
  }
  *fetched = true;
}

// There are two levels of failure: the download itself can fail, or it can arrive with a picture
// that is not Ok. Both are logged, and both still yield a sprite.
engine::SpriteRef SpriteFromDownload(engine::JobResult<engine::DownloadedPicture>& download, engine::Vec2 pivot) {
  std::shared_ptr<const engine::Picture> picture;
  if (!download) {
    Log::Warning("promotion picture not downloaded (" + engine::Printable(download.Error()) +
                 "); a placeholder stands in");
    picture = engine::PlaceholderPicture();
  } else {
    if (!download->Ok()) {
      Log::Warning("promotion picture " + engine::Printable(download->error) + "; a placeholder stands in");
    }
    picture = download->picture;
  }
  return engine::Sprite::Create(std::move(picture), pivot);
}

// Looks the object up again on each call and returns a reference, so a missing button surfaces as
// SceneDataError instead of a null for the caller to test.
engine::Image& PromotionButtonImage(const engine::Behaviour& asking) {
  engine::GameObject* button = asking.FindWithTag("CPButton");
  if (!button) throw engine::SceneDataError("no active object tagged \"CPButton\"");
  return button->GetComponent<engine::Image>().Need();
}

// An exact, case-sensitive comparison: a package name that differs only in capitals counts as
// another game.
bool IsOwnEntry(const engine::JsonNode& entry, const std::string& packageName) {
  return entry["packagename"].ToString() == packageName;
}

}  // namespace game
