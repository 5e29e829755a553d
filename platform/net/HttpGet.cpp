/*
 * Runs one blocking GET through libcurl and reports the outcome in an HttpResponse. While
 * curl_easy_perform runs, curl hands the body to Collect piece by piece and calls Progress now and
 * then; both work on the Transfer on HttpGet's stack. Either can end the transfer by its return
 * value, and HttpGet then picks the error text from curl's code and the tooLarge flag.
 */
#include "platform/net/HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/core/Job.h"

namespace engine {

namespace {

void InitCurlOnce() {
  // Several workers may arrive at once; the later ones wait here until curl's global set-up is
  // done.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  const JobToken* token = nullptr;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Tested before appending, so the body stays within maxBytes; exactly maxBytes still passes.
  if (t.body.size() + n > t.maxBytes) {
    t.tooLarge = true;
    return 0;  // curl stops with a write error
  }
  t.body.append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& t = *static_cast<Transfer*>(user);
  return t.token && t.token->IsCancelled() ? 1 : 0;
}

// Zero or less becomes 1 ms, because curl takes 0 as no limit or as its own default.
long Milliseconds(double seconds) { return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000 + 0.5); }

// Addresses come from downloaded documents: messages show a bounded, printable part.
std::string Shown(const std::string& url) {
  std::string out;
  // The cast keeps bytes above 0x7f, as in UTF-8 text, from counting as negative and turning into
  // '?'.
  for (char c : url.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return url.size() > 200 ? out + "..." : out;
}

}  // namespace

HttpResponse HttpGet(const std::string& url, const HttpLimits& limits, const JobToken* token) {
  InitCurlOnce();
  HttpResponse out;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    out.error = "GET " + Shown(url) + ": could not start a transfer";
    return out;
  }
  Transfer transfer;
  transfer.maxBytes = limits.maxBytes;
  transfer.token = token;
  char curlError[CURL_ERROR_SIZE] = "";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeout));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeout));
  // Refuses early when the server announces too large a size; Collect counts what really arrives.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name look-ups
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  // Without this curl does not call Progress, and cancelling would have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "formshift");

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  const std::string where = "GET " + Shown(url) + ": ";
  if (code != CURLE_OK) {
    // Collect's refusal reaches here as a plain write error, so the flag tells it apart.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      out.error = where + "response larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      out.error = where + "cancelled";
    } else {
      // curl fills the buffer when it has details; otherwise the code's general text serves.
      out.error = where + (curlError[0] ? curlError : curl_easy_strerror(code));
    }
    return out;
  }
  if (out.status >= 400) {
    out.error = where + "HTTP " + std::to_string(out.status);
    return out;
  }
  out.body = std::move(transfer.body);
  return out;
}

}  // namespace engine
