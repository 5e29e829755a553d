#pragma once
// Quitting the game: a request that the app's loop reads after the frame, never an exit from
// inside a callback (saved progress is already durable; the loop ends cleanly).

namespace engine {

class QuitService {
 public:
  virtual ~QuitService() = default;
  virtual void RequestQuit() = 0;
  /// True from the first request on; the app's loop (or the script runner) ends the run.
  virtual bool IsQuitRequested() const = 0;
};

/// The headless form, also what a window's loop reads: it records the requests.
class HeadlessQuit final : public QuitService {
 public:
  void RequestQuit() override { ++requests_; }
  bool IsQuitRequested() const override { return requests_ > 0; }
  int GetRequestCount() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace engine
