/*
 * Runs each GET as a job of the owner; for a picture the same job also decodes, shrinks and
 * charges it. GetText turns a failed request into an exception, while GetPicture returns a
 * placeholder with the reason beside it. Both copy the shared limits when called, so a later
 * SetHttpLimits does not reach jobs already started.
 */
#include "platform/net/WebRequest.h"

#include <stdexcept>

#include "platform/base/Text.h"
#include "platform/net/PictureBudget.h"
#include "platform/net/PictureDecode.h"

namespace engine {

namespace {
HttpLimits& Limits() {
  static HttpLimits limits;
  return limits;
}
}  // namespace

void SetHttpLimits(const HttpLimits& limits) { Limits() = limits; }
const HttpLimits& GetHttpLimits() { return Limits(); }

Job<std::string> GetText(Behaviour& owner, std::string url) {
  return owner.RunJob([url = std::move(url), limits = Limits()](const JobToken& token) {
    HttpResponse r = HttpGet(url, limits, &token);
    if (!r.Ok()) throw std::runtime_error(r.error);
    return std::move(r.body);
  });
}

Job<DownloadedPicture> GetPicture(Behaviour& owner, std::string url, PictureUse use) {
  return owner.RunJob([url = std::move(url), limits = Limits(), use](const JobToken& token) {
    DownloadedPicture out;
    HttpResponse r = HttpGet(url, limits, &token);
    if (!r.Ok()) {
      out.error = r.error;
    } else {
      Picture picture;
      std::string why;
      if (DecodePicture(r.body, limits.maxPictureSide, picture, why, use.drawnSide)) {
        r.body.clear();
        // clear() alone keeps the capacity, so the encoded body could stay in memory beside the
        // pixels.
        r.body.shrink_to_fit();
        if (use.opaque) picture = picture.WithoutAlpha();
        // Read before the move below, since the message for a refused charge still needs the size.
        const std::size_t bytes = picture.rgba.size();
        out.picture = ChargePicture(std::move(picture));
        if (!out.picture) {
          why = "past the memory budget for downloaded pictures (" + std::to_string(bytes >> 10) +
                " KiB more would pass its " + std::to_string(GetPictureBudget() >> 20) + " MiB)";
        }
      }
      if (!out.picture) out.error = Shorten(url.substr(0, 200)) + ": " + why;
    }
    if (!out.picture) out.picture = PlaceholderPicture();
    return out;
  });
}

}  // namespace engine
