/*
 * Reads animation clips from JSON, checks them and samples their tracks. Load looks in a cache
 * kept for the whole run; on a miss ReadClipFile reads the file, Parse turns its text into a
 * document, and a ClipReader builds the clip or a list of faults. A caller gets either a complete
 * clip or nullptr, not a half-read one. Sample relies on what the reader has checked: at least one
 * key in a track, in time order and of one shape.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/ContentRoot.h"
#include "platform/json/JsonText.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Faults after the tenth are dropped, so a badly broken file still gives a short message.
constexpr std::size_t kMaxErrors = 10;
// 4 * 1048576 = 4194304 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
constexpr int kMaxDepth = 64;

// A stream prints up to six significant digits without trailing zeros: 1.25 gives "1.25 s" and 2
// gives "2 s".
std::string FormatSeconds(double t) {
  std::ostringstream s;
  s << t << " s";
  return s.str();
}

// Gathers faults instead of stopping at the first, so one run shows several. The fault list is not
// cleared between reads, so each document needs a reader of its own.
class ClipReader {
 public:
  explicit ClipReader(const std::string& label) : label_(label) {}

  std::shared_ptr<AnimationClip> Read(const Json& doc) {
    auto clip = std::make_shared<AnimationClip>();
    if (!doc.is_object()) {
      Fail("", "expects an object {\"length\": ..., \"tracks\": [...], \"events\": [...]}");
      return nullptr;
    }
    // An unknown key is a fault, so a misspelt "lenght" is reported rather than silently ignored.
    CheckKeys(doc, "", {"length", "loop", "tracks", "events"});
    bool hasLength = doc.contains("length");
    if (hasLength) ReadTime(doc["length"], "length", clip->length);
    if (doc.contains("loop")) {
      if (doc["loop"].is_boolean()) {
        clip->loop = doc["loop"].get<bool>();
      } else {
        Fail("loop", "expects true or false");
      }
    }
    if (doc.contains("tracks"))
      ReadList(doc["tracks"], "tracks", [&](const Json& j, const std::string& where) {
        ClipTrack track;
        if (ReadTrack(j, where, track)) clip->tracks.push_back(std::move(track));
      });
    if (doc.contains("events"))
      ReadList(doc["events"], "events", [&](const Json& j, const std::string& where) {
        ClipEvent event;
        if (ReadEvent(j, where, event)) clip->events.push_back(std::move(event));
      });
    // Must come before the lines below: keys.back() needs at least one key in each track, which
    // holds only when no fault was found.
    if (!errors_.empty()) return nullptr;

    // Without a "length" the clip ends at its last key or event: keys up to 1.5 and an event at 2
    // give 2. With a "length" of 1.8 the same clip is refused. A clip with neither tracks nor
    // events gets length 0.
    double latest = 0;
    for (const ClipTrack& t : clip->tracks) latest = std::max(latest, t.keys.back().time);
    for (const ClipEvent& e : clip->events) latest = std::max(latest, e.time);
    if (!hasLength) {
      clip->length = latest;
    } else if (latest > clip->length) {
      Fail("length", "a key or event at " + FormatSeconds(latest) + " is past the clip's length of " +
                         FormatSeconds(clip->length));
    }
    if (clip->loop && clip->length <= 0) Fail("length", "a looping clip needs a length above 0");
    // Events may stand in any order in the file, unlike keys, which ReadTrack refuses when they go
    // back in time.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return errors_.empty() ? clip : nullptr;
  }

  std::string ErrorText() const {
    std::string out;
    for (std::size_t i = 0; i < errors_.size(); ++i) out += (i ? "\n" : "") + errors_[i];
    return out;
  }

 private:
  // Builds "label: where: what", for instance "<label>: tracks[0]: keys[2]: expects [time,
  // value]"; an empty `where` stands for the document itself and is left out.
  void Fail(const std::string& where, const std::string& what) {
    if (errors_.size() < kMaxErrors) errors_.push_back(label_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  void CheckKeys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    for (const auto& item : j.items()) {
      const std::string& key = item.key();  // not a structured binding: clang cannot capture one
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
        Fail(where, "unknown key \"" + key + "\" (expected " + list + ")");
      }
    }
  }

  template <class F>
  void ReadList(const Json& j, const std::string& where, F&& each) {
    if (!j.is_array()) {
      Fail(where, "expects a list");
      return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) each(j[i], where + "[" + std::to_string(i) + "]");
  }

  bool ReadNumber(const Json& j, const std::string& where, double& out) {
    if (!j.is_number()) {
      Fail(where, "expects a number");
      return false;
    }
    out = j.get<double>();
    // JSON numbers are read as doubles, but 1e39 is beyond a float's range and is refused, so a
    // later narrowing to float cannot overflow.
    if (!std::isfinite(out) || std::abs(out) > std::numeric_limits<float>::max()) {
      Fail(where, "number out of range");
      return false;
    }
    return true;
  }

  bool ReadTime(const Json& j, const std::string& where, double& out) {
    if (!ReadNumber(j, where, out)) return false;
    if (out < 0) {
      Fail(where, "a time may not be negative");
      return false;
    }
    return true;
  }

  bool ReadText(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) {
      Fail(where, "expects a text");
      return false;
    }
    out = j.get<std::string>();
    return true;
  }

  // The JSON kind alone decides the shape: true is a flag stored as 1, while a plain 1 is a
  // number. Entries past the shape's width are not written and keep the zeros of a new ClipKey.
  bool ReadKeyValue(const Json& j, const std::string& where, KeyShape& shape, std::array<double, 4>& out) {
    if (j.is_boolean()) {
      shape = KeyShape::Flag;
      out[0] = j.get<bool>() ? 1 : 0;
      return true;
    }
    if (j.is_number()) {
      shape = KeyShape::Number;
      return ReadNumber(j, where, out[0]);
    }
    if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
      static constexpr KeyShape kByWidth[] = {KeyShape::Vec2, KeyShape::Vec3, KeyShape::Vec4};
      // The table starts at width 2: [1, 2, 3] has size 3, so index 1 gives Vec3.
      shape = kByWidth[j.size() - 2];
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!ReadNumber(j[i], where, out[i])) return false;
      }
      return true;
    }
    Fail(where, "a key's value is a number, true / false, or a list of 2 to 4 numbers");
    return false;
  }

  bool ReadTrack(const Json& j, const std::string& where, ClipTrack& track) {
    if (!j.is_object()) {
      Fail(where, "expects a track {\"path\": ..., \"component\": ..., \"field\": ..., \"keys\": [...]}");
      return false;
    }
    CheckKeys(j, where, {"path", "component", "field", "channel", "property", "keys"});
    // Taken after CheckKeys, so an unknown key does not count against the track here; Read still
    // refuses the whole clip for it.
    std::size_t before = errors_.size();
    if (j.contains("path")) ReadText(j["path"], where + ": path", track.path);
    if (j.contains("channel")) ReadText(j["channel"], where + ": channel", track.channel);
    bool isField = j.contains("component") || j.contains("field");
    // Equal means both or neither: a track with two targets and a track with none are refused
    // alike.
    if (isField == j.contains("property")) {
      Fail(where,
           "names either a \"component\" and its \"field\", or a \"property\" (position, scale, rotation, active)");
      return false;
    }
    if (isField) {
      track.target = TrackTarget::Field;
      if (!j.contains("component") || !j.contains("field")) {
        Fail(where, "a field track names both \"component\" and \"field\"");
        return false;
      }
      ReadText(j["component"], where + ": component", track.component);
      ReadText(j["field"], where + ": field", track.field);
    } else {
      std::string property;
      if (!ReadText(j["property"], where + ": property", property)) return false;
      static const std::map<std::string, TrackTarget, std::less<>> kProperties = {{"position", TrackTarget::Position},
                                                                                  {"scale", TrackTarget::Scale},
                                                                                  {"rotation", TrackTarget::Rotation},
                                                                                  {"active", TrackTarget::Active}};
      auto it = kProperties.find(property);
      if (it == kProperties.end()) {
        Fail(where + ": property", "\"" + property + "\" is not one of position, scale, rotation, active");
        return false;
      }
      track.target = it->second;
    }
    // The size is checked as well because find matches substrings: "xy" would otherwise pass as a
    // channel.
    if (!track.channel.empty() &&
        (track.channel.size() != 1 || std::string_view("xyzrgba").find(track.channel) == std::string_view::npos)) {
      Fail(where + ": channel", "\"" + track.channel + "\" is not one of x, y, z, r, g, b, a");
    }
    if (!j.contains("keys")) {
      Fail(where, "has no keys");
      return false;
    }
    const Json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) {
      Fail(where + ": keys", "expects a list of at least one [time, value]");
      return false;
    }
    // A faulty key is reported and skipped, so the faults of later keys show in the same run.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::string at = where + ": keys[" + std::to_string(i) + "]";
      const Json& k = keys[i];
      if (!k.is_array() || k.size() != 2) {
        Fail(at, "expects [time, value]");
        continue;
      }
      ClipKey key;
      KeyShape shape = KeyShape::Number;
      if (!ReadTime(k[0], at, key.time) || !ReadKeyValue(k[1], at, shape, key.value)) continue;
      // The first key sets the track's shape and the others must match it: [0, true] followed by
      // [1, 0] is refused, as a flag and a number differ.
      if (i == 0) {
        track.shape = shape;
      } else if (shape != track.shape) {
        Fail(at, "a key's value has another kind than the first key's");
        continue;
      }
      // Equal times are allowed and make a jump: with keys [1, 0] and [1, 5] the value runs
      // towards 0 before time 1 and is 5 from then on, because Sample takes the last key reached.
      if (!track.keys.empty() && key.time < track.keys.back().time) {
        Fail(at, "keys go in time order (" + FormatSeconds(key.time) + " comes after " +
                     FormatSeconds(track.keys.back().time) + ")");
        continue;
      }
      track.keys.push_back(key);
    }
    if (errors_.size() != before) return false;
    CheckShape(track, where);
    return errors_.size() == before;
  }

  // What can be checked without the scene: the transform's and the active flag's kinds.
  void CheckShape(const ClipTrack& track, const std::string& where) {
    bool channel = !track.channel.empty();
    switch (track.target) {
      case TrackTarget::Field:
        // A channel drives one part of the field's value, so each key is a single number. Without
        // a channel any shape passes, since the field's type is not known here.
        if (channel && track.shape != KeyShape::Number) Fail(where, "a channel's keys are single numbers");
        break;
      case TrackTarget::Position:
      case TrackTarget::Scale:
        // ReadTrack also lets r, g, b and a through as channels; for a position or scale they are
        // refused here.
        if (channel
                ? (track.channel.size() != 1 || std::string_view("xyz").find(track.channel) == std::string_view::npos ||
                   track.shape != KeyShape::Number)
                : track.shape != KeyShape::Vec3) {
          Fail(where, "a position or scale takes [x, y, z] keys, or numbers with a channel x, y or z");
        }
        break;
      case TrackTarget::Rotation:
        if (channel || track.shape != KeyShape::Vec3) {
          Fail(where, "a rotation takes Euler angles [x, y, z] in degrees, driven whole (no channel)");
        }
        break;
      case TrackTarget::Active:
        if (channel || track.shape != KeyShape::Flag) Fail(where, "the active flag takes true / false keys");
        break;
    }
  }

  bool ReadEvent(const Json& j, const std::string& where, ClipEvent& event) {
    if (!j.is_object()) {
      Fail(where, "expects an event {\"time\": ..., \"call\": ...}");
      return false;
    }
    CheckKeys(j, where, {"time", "path", "call", "argument"});
    std::size_t before = errors_.size();
    // Neither check returns early, so an event that lacks both is told both.
    if (!j.contains("time")) Fail(where, "has no time");
    if (!j.contains("call")) Fail(where, "has no call");
    if (j.contains("time")) ReadTime(j["time"], where + ": time", event.time);
    if (j.contains("path")) ReadText(j["path"], where + ": path", event.path);
    if (j.contains("call") && ReadText(j["call"], where + ": call", event.call) && event.call.empty()) {
      Fail(where + ": call", "is empty");
    }
    if (j.contains("argument")) {
      const Json& a = j["argument"];
      // Must be tested before is_number, which is true for integers too: 3 stays an integer, 3.0
      // becomes a double. With no "argument" the event keeps an empty Value.
      if (a.is_number_integer()) {
        event.argument = Value(a.get<int64_t>());
      } else if (a.is_number()) {
        double d = 0;
        if (ReadNumber(a, where + ": argument", d)) event.argument = Value(d);
      } else if (a.is_string()) {
        event.argument = Value(a.get<std::string>());
      } else {
        Fail(where + ": argument", "expects a number or a text");
      }
    }
    return errors_.size() == before;
  }

  // A reference, not a copy: the caller's label must outlive the reader, as it does in Parse.
  const std::string& label_;
  std::vector<std::string> errors_;
};

// The outcome of one file read; a null clip marks a failure and the error then says why.
struct CachedClip {
  std::shared_ptr<const AnimationClip> clip;
  std::string error;
};

// Built on first use and shared by Load and ClearCache. No lock guards it, so both belong on one
// thread.
std::map<std::string, CachedClip, std::less<>>& Cache() {
  static std::map<std::string, CachedClip, std::less<>> cache;
  return cache;
}

CachedClip ReadClipFile(const std::string& name) {
  const std::string label = "content/animations/" + name + ".json";
  if (name.empty()) return {nullptr, "an empty clip name"};
  std::string error;
  auto path = ContentRoot::Resolve("animations/" + name + ".json", error);
  if (!path) return {nullptr, "clip " + name + ": " + error};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return {nullptr, label + ": no such file"};
  // Checked before the text is taken into memory. When the size cannot be read, file_size returns
  // the largest uintmax_t, so that file is refused here too.
  if (std::filesystem::file_size(*path, ec) > kMaxFileBytes) {
    return {nullptr, label + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Copying through rdbuf does not change the state of `in`, so this catches a file that could not
  // be opened. An empty file passes and is left to Parse.
  if (!in && !in.eof()) return {nullptr, label + ": cannot be read"};
  CachedClip out;
  std::shared_ptr<AnimationClip> clip = AnimationClip::Parse(text.str(), label, out.error);
  if (clip) clip->name = name;  // with its folders, as the scene names it
  out.clip = std::move(clip);
  return out;
}
}  // namespace

std::size_t KeyWidth(KeyShape shape) {
  switch (shape) {
    case KeyShape::Number:
    case KeyShape::Flag: return 1;
    case KeyShape::Vec2: return 2;
    case KeyShape::Vec3: return 3;
    case KeyShape::Vec4: return 4;
  }
  // Reached only by a value outside the enumerators.
  return 1;
}

std::string ClipTrack::Describe() const {
  std::string where = path.empty() ? "(self)" : path;
  std::string what;
  switch (target) {
    case TrackTarget::Field: what = component + "." + field; break;
    case TrackTarget::Position: what = "position"; break;
    case TrackTarget::Scale: what = "scale"; break;
    case TrackTarget::Rotation: what = "rotation"; break;
    case TrackTarget::Active: what = "active"; break;
  }
  return where + " " + what + (channel.empty() ? "" : "." + channel);
}

// Needs at least one key. With keys 10 at time 0 and 20 at time 2, t = 0.5 lies a quarter of the
// way along, so the result is 10 + 10 * 0.25 = 12.5.
std::array<double, 4> ClipTrack::Sample(double t, double epsilon) const {
  // The first key later than t (keys within epsilon of t count as reached).
  auto next = std::upper_bound(keys.begin(), keys.end(), t + epsilon,
                               [](double time, const ClipKey& k) { return time < k.time; });
  if (next == keys.begin()) return keys.front().value;
  const ClipKey& a = *(next - 1);
  // Past the last key its value holds; a flag keeps the last reached key's value until the next is
  // reached, with no blend.
  if (next == keys.end() || shape == KeyShape::Flag) return a.value;
  const ClipKey& b = *next;
  // The divisor is above 0, because a is reached and b is not. The clamp matters when a is reached
  // early through epsilon: t = 0.9995 with a at 1 would give a fraction below 0.
  double f = std::clamp((t - a.time) / (b.time - a.time), 0.0, 1.0);
  std::array<double, 4> out{};
  for (std::size_t i = 0; i < KeyWidth(shape); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
  return out;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& label,
                                                    std::string& error) {
  Json doc;
  // Repeated keys are looked for in the text, because a parsed object holds one value per key and
  // would hide them.
  if (!ParseJsonText(text, label, kMaxDepth, doc, error) || !CheckUniqueJsonKeys(text, label, error)) return nullptr;
  ClipReader reader(label);
  std::shared_ptr<AnimationClip> clip = reader.Read(doc);
  if (!clip) {
    error = reader.ErrorText();
    return nullptr;
  }
  // Only the last part of the label without its extension: "content/animations/ui/open.json" gives
  // "open". ReadClipFile then replaces it with the full "ui/open".
  clip->name = std::filesystem::path(label).stem().string();
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& name, std::string& error) {
  auto& cache = Cache();
  auto it = cache.find(name);
  // Failures are stored as well, so a corrected file is read again only after ClearCache.
  if (it == cache.end()) it = cache.emplace(name, ReadClipFile(name)).first;
  error = it->second.error;
  return it->second.clip;
}

// Clips still held elsewhere live on through their shared_ptr; the next Load of the same name
// reads the file into a new clip.
void AnimationClip::ClearCache() { Cache().clear(); }

}  // namespace engine
