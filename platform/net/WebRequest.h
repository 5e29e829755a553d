#pragma once
// GET requests a routine waits for. The transfer runs on one of the world's workers, so the frame
// never waits on the network; the routine resumes in the routine phase of the first frame after
// the answer, and a routine that stops (its object deactivated or destroyed) cancels its request.
//
//   Job<std::string> request = engine::GetText(*this, url);
//   JobResult<std::string> www = co_await request;
//   if (!www) Log::Error("ERROR: " + www.Error());
//
// The limits (timeouts, sizes, redirects) are read when a request starts.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Job.h"
#include "platform/net/HttpGet.h"
#include "platform/ui/Sprite.h"

namespace engine {

/// A downloaded picture; never empty. On failure it is the placeholder and `error` says why, so
/// a list of pictures stays as long as the list of their addresses.
struct DownloadedPicture {
  std::shared_ptr<const Picture> picture;
  std::string error;
  bool Ok() const { return error.empty(); }
};

/// The limits every later request uses (frame thread only; tests shorten the timeouts).
void SetHttpLimits(const HttpLimits& limits);
const HttpLimits& GetHttpLimits();

/// The body as text; the job fails with the error text on a network or HTTP error.
Job<std::string> GetText(Behaviour& owner, std::string url);
/// How a downloaded picture is kept: shrunk on the worker until no side is above `drawnSide`
/// (0: as it came), and with every alpha set to 255 when `opaque`.
struct PictureUse {
  int drawnSide = 0;
  bool opaque = false;
};

/// The decoded picture, or the placeholder with the reason; the job itself does not fail.
/// Decoding, shrinking and the budget (PictureBudget.h) are the worker's: a picture past the
/// budget is the placeholder, with the reason.
Job<DownloadedPicture> GetPicture(Behaviour& owner, std::string url, PictureUse use = {});

}  // namespace engine
