/*
 * Checks the words of a VALUE, turns them into an Expected, compares that with what a field holds
 * and writes both sides for reports. CheckExpected has to accept the words before ReadExpected
 * runs, because the reader unwraps numbers without testing them again. An Expected then goes to
 * Compare, which picks its rule by the kind written and the type held, or to ToValue, which makes
 * a Value of it. A comparison that holds returns quietly, one that fails ends in Mismatch, and
 * pairings such as a list field end in CannotRun. The code after those two calls relies on their
 * not returning.
 */
#include "platform/automation/ScriptValues.h"

#include <array>
#include <optional>

#include "platform/automation/ScriptSession.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Values that came through floats miss their decimal by a few units in the last place.
constexpr double kSlack = 1e-6;

/// Rotations in double: the angle between two within 0.01° is below what float arithmetic on
/// quaternions resolves.
struct Rotation {
  double x = 0, y = 0, z = 0, w = 1;

  // Hamilton product: in a * b the rotation b applies first, which is why Euler puts roll last.
  Rotation operator*(const Rotation& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // The axis must have unit length. A quaternion holds half the angle, hence 360 and not 180: for
  // 90 degrees h is pi/4, and s and the cosine are both about 0.7071.
  static Rotation About(double degrees, double ax, double ay, double az) {
    const double h = degrees * kPi / 360.0;
    const double s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
  }
  /// The engine's order (Quat::Euler): roll about z, then pitch about x, then yaw about y.
  static Rotation Euler(double pitch, double yaw, double roll) {
    return About(yaw, 0, 1, 0) * About(pitch, 1, 0, 0) * About(roll, 0, 0, 1);
  }
  double Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  /// Degrees between two rotations of any length (each is normalised first).
  static double Angle(const Rotation& a, const Rotation& b) {
    // A zero length would divide by zero below; CompareRotation turns such rotations away first.
    const double la = a.Length(), lb = b.Length();
    // The conjugate of a times b is the turn leading from a to b; for equal rotations it is (0, 0,
    // 0, 1) or its negative.
    const Rotation r =
        Rotation{-a.x / la, -a.y / la, -a.z / la, a.w / la} * Rotation{b.x / lb, b.y / lb, b.z / lb, b.w / lb};
    // q and -q are the same rotation, so the sign of w is dropped. atan2 stays precise for tiny
    // angles, where an arc cosine near 1 would not.
    return 2.0 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::fabs(r.w)) * 180.0 / kPi;
  }
};

/// "#rrggbb" or "#rrggbbaa" (either case) as channels 0..1; nullopt when it is neither.
std::optional<std::array<double, 4>> HexColor(std::string_view text) {
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::array<double, 4> rgba{0, 0, 0, 1};
  // i + 1 steps over the #, and i / 2 is the channel: "#ff8000" gives 255/255, 128/255 and 0, and
  // alpha keeps its 1.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int byte = 0;
    for (char c : text.substr(i + 1, 2)) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return std::nullopt;
      byte = byte * 16 + digit;
    }
    rgba[i / 2] = byte / 255.0;
  }
  return rgba;
}

std::string ColorText(const Color& c) {
  const float channels[] = {c.r, c.g, c.b, c.a};
  for (float ch : channels) {
    // Two hex digits cannot show a channel outside 0..1, so the whole colour is written as numbers
    // then. The negated test sends NaN the same way.
    if (!(ch >= 0 && ch <= 1)) {
      return "rgba(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
    }
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (float ch : channels) {
    // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, written 80. The range test above
    // keeps `byte` in 0..255, so both lookups stay inside kHex.
    const auto byte = static_cast<int>(std::lround(ch * 255.0));
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

/// Euler angles rounded to a thousandth: 60, not 59.999996.
std::string RotationText(const Quat& q) {
  const Vec3 e = q.EulerAngles();
  auto tidy = [](float d) { return Number(std::round(static_cast<double>(d) * 1000.0) / 1000.0); };
  return "rotation (" + tidy(e.x) + ", " + tidy(e.y) + ", " + tidy(e.z) + ")";
}

std::string NumbersText(const std::vector<double>& numbers) {
  std::string out = "(";
  for (std::size_t i = 0; i < numbers.size(); ++i) out += (i ? ", " : "") + Number(numbers[i]);
  return out + ")";
}

bool SameColor(const Color& c, const std::array<double, 4>& want) {
  const double have[] = {c.r, c.g, c.b, c.a};
  for (std::size_t i = 0; i < 4; ++i) {
    // 0.5 against the 80 of a hex colour differs by about 0.002, within the limit of about 0.0039.
    // NaN fails the negated test and so never matches.
    if (!(std::fabs(have[i] - want[i]) <= kChannelTolerance + kSlack)) return false;
  }
  return true;
}

// One rotation has many Euler triples, so the two texts alone do not show how far apart they are;
// the angle does.
[[noreturn]] void RotationMismatch(const std::string& want, const Quat& found, double degrees) {
  char apart[64];
  std::snprintf(apart, sizeof apart, " (%.3g° apart)", degrees);
  Mismatch(want, RotationText(found) + apart);
}

// Three numbers are pitch, yaw and roll in degrees, four are a quaternion. Both become a Rotation,
// so the same angle test serves them.
void CompareRotation(const Quat& found, const std::vector<double>& numbers) {
  const Rotation have{found.x, found.y, found.z, found.w};
  Rotation want;
  std::string wantText;
  if (numbers.size() == 3) {
    want = Rotation::Euler(numbers[0], numbers[1], numbers[2]);
    wantText = "rotation " + NumbersText(numbers);
  } else if (numbers.size() == 4) {
    want = {numbers[0], numbers[1], numbers[2], numbers[3]};
    // Any length that can be divided by will do, since Angle normalises: 0 0 0 2 is the identity.
    if (!(want.Length() > 1e-9)) CannotRun(NumbersText(numbers) + " is no rotation: write x y z w of a quaternion");
    wantText = "rotation " + NumbersText(numbers) + " (x, y, z, w)";
  } else {
    Mismatch(NumbersText(numbers), RotationText(found));
  }
  // A stored quaternion without a usable length has no meaningful angles, so it is reported
  // through FormatValue and not RotationText.
  if (!std::isfinite(have.Length()) || have.Length() < 1e-9) Mismatch(wantText, FormatValue(Value(found)));
  const double degrees = Rotation::Angle(want, have);
  if (!(degrees <= kAngleTolerance)) RotationMismatch(wantText, found, degrees);
}

void CompareColor(const Color& found, std::array<double, 4> want, const std::string& wantText) {
  if (!SameColor(found, want)) Mismatch(wantText, ColorText(found));
}

}  // namespace

// With no words left `rest` is 0, which the count test below refuses.
std::string CheckExpected(const std::vector<ScriptWord>& words, std::size_t from) {
  const std::size_t rest = words.size() - from;
  if (rest == 1) {
    const ScriptWord& w = words[from];
    bool isInt = false;
    std::optional<double> n = w.quoted ? std::nullopt : ParseScriptNumber(w.text, &isInt);
    if (n && !FitsFloat(*n)) return "the value is past the range of a float";
    // ToValue casts such a number to int64_t, and a cast past the range is undefined.
    // 10000000000000000000 is refused here, while 1e19 has an exponent, is not `isInt` and passes
    // as a double.
    if (n && isInt && !FitsInt64(*n)) return "the value does not fit a whole number (write 1e19 for a number)";
    return "";
  }
  if (rest < 2 || rest > 4) {
    return "the value is one word, or 2 to 4 numbers (a 2D vector, a vector or Euler angles, x y z w or r g b a)";
  }
  for (std::size_t i = from; i < words.size(); ++i) {
    std::optional<double> n = words[i].quoted ? std::nullopt : ParseScriptNumber(words[i].text);
    if (!n) return "a value of several words is 2 to 4 numbers, and " + Quote(words[i].text) + " is not one";
    if (!FitsFloat(*n)) return "the value's numbers must be within the range of a float";
  }
  return "";
}

// Needs at least one word at `from`, and words that CheckExpected found nothing wrong with.
Expected ReadExpected(const std::vector<ScriptWord>& words, std::size_t from) {
  Expected e;
  if (words.size() - from > 1) {
    e.kind = Expected::Numbers;
    for (std::size_t i = from; i < words.size(); ++i) e.numbers.push_back(*ParseScriptNumber(words[i].text));
    return e;
  }
  const ScriptWord& w = words[from];
  e.text = w.text;
  // The order of these tests matters: quotes win, so a quoted "true" or "12" stays a text, and Ref
  // takes whatever is left, such as #2 or a bare name.
  if (w.quoted) {
    e.kind = Expected::Text;
  } else if (w.text == "true" || w.text == "false") {
    e.kind = Expected::Bool;
    e.flag = w.text == "true";
  } else if (w.text == "none") {
    e.kind = Expected::None;
  } else if (auto n = ParseScriptNumber(w.text, &e.isInt)) {
    e.kind = Expected::Num;
    e.number = *n;
  } else {
    e.kind = Expected::Ref;
  }
  return e;
}

std::string ExpectedText(const Expected& e) {
  switch (e.kind) {
    // A whole number is cited as written, because the shortest form of 100000 would read 1e+05.
    case Expected::Num: return e.isInt ? Shorten(e.text) : Number(e.number);
    case Expected::Text: return Quote(e.text);
    case Expected::Bool: return e.flag ? "true" : "false";
    case Expected::None: return "none";
    case Expected::Numbers: return NumbersText(e.numbers);
    case Expected::Ref: return Shorten(e.text);
  }
  return "?";
}

// Mirrors the forms of ExpectedText where it can, so the two sides of a mismatch read alike. Lists
// call this again for each entry.
std::string ScriptRunner::State::Found(const Value& v) const {
  if (v.IsNone()) return "none";
  if (auto* b = v.As<bool>()) return *b ? "true" : "false";
  if (auto* i = v.As<int64_t>()) return std::to_string(*i);
  if (auto* d = v.As<double>()) return Number(*d);
  if (auto* s = v.As<std::string>()) return Quote(*s);
  if (auto* x = v.As<Vec3>()) return Vector(*x);
  if (auto* x = v.As<Vec2>()) return "(" + Number(x->x) + ", " + Number(x->y) + ")";
  if (auto* q = v.As<Quat>()) return RotationText(*q);
  if (auto* c = v.As<Color>()) return ColorText(*c);
  if (auto* a = v.As<AssetValue>()) return a->path.empty() ? "none" : Quote(a->path);
  if (auto* o = v.As<ObjectValue>()) {
    GameObject* target = ResolveObject(o->target);
    if (!target) return "none";
    // Tests the stored target and not the resolved object, so a reference to a component names its
    // type as well.
    if (auto* c = dynamic_cast<Component*>(o->target)) return Form(*target) + " (" + c->GetType().name + ")";
    return Form(*target);
  }
  if (auto* t = v.As<TemplateValue>()) return t->prototype ? "template " + Quote(t->name) : "none";
  if (auto* list = v.As<ValueList>()) {
    std::string s = "[";
    for (std::size_t i = 0; i < list->size(); ++i) s += (i ? ", " : "") + Found((*list)[i]);
    return s + "]";
  }
  return FormatValue(v);
}

// Returns when the field matches and otherwise does not come back.
void ScriptRunner::State::Compare(const Value& found, const Expected& e) const {
  const std::string want = ExpectedText(e);
  if (found.As<ValueList>()) {
    CannotRun("the field is a list: name an entry (field[0]) or use expect count");
  }
  if (found.As<BindingValue>()) CannotRun("a button binding cannot be compared");
  // A colour written as a text: "#rrggbb", or a bare #12ab34 (a # before a digit is no comment).
  if (const auto* c = found.As<Color>(); c && (e.kind == Expected::Text || e.kind == Expected::Ref)) {
    // Has to happen before the switch: there a quoted text has no colour branch and would only
    // mismatch, and a bare #12ab34 would be refused as no reference.
    auto rgba = HexColor(e.text);
    if (!rgba) CannotRun("the field holds a colour: write \"#rrggbb\", \"#rrggbbaa\" or 3 or 4 numbers 0..1");
    return CompareColor(*c, *rgba, Quote(e.text));
  }
  // A held type without a branch for the written kind leaves this false, so `true` against a
  // number field is a mismatch. Ref decides for itself and returns.
  bool same = false;
  switch (e.kind) {
    case Expected::Num:
      if (auto* i = found.As<int64_t>()) same = Near(static_cast<double>(*i), e.number);
      if (auto* d = found.As<double>()) same = Near(*d, e.number);
      break;
    case Expected::Text:
      if (auto* s = found.As<std::string>()) same = *s == e.text;
      // A template without a prototype matches no name, just as Found shows it as none.
      if (auto* t = found.As<TemplateValue>()) same = t->prototype && t->name == e.text;
      if (auto* a = found.As<AssetValue>()) same = !a->path.empty() && a->path == e.text;
      break;
    case Expected::Bool:
      if (auto* b = found.As<bool>()) same = *b == e.flag;
      break;
    case Expected::None:
      if (found.IsNone()) same = true;
      // A reference whose target does not resolve counts as none, in agreement with Found.
      if (auto* o = found.As<ObjectValue>()) same = ResolveObject(o->target) == nullptr;
      if (auto* t = found.As<TemplateValue>()) same = !t->prototype;
      if (auto* a = found.As<AssetValue>()) same = a->path.empty();
      break;
    case Expected::Numbers: {
      const std::vector<double>& n = e.numbers;
      // Takes every count of numbers, so a 2D vector against a rotation is reported there.
      if (auto* q = found.As<Quat>()) return CompareRotation(*q, n);
      if (auto* c = found.As<Color>(); c && (n.size() == 3 || n.size() == 4)) {
        // Three numbers want an opaque colour: 1 0 0 is compared with alpha 1.
        return CompareColor(*c, {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0}, want);
      }
      if (auto* x = found.As<Vec3>(); x && n.size() == 3)
        same = Near(x->x, n[0]) && Near(x->y, n[1]) && Near(x->z, n[2]);
      if (auto* x = found.As<Vec2>(); x && n.size() == 2) same = Near(x->x, n[0]) && Near(x->y, n[1]);
      break;
    }
    case Expected::Ref: {
      // A bare name against a text is an enum's name, or a path to a content file.
      if (auto* s = found.As<std::string>()) {
        if (*s != e.text) Mismatch(want, Found(found));
        return;
      }
      if (auto* a = found.As<AssetValue>()) {
        if (a->path != e.text) Mismatch(Quote(e.text), Found(found));
        return;
      }
      // An empty field is let through, so that it ends as a mismatch below and not as a command
      // that cannot run.
      if (!found.IsNone() && !found.As<ObjectValue>()) {
        CannotRun(Quote(e.text) + " is not a number, a quoted text, true/false or none, and the field holds " +
                  Found(found) + ", not a reference");
      }
      GameObject& wanted = objects.Object(e.text);
      const auto* o = found.As<ObjectValue>();
      // Compares resolved game objects and not stored pointers, so a reference to a component of
      // the wanted object matches too.
      same = o && ResolveObject(o->target) == &wanted;
      if (!same) Mismatch(Form(wanted), Found(found));
      return;
    }
  }
  if (!same) Mismatch(want, Found(found));
}

// Knows nothing of the field's type: the kind, the count of numbers and `bareWordIsText` alone
// decide what comes out.
Value ScriptRunner::State::ToValue(const Expected& e, bool bareWordIsText) const {
  switch (e.kind) {
    case Expected::Num:
      if (e.isInt) return Value(static_cast<int64_t>(e.number));
      return Value(e.number);
    case Expected::Text: return Value(e.text);
    case Expected::Bool: return Value(e.flag);
    case Expected::None: return Value();
    case Expected::Numbers: {
      const std::vector<double>& n = e.numbers;
      if (n.size() == 2) return Value(Vec2(static_cast<float>(n[0]), static_cast<float>(n[1])));
      if (n.size() == 3)
        return Value(Vec3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])));
      // Four numbers may be a rotation or a colour, which cannot be told apart here, so they stay
      // a list of doubles.
      ValueList list;
      for (double d : n) list.push_back(Value(d));
      return Value(std::move(list));
    }
    case Expected::Ref:
      if (bareWordIsText) return Value(e.text);
      // The object is looked up now, and the value holds its address.
      return Value(ObjectValue{&objects.Object(e.text)});
  }
  return Value();
}

}  // namespace engine
