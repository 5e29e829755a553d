#pragma once
// HTTP and HTTPS GET over libcurl, for work off the frame (see WebRequest.h for the routine side).
// Everything a remote server decides is bounded: how long it may take to answer, how much it may
// send, how often it may redirect, and to which schemes.

#include <cstddef>
#include <string>

namespace engine {

class JobToken;

struct HttpLimits {
  double connectTimeout = 10;               // seconds, real time
  double totalTimeout = 30;                 // seconds for the whole transfer, redirects included
  std::size_t maxBytes = 16 * 1024 * 1024;  // of the body; more is an error, not a cut
  long maxRedirects = 5;
  int maxPictureSide = 4096;  // pixels, width or height of a decoded picture
};

struct HttpResponse {
  long status = 0;    // the last response's HTTP status; 0 when none came
  std::string body;   // empty unless Ok()
  std::string error;  // why it failed, naming the address; empty when Ok()
  bool Ok() const { return error.empty(); }
};

/// Blocks until done or failed; call it on a worker. A status of 400 or more is a failure, and
/// so is any scheme but http and https (redirects included). `token`, when given, is looked at
/// while the transfer runs: a cancelled job stops it early. Never throws.
HttpResponse HttpGet(const std::string& url, const HttpLimits& limits, const JobToken* token = nullptr);

}  // namespace engine
