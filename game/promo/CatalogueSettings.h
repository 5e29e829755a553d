#pragma once
// Where the promotion catalogues come from, set at start from the command line or the
// environment (app/Options.h). Unset by default: with no address the promotion panels stay
// hidden, as after a failed fetch.

#include <functional>
#include <string>

#include "platform/core/Job.h"
#include "platform/core/Math.h"
#include "platform/json/JsonReader.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace game {

struct CatalogueSettings {
  /// The catalogue server's base address ("http://127.0.0.1:8080"); empty: unset.
  static std::string catalogueUrl;
  /// The offline catalogue's host (HTTPS in production); empty: unset.
  static std::string offlineCatalogueUrl;

  /// The catalogue document's address (base + "/games/getjson"), or empty when the base is unset;
  /// the first time it is asked for unset, one log line says so.
  static std::string CatalogueDocument();
  /// The offline catalogue document's address (base + "/things/bJK7.json"), or empty, likewise.
  static std::string OfflineCatalogueDocument();
};

/// A failed request or an unusable document: the log line "ERROR: " + the error text.
void LogCatalogueError(const std::string& error);

/// The catalogue fetch every promotion behaviour starts with: GET the catalogue document through
/// the net job and give its text and address to `process`. With no address, or when the request
/// fails, `hide` puts the panels away; failures and a JsonError out of `process` are logged.
/// `*fetched` turns true once `process` has read the document. Runs as a routine of `owner`.
engine::Routine FetchCatalogue(engine::Behaviour& owner, std::function<void()> hide,
                               std::function<void(const std::string& text, const std::string& from)> process,
                               bool* fetched);

/// How the panels keep their pictures: shrunk to twice the size they draw them at most (the
/// picture buttons draw 256 x 128, the icons up to 96 x 96), so a large screen still shows them
/// sharp and a 4096 x 4096 download costs 1 MiB, not 64. `opaque`: with the alpha dropped, as a
/// texture in an opaque compressed format would keep it.
inline constexpr int kPromoPictureSide = 512;
inline constexpr int kPromoIconSide = 192;
inline engine::PictureUse PromoPicture(bool opaque) { return {kPromoPictureSide, opaque}; }
inline engine::PictureUse PromoIcon(bool opaque) { return {kPromoIconSide, opaque}; }

/// A downloaded picture as a sprite over the whole of it. A failed download (or one past the
/// pictures' memory budget) is logged and gives the placeholder, so the sprite lists stay
/// aligned with the address lists.
engine::SpriteRef SpriteFromDownload(engine::JobResult<engine::DownloadedPicture>& download, engine::Vec2 pivot);

/// The image widget of the promotion button, the active object tagged "CPButton"; a scene-data
/// fault when there is none.
engine::Image& PromotionButtonImage(const engine::Behaviour& asking);

/// Whether a catalogue entry is the running game's own: its "packagename" equals the package id
/// exactly (ordinal, case-sensitive).
bool IsOwnEntry(const engine::JsonNode& entry, const std::string& packageName);

}  // namespace game
