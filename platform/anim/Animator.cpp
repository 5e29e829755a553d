/*
 * Plays the clip that belongs to the current state. Play only records the state, restarts its time
 * and asks for a bind; the next AnimationStep loads the clip and looks up the objects and fields
 * its tracks name. Each step then advances the time, writes the sampled tracks and fires the
 * events that have come due, so events see the fields already updated. A track or event that fails
 * is reported to the World while the rest of the clip goes on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Bindings.h"

namespace engine {
namespace {
// Clip time adds up float deltas: a key or event this close ahead counts as reached, so 1.5 s of
// frames reaches a key at 1.5 s rather than the frame after.
constexpr double kTimeEpsilon = 1e-5;
// A tiny looping clip under a long frame: passes beyond these are skipped, not replayed.
constexpr int64_t kMaxPassesPerStep = 64;

// Drops a trailing ".0", so a whole number such as 2.0 reads "2 s" in messages.
std::string Seconds(double t) {
  std::string s = FormatValue(Value(t));
  if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
  return s + " s";
}

/// The channel's place in a value of `kind`, or -1 when the kind has no such channel.
int ChannelOf(FieldKind kind, const std::string& channel) {
  std::string_view names;
  switch (kind) {
    case FieldKind::Vec2: names = "xy"; break;
    case FieldKind::Vec3: names = "xyz"; break;
    case FieldKind::Color: names = "rgba"; break;
    default: return -1;
  }
  auto at = names.find(channel);
  // The position in the name string is the channel's index: "b" in "rgba" gives 2. The size test
  // matters because find also accepts an empty text and runs such as "rg".
  return channel.size() == 1 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

// Which fields a track's keys can drive, whole or through a channel.
std::string CheckFieldFits(const FieldInfo& field, const ClipTrack& track, int& channel) {
  // Minus one means the whole value is driven; ApplyTrack chooses between writing and patching by
  // this sign. An empty return text means the track fits.
  channel = -1;
  if (!track.channel.empty()) {
    channel = ChannelOf(field.kind, track.channel);
    if (channel < 0) {
      return "field " + field.name + " (" + std::string(FieldKindName(field.kind)) + ") has no channel " +
             track.channel;
    }
    // The key shape needs no test on this path, because the clip reader accepts only single-number
    // keys for a field with a channel.
    return "";
  }
  KeyShape wants;
  switch (field.kind) {
    case FieldKind::Float:
    case FieldKind::Int: wants = KeyShape::Number; break;
    case FieldKind::Bool: wants = KeyShape::Flag; break;
    case FieldKind::Vec2: wants = KeyShape::Vec2; break;
    case FieldKind::Vec3:
    case FieldKind::Quat: wants = KeyShape::Vec3; break;  // a rotation as Euler angles
    case FieldKind::Color: wants = KeyShape::Vec4; break;
    default:
      return "field " + field.name + " is " + std::string(FieldKindName(field.kind)) + ", which a clip cannot drive";
  }
  if (wants != track.shape) {
    return "field " + field.name + " is " + std::string(FieldKindName(field.kind)) + ", which these keys do not fit";
  }
  return "";
}

// Builds the value in the kind the field expects. Ints are rounded, halves away from zero, so a
// blend at 2.5 writes 3. A Quat field is handed its three Euler angles as a Vec3.
Value WholeValue(FieldKind kind, const std::array<double, 4>& v) {
  switch (kind) {
    case FieldKind::Int: return Value(static_cast<int64_t>(std::llround(v[0])));
    case FieldKind::Bool: return Value(v[0] != 0);
    case FieldKind::Vec2: return Value(Vec2(static_cast<float>(v[0]), static_cast<float>(v[1])));
    case FieldKind::Vec3:
    case FieldKind::Quat:
      return Value(Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])));
    case FieldKind::Color:
      return Value(Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                         static_cast<float>(v[3])));
    default: return Value(v[0]);
  }
}

// Changes one number and leaves the others as they were. The index must come from ChannelOf for
// the same kind, since the last branch of each choice takes whatever index is left. False means
// the value holds none of these types.
bool SetChannel(Value& value, int channel, double x) {
  float f = static_cast<float>(x);
  if (auto* v2 = std::get_if<Vec2>(&value.v)) {
    (channel == 0 ? v2->x : v2->y) = f;
  } else if (auto* v3 = std::get_if<Vec3>(&value.v)) {
    (channel == 0 ? v3->x : channel == 1 ? v3->y : v3->z) = f;
  } else if (auto* c = std::get_if<Color>(&value.v)) {
    (channel == 0 ? c->r : channel == 1 ? c->g : channel == 2 ? c->b : c->a) = f;
  } else {
    return false;
  }
  return true;
}

Vec3 WithChannel(Vec3 v, int channel, double x) {
  float f = static_cast<float>(x);
  (channel == 0 ? v.x : channel == 1 ? v.y : v.z) = f;
  return v;
}

Vec3 AsVec3(const std::array<double, 4>& v) {
  return Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}
}  // namespace

void Animator::OnCreated() {
  // A state already chosen through Play is kept; the default only fills the gap.
  if (current_.empty()) current_ = defaultState;
}

void Animator::Play(std::string state) {
  // With an empty states list any name is accepted. Otherwise an unknown name leaves the current
  // state running untouched.
  if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
    Log::Warning(GetLabel() + ": no animation state \"" + state + "\"");
    return;
  }
  current_ = std::move(state);
  time_ = 0;
  // Counts restarts, so a running FireEvents notices one even when the same state is played again
  // and the name does not change.
  ++plays_;
  // Bound in the animation phase, so its faults land there and a Play outside a frame is fine.
  bindPending_ = true;
}

void Animator::AnimationStep(float delta) {
  if (bindPending_) BindCurrentState();
  // A negative speed counts as zero, so time stands still rather than running back; the event
  // index can only move forward. Time also advances for a state without a clip.
  time_ += static_cast<double>(delta) * std::max(speed, 0.0f);
  if (!clip_) return;
  // Taken before the tracks are written, so a Play set off by one of those writes also stops the
  // events of this step.
  const int plays = plays_;
  if (!finished_) {
    double length = clip_->length;
    double t = time_;
    if (clip_->loop) {
      // With length 2 and time 5, two passes are done and t is 1. At time 3.999995 the tolerance
      // already counts the second pass as complete, the remainder is slightly negative, and max
      // turns it into 0.
      double passes = std::floor((time_ + kTimeEpsilon) / length);
      t = std::max(time_ - passes * length, 0.0);
    } else if (t + kTimeEpsilon >= length) {
      t = length;
      finished_ = true;  // the end is written once; afterwards the fields are the game's again
    }
    ApplyTracks(t);
  }
  // Runs even after the end has been written, because events may still be waiting if this Animator
  // was switched off partway through them.
  FireEvents(plays);
}

std::string Animator::ClipNameOf(const std::string& state) {
  if (clips.empty() || state.empty()) return "";
  if (states.empty()) {
    Fault("clips are given but no states: each clip belongs to the state at its place in states");
    return "";
  }
  // Reported, but not fatal: clips that do have a state at their place can still play.
  if (clips.size() > states.size()) {
    Fault("more clips (" + std::to_string(clips.size()) + ") than states (" + std::to_string(states.size()) + ")");
  }
  auto at = std::find(states.begin(), states.end(), state) - states.begin();
  // A state beyond the clips list simply has no clip: with three states and two clips, the third
  // gives an empty name and no fault.
  return static_cast<std::size_t>(at) < clips.size() ? clips[at] : "";
}

// Everything from the previous clip is cleared before the new one is looked up, so a missing or
// broken clip leaves nothing old playing. The pending flag goes first, which means a failed load
// is reported once and not tried again each step.
void Animator::BindCurrentState() {
  bindPending_ = false;
  finished_ = false;
  clip_.reset();
  bound_.clear();
  nextEvent_ = 0;
  pass_ = 0;
  std::string name = ClipNameOf(current_);
  if (name.empty()) return;
  std::string error;
  clip_ = AnimationClip::Load(name, error);
  if (!clip_) {
    // The state goes on without its clip.
    Fault("state " + current_ + ": " + error);
    return;
  }
  bound_.resize(clip_->tracks.size());
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    // Points into the clip's own track list, which stays alive as long as clip_ holds the clip,
    // even if the clip cache is cleared.
    bound_[i].track = &clip_->tracks[i];
    if (!BindTrack(bound_[i], error)) {
      Fault("clip " + clip_->name + ", track " + std::to_string(i) + " (" + bound_[i].track->Describe() +
            "): " + error + "; the track is skipped");
    }
  }
}

GameObject* Animator::ObjectAt(const std::string& path) const {
  return path.empty() ? &GetGameObject() : GetGameObject().FindChild(path);
}

// Resolves names once so that each step can write directly. On failure the error text says which
// link was missing: object, component, field or fitting kind.
bool Animator::BindTrack(BoundTrack& bound, std::string& error) {
  const ClipTrack& track = *bound.track;
  GameObject* object = ObjectAt(track.path);
  if (!object) {
    error = "no object " + GetGameObject().GetPath() + "/" + track.path;
    return false;
  }
  bound.object = Ref<GameObject>(object);
  if (track.target == TrackTarget::Field) {
    Component* component = nullptr;
    // A component whose type has exactly this name wins. Only if there is none is the name looked
    // up in the registry and the object asked by type.
    for (const auto& c : object->Components()) {
      if (c->GetType().name == track.component) {
        component = c.get();
        break;
      }
    }
    if (!component) {
      if (const TypeInfo* type = TypeRegistry::Global().Find(track.component)) component = object->FindComponent(*type);
    }
    if (!component) {
      error = "object " + object->GetPath() + " has no " + track.component;
      return false;
    }
    const FieldInfo* field = component->GetType().FindField(track.field);
    if (!field) {
      error = track.component + " has no field " + track.field;
      return false;
    }
    error = CheckFieldFits(*field, track, bound.channel);
    if (!error.empty()) return false;
    bound.component = Ref<Component>(component);
    bound.field = field;
  } else if (!track.channel.empty()) {
    // The clip reader allows a channel here only for position and scale, and only x, y or z, so
    // the find succeeds and gives 0 to 2.
    bound.channel = static_cast<int>(std::string_view("xyz").find(track.channel));
  }
  // Set last, after all lookups have succeeded, because ApplyTracks skips tracks that are not
  // live.
  bound.live = true;
  return true;
}

void Animator::ApplyTracks(double clipTime) {
  std::string error;
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    BoundTrack& bound = bound_[i];
    if (!bound.live) continue;
    error.clear();
    ApplyTrack(bound, bound.track->Sample(clipTime, kTimeEpsilon), error);
    if (!error.empty()) {
      // Switching the track off makes its fault appear once per bind instead of on every frame.
      bound.live = false;
      Fault("clip " + clip_->name + ", track " + std::to_string(i) + " (" + bound.track->Describe() + "): " + error +
            "; the track is skipped");
    }
  }
}

void Animator::ApplyTrack(BoundTrack& bound, const std::array<double, 4>& v, std::string& error) {
  // Looked up again on each write, since the object may have been destroyed after binding, even by
  // an earlier track or an event.
  GameObject* object = bound.object.get();
  if (!object) {
    error = "its object is gone";
    return;
  }
  Transform& t = object->GetTransform();
  switch (bound.track->target) {
    case TrackTarget::Position:
      // A channel track starts from the current position and replaces one axis, so the game or
      // another track can drive the other two.
      t.SetLocalPosition(bound.channel < 0 ? AsVec3(v) : WithChannel(t.GetLocalPosition(), bound.channel, v[0]));
      return;
    case TrackTarget::Scale:
      t.SetLocalScale(bound.channel < 0 ? AsVec3(v) : WithChannel(t.GetLocalScale(), bound.channel, v[0]));
      return;
    case TrackTarget::Rotation: t.SetLocalEulerAngles(AsVec3(v)); return;
    case TrackTarget::Active: object->SetActive(v[0] != 0); return;
    case TrackTarget::Field: break;
  }
  Component* component = bound.component.get();
  if (!component) {
    error = "its " + bound.track->component + " is gone";
    return;
  }
  Value value;
  if (bound.channel < 0) {
    value = WholeValue(bound.field->kind, v);
  } else {
    // Fields are reached through get and set, so a single channel needs the whole value read,
    // patched and written back.
    value = bound.field->get(*component);
    if (!SetChannel(value, bound.channel, v[0])) {
      error = "field " + bound.field->name + " has no channel " + bound.track->channel;
      return;
    }
  }
  error = bound.field->set(*component, value);
}

// Walks a virtual timeline made of pass_ and nextEvent_, which persist between steps. Due events
// fire in order, even when one long frame covers several passes.
void Animator::FireEvents(int plays) {
  std::shared_ptr<const AnimationClip> clip = clip_;  // an event may replay the state
  const std::vector<ClipEvent>& events = clip->events;
  if (events.empty()) return;
  const double length = clip->length;
  if (clip->loop) {
    auto reached = static_cast<int64_t>(std::floor((time_ + kTimeEpsilon) / length));
    // A clip of 0.01 s under a 1 s first frame has reached pass 100; pass_ jumps to 36 and the
    // events of the first 36 passes are dropped.
    if (reached - pass_ > kMaxPassesPerStep) {
      pass_ = reached - kMaxPassesPerStep;
      nextEvent_ = 0;
    }
  }
  // In order, once per pass over each event's time; stops when an event replays the state or
  // switches this Animator off (it goes on from there when it is back).
  while (plays_ == plays && IsActiveAndEnabled()) {
    if (nextEvent_ < events.size()) {
      const ClipEvent& event = events[nextEvent_];
      // An event's time counts from the start of its pass: in pass 2 of a 1.5 s clip, an event at
      // 0.5 s is due at 3.5 s.
      if (static_cast<double>(pass_) * length + event.time > time_ + kTimeEpsilon) break;
      // Moved on before the call, so an event that switches the Animator off is not fired a second
      // time when it comes back.
      ++nextEvent_;
      FireEvent(event);
    } else if (clip->loop && static_cast<double>(pass_ + 1) * length <= time_ + kTimeEpsilon) {
      ++pass_;
      nextEvent_ = 0;
    } else {
      break;
    }
  }
}

void Animator::FireEvent(const ClipEvent& event) {
  std::string where = "clip " + clip_->name + ", event at " + Seconds(event.time) + " (" + event.call + "): ";
  GameObject* target = ObjectAt(event.path);
  if (!target) {
    Fault(where + "no object " + GetGameObject().GetPath() + "/" + event.path);
    return;
  }
  // An event is resolved in the same way as a UI binding: the target object, the operation's name
  // and the argument together pick the component and the operation to call.
  Binding binding{Ref<GameObject>(target), event.call, event.argument};
  std::string error;
  auto [component, op] = ResolveBinding(binding, error);
  if (!component) {
    Fault(where + error);
    return;
  }
  // The structured bindings are copied into named captures because clang cannot capture them
  // directly. Holding event by reference works because FireEvents keeps its own share of the clip
  // during the call.
  GetWorld().Guard(*component, op->name.c_str(), [&, c = component, o = op] { o->call(*c, event.argument); });
}

// The faults reported here all arise while the step binds, writes or fires, hence the fixed phase
// name.
void Animator::Fault(const std::string& what) { GetWorld().ReportFault(this, "AnimationStep", what); }

}  // namespace engine
