#include "platform/core/Reflection.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/core/GameObject.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

namespace {
std::string FormatNumber(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string FormatTarget(const Object* target) {
  if (!target) return "none";
  if (auto* o = dynamic_cast<const GameObject*>(target)) return o->GetPath();
  if (auto* c = dynamic_cast<const Component*>(target)) return c->GetLabel();
  return "?";
}
}  // namespace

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

GameObject* ResolveObject(Object* target) {
  if (auto* o = dynamic_cast<GameObject*>(target)) return o;
  if (auto* c = dynamic_cast<Component*>(target)) return &c->GetGameObject();
  return nullptr;
}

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
  if (v.IsNone()) return out = nullptr, "";
  auto* o = v.As<ObjectValue>();
  if (!o) return "expects a reference";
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
    GameObject* g = ResolveObject(o->target);
    out.prototype = Ref<GameObject>(g);
    out.name = g ? g->GetName() : "";
    return "";
  }
  return "expects a template";
}

Value ValueTraits<Binding>::Get(const Binding& b) {
  BindingValue out{ObjectValue{b.target.get()}, b.call, nullptr};
  if (!b.argument.IsNone()) out.argument = std::make_shared<Value>(b.argument);
  return Value(std::move(out));
}

std::string ValueTraits<Binding>::Set(Binding& out, const Value& v) {
  auto* b = v.As<BindingValue>();
  if (!b) return "expects a button binding";
  out.target = Ref<GameObject>(ResolveObject(b->target.target));
  out.call = b->call;
  out.argument = b->argument ? *b->argument : Value{};
  return "";
}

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

void TypeRegistry::Add(const TypeInfo& type) { types_[type.name] = &type; }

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
