/*
 * Moves data between typed fields and the generic Value, and keeps the registry through which
 * types are found by name. Each ValueTraits Set tries the forms it accepts in turn and returns an
 * error text, where an empty string means success; a refused value leaves the target field as it
 * was. References go through ResolveObject, number lists through ReadNumbers, and content files
 * through CheckAssetPath, which remembers its results in one shared table. FormatValue is the way
 * back to readable text. The registry holds pointers to type descriptions, and adding a type also
 * arranges for its statics to be reset with each World.
 */
#include "platform/core/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>

#include "platform/base/Text.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticsReset.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the buffer with malloc, so it is copied into a string and then
  // released with free. On failure the mangled name is used and free receives null, which is
  // harmless.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

namespace {
// Keeps a floating-point value distinct from a whole number: 3 comes out of to_chars as "3" and
// becomes "3.0", while "1e+30" stays as it is. The 'n' in the search set catches "inf" and "nan",
// which must not gain a ".0".
std::string FormatNumber(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// A component is shown by its label and a scene object by its path; "?" is left for an Object that
// is neither.
std::string FormatTarget(const Object* target) {
  if (!target) return "none";
  if (auto* o = dynamic_cast<const GameObject*>(target)) return o->GetPath();
  if (auto* c = dynamic_cast<const Component*>(target)) return c->GetLabel();
  return "?";
}
}  // namespace

// Visits the alternative that the value holds, and calls itself for list items and binding
// arguments, so nested values print in full. A missing target, template or asset path prints as
// "none", the same as an empty value.
std::string FormatValue(const Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return FormatNumber(d); }
    std::string operator()(const std::string& s) const { return Quote(s); }
    std::string operator()(Vec3 v) const {
      return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
    }
    std::string operator()(const ObjectValue& o) const { return FormatTarget(o.target); }
    std::string operator()(const TemplateValue& t) const { return t.prototype ? "template " + t.name : "none"; }
    std::string operator()(const BindingValue& b) const {
      std::string s = FormatTarget(b.target.target) + " -> " + b.call;
      // A binding to an object whose path is Menu, with call Open and whole number 3 as argument,
      // prints as Menu -> Open(3); without an argument the brackets are left out.
      if (b.argument && !b.argument->IsNone()) s += "(" + FormatValue(*b.argument) + ")";
      return s;
    }
    std::string operator()(Vec2 v) const { return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ")"; }
    std::string operator()(Quat q) const {
      return "(" + FormatNumber(q.x) + ", " + FormatNumber(q.y) + ", " + FormatNumber(q.z) + ", " + FormatNumber(q.w) +
             ")";
    }
    std::string operator()(Color c) const {
      return "rgba(" + FormatNumber(c.r) + ", " + FormatNumber(c.g) + ", " + FormatNumber(c.b) + ", " +
             FormatNumber(c.a) + ")";
    }
    std::string operator()(const AssetValue& a) const { return a.path.empty() ? "none" : Quote(a.path); }
    std::string operator()(const ValueList& list) const {
      std::string s = "[";
      for (std::size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + FormatValue(list[i]);
      return s + "]";
    }
  };
  return std::visit(Visitor{}, value.v);
}

// The phrases carry their article so they can be put straight into a sentence. A new kind needs a
// case here, or it reads as "?".
std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a text";
    case FieldKind::Vec3: return "a vector";
    case FieldKind::Object: return "an object reference";
    case FieldKind::Component: return "a component reference";
    case FieldKind::Template: return "a template";
    case FieldKind::Binding: return "a button binding";
    case FieldKind::List: return "a list";
    case FieldKind::Vec2: return "a 2D vector";
    case FieldKind::Quat: return "a rotation";
    case FieldKind::Color: return "a colour";
    case FieldKind::Enum: return "a name from a set";
    case FieldKind::Asset: return "a content file";
  }
  return "?";
}

// A component stands for the object it sits on, so callers may pass either. Null gives null,
// because dynamic_cast of a null pointer yields null.
GameObject* ResolveObject(Object* target) {
  if (auto* o = dynamic_cast<GameObject*>(target)) return o;
  if (auto* c = dynamic_cast<Component*>(target)) return &c->GetGameObject();
  return nullptr;
}

// A component that already has the wanted type is returned itself, which matters when its object
// carries several of that type. Otherwise the search moves to the object, so a reference to one
// component can lead to a sibling. `error` is written only when the result is null.
Component* ResolveComponent(Object* target, const TypeInfo& type, std::string& error) {
  if (auto* c = dynamic_cast<Component*>(target); c && type.isInstance(*c)) return c;
  GameObject* o = ResolveObject(target);
  if (!o) {
    error = "expects a reference";
    return nullptr;
  }
  if (Component* c = o->FindComponent(type)) return c;
  error = "object " + o->GetPath() + " has no " + type.name;
  return nullptr;
}

Value ValueTraits<Ref<GameObject>>::Get(const Ref<GameObject>& r) { return Value(ObjectValue{r.get()}); }

std::string ValueTraits<Ref<GameObject>>::Set(Ref<GameObject>& out, const Value& v) {
  // The comma operator clears the reference first and then returns the empty string that means
  // success; the same form is used in the other setters.
  if (v.IsNone()) return out = nullptr, "";
  auto* o = v.As<ObjectValue>();
  if (!o) return "expects a reference";
  // An object value with no target is a valid way to clear the field, unlike a value of another
  // kind, which is refused above.
  if (!o->target) return out = nullptr, "";
  GameObject* g = ResolveObject(o->target);
  if (!g) return "expects a scene object";
  out = Ref<GameObject>(g);
  return "";
}

Value ValueTraits<Template>::Get(const Template& t) { return Value(TemplateValue{t.prototype.get(), t.name}); }

std::string ValueTraits<Template>::Set(Template& out, const Value& v) {
  if (v.IsNone()) return out = Template{}, "";
  if (auto* t = v.As<TemplateValue>()) {
    out.prototype = Ref<GameObject>(t->prototype);
    out.name = t->name;
    return "";
  }
  // A scene object may serve as a template too.
  if (auto* o = v.As<ObjectValue>()) {
    // A component resolves to its object here too. When there is no object, the template becomes
    // empty with an empty name, and this counts as success.
    GameObject* g = ResolveObject(o->target);
    out.prototype = Ref<GameObject>(g);
    out.name = g ? g->GetName() : "";
    return "";
  }
  return "expects a template";
}

Value ValueTraits<Binding>::Get(const Binding& b) {
  BindingValue out{ObjectValue{b.target.get()}, b.call, nullptr};
  // The argument is copied to the heap only when there is one; a null pointer means none, and Set
  // turns it back into an empty Value.
  if (!b.argument.IsNone()) out.argument = std::make_shared<Value>(b.argument);
  return Value(std::move(out));
}

std::string ValueTraits<Binding>::Set(Binding& out, const Value& v) {
  // Unlike the reference and template setters, this one does not take an empty value as a request
  // to clear: only a binding is accepted.
  auto* b = v.As<BindingValue>();
  if (!b) return "expects a button binding";
  out.target = Ref<GameObject>(ResolveObject(b->target.target));
  out.call = b->call;
  out.argument = b->argument ? *b->argument : Value{};
  return "";
}

// --- Vectors, rotations and colours ----------------------------------------------------------

namespace {
// The numbers of a list, when it holds only numbers, each within a float's range.
bool ReadNumbers(const Value& v, std::vector<double>& out) {
  // On failure `out` may hold the numbers read so far, so callers use it only after true. Whole
  // numbers are widened to double; booleans and texts are refused. The length is left to the
  // caller, as each type wants a different count.
  auto* list = v.As<ValueList>();
  if (!list) return false;
  out.clear();
  for (const Value& item : *list) {
    if (auto* d = item.As<double>()) {
      out.push_back(*d);
    } else if (auto* i = item.As<int64_t>()) {
      out.push_back(static_cast<double>(*i));
    } else {
      return false;
    }
    // Each becomes a float: past a float's range the cast has no defined value.
    if (!std::isfinite(out.back()) || std::fabs(out.back()) > std::numeric_limits<float>::max()) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length test does two jobs: it limits the forms to six or eight digits, and it makes sure
// that every digit read at i has a partner at i + 1. Alpha starts at 1 and stays there for the
// short form. "#ff8000" gives 255, 128 and 0, so about (1, 0.502, 0, 1). `out` is untouched when a
// digit is bad.
bool ParseHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Cuts the text before quoting it, so a very long input cannot flood an error message.
std::string ShortText(const std::string& s) { return Quote(s.size() > 80 ? s.substr(0, 80) + "..." : s); }
}  // namespace

std::string ValueTraits<Vec2>::Set(Vec2& out, const Value& v) {
  if (auto* x = v.As<Vec2>()) return out = *x, "";
  std::vector<double> n;
  if (!ReadNumbers(v, n) || n.size() != 2) return "expects [x, y]";
  out = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
  return "";
}

std::string ValueTraits<Quat>::Set(Quat& out, const Value& v) {
  constexpr const char* kUsage = "expects Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]";
  if (auto* x = v.As<Quat>()) return out = *x, "";
  if (auto* e = v.As<Vec3>()) return out = Quat::Euler(*e), "";
  std::vector<double> n;
  if (!ReadNumbers(v, n)) return kUsage;
  // The count decides the meaning: three numbers are Euler angles in degrees, four are the parts
  // of a quaternion.
  if (n.size() == 3) {
    out = Quat::Euler(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
    return "";
  }
  if (n.size() != 4) return kUsage;
  // Any nonzero length is accepted and divided out: [0, 0, 0, 2] has length 2 and is stored as (0,
  // 0, 0, 1). The limit of 1e-9 stops a division by zero or by almost nothing.
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3]);
  if (!(length > 1e-9) || !std::isfinite(length))
    return "a zero quaternion is no rotation (" + std::string(kUsage) + ")";
  out = Quat(static_cast<float>(n[0] / length), static_cast<float>(n[1] / length), static_cast<float>(n[2] / length),
             static_cast<float>(n[3] / length));
  return "";
}

std::string ValueTraits<Color>::Set(Color& out, const Value& v) {
  if (auto* x = v.As<Color>()) return out = *x, "";
  if (auto* s = v.As<std::string>()) {
    if (ParseHexColor(*s, out)) return "";
    return ShortText(*s) + " is not a colour (write \"#rrggbb\" or \"#rrggbbaa\", in hex)";
  }
  std::vector<double> n;
  if (!ReadNumbers(v, n) || (n.size() != 3 && n.size() != 4)) {
    return "expects a colour: \"#rrggbb\", \"#rrggbbaa\", or [r, g, b] or [r, g, b, a] from 0 to 1";
  }
  static constexpr const char* kChannels[] = {"r", "g", "b", "a"};
  // Only lists are held to 0..1; a value that is already a Color was copied above as it is. A list
  // [0, 1.5, 0] is refused with "channel g is 1.5, outside 0 to 1".
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (n[i] < 0 || n[i] > 1) {
      return std::string("channel ") + kChannels[i] + " is " + FormatNumber(n[i]) + ", outside 0 to 1";
    }
  }
  out = Color(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
              n.size() == 4 ? static_cast<float>(n[3]) : 1.0f);
  return "";
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

// --- Files of the content folder --------------------------------------------------------------

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Picture: return "a picture";
    case AssetKind::Sound: return "a sound clip";
    case AssetKind::Material: return "a material";
    case AssetKind::Mesh: return "a mesh";
    case AssetKind::Font: return "a font";
  }
  return "?";
}

namespace {
std::span<const std::string_view> Extensions(AssetKind kind) {
  static constexpr std::string_view kPicture[] = {".png", ".jpg", ".jpeg"};
  static constexpr std::string_view kSound[] = {".wav", ".ogg"};
  static constexpr std::string_view kMaterial[] = {".json"};
  static constexpr std::string_view kMesh[] = {".json", ".obj"};
  static constexpr std::string_view kFont[] = {".ttf", ".otf"};
  switch (kind) {
    case AssetKind::Picture: return kPicture;
    case AssetKind::Sound: return kSound;
    case AssetKind::Material: return kMaterial;
    case AssetKind::Mesh: return kMesh;
    case AssetKind::Font: return kFont;
  }
  return {};
}

// Only `s` is folded to lower case, so `suffix` must be given in lower case, as the extension
// tables are. The cast to unsigned char is needed because tolower is undefined for negative
// values.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What was found for each path (its error, empty when fine), for the content folder it was found
// in. Bounded: a flood of distinct paths (from a fuzzer, say) starts it over rather than growing.
struct AssetChecks {
  std::filesystem::path::string_type folder;
  std::unordered_map<std::string, std::string> results;
};
AssetChecks& Remembered() {
  static AssetChecks checks;
  return checks;
}
constexpr std::size_t kMaxRememberedPaths = 4096;

// Goes from cheap to costly: the form of the path, then its place in the content folder, then the
// file itself. With no content folder set, a well-formed path passes without a look at the disk.
// The error_code overload keeps a file system failure from throwing; it then counts as a missing
// file.
std::string CheckPathAndFile(const std::string& path) {
  std::string error;
  if (!ContentRoot::IsContentPath(path, error)) return ShortText(path) + ": " + error;
  if (ContentRoot::Get().empty()) return "";
  std::optional<std::filesystem::path> file = ContentRoot::Resolve(path, error);
  if (!file) return ShortText(path) + ": " + error;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*file, ec)) return "no file " + ShortText(path) + " in the content folder";
  return "";
}
}  // namespace

std::string CheckAssetPath(AssetKind kind, const std::string& path) {
  std::span<const std::string_view> extensions = Extensions(kind);
  // The extension is checked on each call, outside the remembered results, because those are keyed
  // by path alone. A ".json" path may be asked for as a material, a mesh or a picture, and only
  // the last must fail.
  bool known =
      std::any_of(extensions.begin(), extensions.end(), [&](std::string_view e) { return EndsWithNoCase(path, e); });
  if (!known) {
    std::string list;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
      // Joins the extensions as a sentence would: a picture gives ".png, .jpg or .jpeg", and a
      // single extension stands alone.
      list += (i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ") + std::string(extensions[i]);
    }
    return ShortText(path) + " is not " + std::string(AssetKindName(kind)) + " (expects " + list + ")";
  }
  AssetChecks& checks = Remembered();
  // Results hold for one folder only, so a change of content folder drops them all. This also
  // discards passes given while no folder was set.
  if (checks.folder != ContentRoot::Get().native()) {
    checks.results.clear();
    checks.folder = ContentRoot::Get().native();
  }
  auto it = checks.results.find(path);
  if (it == checks.results.end()) {
    // Failures are remembered as well as passes: a file added after a failed check still reads as
    // missing until the table is cleared. Clearing comes before the insertion, so `it` refers to a
    // live entry.
    if (checks.results.size() >= kMaxRememberedPaths) checks.results.clear();
    it = checks.results.emplace(path, CheckPathAndFile(path)).first;
  }
  return it->second;
}

// Makes the next check of each path look at the disk again, for use when files may have changed
// under the same folder.
void ForgetAssetChecks() { Remembered().results.clear(); }

std::string ReadAssetPath(AssetKind kind, const Value& v, std::string& path) {
  if (v.IsNone()) return path.clear(), "";
  if (auto* a = v.As<AssetValue>()) {
    if (a->kind != kind) {
      return "expects " + std::string(AssetKindName(kind)) + ", not " + std::string(AssetKindName(a->kind));
    }
    path = a->path;
  } else if (auto* s = v.As<std::string>()) {
    path = *s;
  } else {
    return "expects the path of " + std::string(AssetKindName(kind)) + " in the content folder";
  }
  // An empty path means no asset and succeeds, just as an empty value does, so it never reaches
  // the extension check.
  if (path.empty()) return "";
  std::string error = CheckAssetPath(kind, path);
  // A path that fails the check is cleared, so the caller does not keep one that names no usable
  // file. A value of the wrong kind returns earlier and leaves `path` alone.
  if (!error.empty()) path.clear();
  return error;
}

// The name must match exactly, and null means there is no such field. The pointer leads into the
// type's own list, so it lasts only as long as that list is unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const auto& o : operations) {
    if (o.name == n) return &o;
  }
  return nullptr;
}

const StaticInfo* TypeInfo::FindStatic(std::string_view n) const {
  for (const auto& s : statics) {
    if (s.name == n) return &s;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const TypeInfo& type) {
  // Only the address is kept, so the description must outlive the registry. A second type with the
  // same name takes the place of the first.
  types_[type.name] = &type;
  // A type's statics start each new World from the values they hold when it is first registered,
  // which the game does before it makes its world. Registering again adds nothing.
  static std::set<const TypeInfo*> withResets;
  // The set is keyed by the description's address. Without it, a repeated registration would add a
  // second reset that captures whatever the statics hold by then, instead of their first values.
  if (!withResets.insert(&type).second) return;
  for (const StaticInfo& s : type.statics) {
    // The value is read now, as the lambda is made, and written back at each reset. Any error text
    // from the setter is dropped on purpose through std::ignore.
    ResetWithEachWorld([set = s.set, first = s.get()] { std::ignore = set(first); });
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, type] : types_) out.push_back(type);
  return out;
}

}  // namespace engine
