/*
 * Answers button, pointer and axis questions from calls made beforehand, with no per-frame update.
 * Axis values overwrite each other at once. Button and pointer calls are stored under the next
 * frame's number, and the getters replay them over a base state up to the current World frame.
 * Writers fold away just the entries older than that frame, so asking again within a frame still
 * finds its edges.
 */
#include "platform/core/InputService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace engine {

namespace {

// std::clamp would hand a NaN back, since comparisons with NaN are false.
float ClampUnit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

uint64_t HeadlessInput::CurrentFrame() const { return world_.GetFrameCount(); }

bool HeadlessInput::SetAxis(std::string_view name, Vec2 value) {
  Vec2 clamped{ClampUnit(value.x), ClampUnit(value.y)};
  if (auto it = axes_.find(name); it != axes_.end()) {
    it->second = clamped;
  } else {
    axes_.emplace(std::string(name), clamped);
  }
  return true;
}

Vec2 HeadlessInput::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? Vec2{} : it->second;
}

// A change made now is first seen by the next frame to begin. Changes no frame can ask about
// again (those before the current one) fold into the base state, so the lists stay short.
void HeadlessInput::Record(std::string_view name, bool down) {
  uint64_t now = CurrentFrame();
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  Button& b = it->second;
  // Entries are in frame order, so the first one at or after now ends the part to fold. One for
  // now itself must stay, or its edge would be lost for the rest of this frame.
  auto past = std::find_if(b.changes.begin(), b.changes.end(), [&](const ButtonChange& c) { return c.frame >= now; });
  for (auto c = b.changes.begin(); c != past; ++c) b.down = c->down;
  b.changes.erase(b.changes.begin(), past);
  b.changes.push_back({now + 1, down});
}

HeadlessInput::Edges HeadlessInput::ButtonAt(std::string_view name) const {
  Edges e;
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return e;
  uint64_t frame = CurrentFrame();
  bool down = it->second.down;
  // Press and release both called in frame 5 are stored for 6: in frame 6 pressed and released are
  // set and held ends false; in frame 7 neither edge is.
  for (const ButtonChange& c : it->second.changes) {
    if (c.frame > frame) break;
    if (c.frame == frame) {
      e.pressed |= c.down && !down;
      e.released |= !c.down && down;
    }
    down = c.down;
  }
  e.held = down;
  return e;
}

bool HeadlessInput::IsButtonPressed(std::string_view name) const { return ButtonAt(name).pressed; }
bool HeadlessInput::IsButtonHeld(std::string_view name) const { return ButtonAt(name).held; }
bool HeadlessInput::IsButtonReleased(std::string_view name) const { return ButtonAt(name).released; }

bool HeadlessInput::SetPointer(Vec2 position, bool down) {
  uint64_t now = CurrentFrame();
  auto past = std::find_if(pointerChanges_.begin(), pointerChanges_.end(),
                           [&](const PointerChange& c) { return c.frame >= now; });
  for (auto c = pointerChanges_.begin(); c != past; ++c) pointer_ = {c->position, c->down};
  pointerChanges_.erase(pointerChanges_.begin(), past);
  pointerChanges_.push_back({now + 1, position, down});
  return true;
}

void HeadlessInput::PointerAt(PointerState& now, Vec2& dragFrom) const {
  uint64_t frame = CurrentFrame();
  now = pointer_;
  dragFrom = now.position;
  // Up at (10,10), then down at (200,50) and moved to (210,50) before the next frame: dragFrom
  // becomes (200,50), so the delta is (10,0).
  for (const PointerChange& c : pointerChanges_) {
    if (c.frame > frame) break;
    if (c.frame < frame) {
      dragFrom = c.position;
    } else if (c.down && !now.down) {
      dragFrom = c.position;  // landed this frame
    }
    now = {c.position, c.down};
  }
}

Vec2 HeadlessInput::GetPointerPosition() const {
  PointerState now;
  Vec2 from;
  PointerAt(now, from);
  return now.position;
}

bool HeadlessInput::IsPointerDown() const {
  PointerState now;
  Vec2 from;
  PointerAt(now, from);
  return now.down;
}

Vec2 HeadlessInput::GetPointerDelta() const {
  PointerState now;
  Vec2 from;
  PointerAt(now, from);
  // Zero when up, so movement in the frame of the release is not reported.
  return now.down ? now.position - from : Vec2{};
}

}  // namespace engine
