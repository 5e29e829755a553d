#pragma once
// Opening a web link with the system's handler (store pages, promotion links from the
// catalogue). Links come from data fetched over the network, so every form checks them the
// same way first: only http and https, a host, no spaces or control characters, a length cap.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LinkOpenerService {
 public:
  static constexpr std::size_t kMaxLinkLength = 2048;

  virtual ~LinkOpenerService() = default;
  /// Why `url` may not be opened, or empty when it may. Scheme and host are case-insensitive.
  static std::string CheckLink(std::string_view url);
  /// Opens a checked link; a refused one is logged with the reason and never opened. True when
  /// the handler was started (not that a page showed).
  bool OpenLink(std::string_view url);

 protected:
  /// Hands an already checked link to the handler.
  virtual bool Launch(const std::string& url) = 0;
};

/// The real form: `xdg-open URL` started with posix_spawnp and an argument list, never through
/// a shell. Children are reaped without blocking the frame: at each later open, and for up to
/// a second when the opener goes.
class SystemLinkOpener final : public LinkOpenerService {
 public:
  explicit SystemLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~SystemLinkOpener() override;
  SystemLinkOpener(const SystemLinkOpener&) = delete;
  SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

  /// Waits up to `seconds` for the handlers started so far; true when all have ended.
  bool WaitForHandlers(double seconds);

 protected:
  bool Launch(const std::string& url) override;

 private:
  void Reap();
  std::string program_;
  std::vector<pid_t> children_;
};

/// The headless form: opens nothing, keeps every link it was asked to open and accepted.
class HeadlessLinkOpener final : public LinkOpenerService {
 public:
  const std::vector<std::string>& GetOpenedLinks() const { return opened_; }

 protected:
  bool Launch(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
