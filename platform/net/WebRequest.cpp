/*
 * Runs HTTP GETs as jobs owned by a behaviour, one giving text and one a picture, under
 * process-wide limits. A failed text request throws inside its job, while a failed picture request
 * returns a placeholder with the reason.
 */
#include "platform/net/WebRequest.h"

#include <stdexcept>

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
  // The limits are copied into the job here, so a later SetHttpLimits does not touch a request
  // already made.
  return owner.RunJob([url = std::move(url), limits = Limits()](const JobToken& token) {
    HttpResponse r = HttpGet(url, limits, &token);
    if (!r.Ok()) throw std::runtime_error(r.error);
    return std::move(r.body);
  });
}

Job<DownloadedPicture> GetPicture(Behaviour& owner, std::string url) {
  return owner.RunJob([url = std::move(url), limits = Limits()](const JobToken& token) {
    DownloadedPicture out;
    HttpResponse r = HttpGet(url, limits, &token);
    if (!r.Ok()) {
      out.error = r.error;
    } else {
      auto picture = std::make_shared<Picture>();
      std::string why;
      if (DecodePicture(r.body, limits.maxPictureSide, *picture, why)) {
        out.picture = std::move(picture);
      } else {
        out.error = url.substr(0, 200) + ": " + why;
      }
    }
    // Covers both a failed transfer and a failed decode.
    if (!out.picture) out.picture = PlaceholderPicture();
    return out;
  });
}

}  // namespace engine
