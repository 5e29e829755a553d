// Pass two of the builder: each field's JSON value made into a Value of the field's kind, then set
// through the reflection.

#include <cmath>
#include <limits>

#include "platform/scene/SceneFileBuilder.h"
#include "platform/scene/SceneFileParts.h"

namespace engine {

namespace scenefile {

// A bare number is refused, not turned into its digits.
bool ReadText(const Json& j, const LoopScope* scope, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expects a text";
    return false;
  }
  return SubstituteText(j.get_ref<const std::string&>(), scope, out, error);
}

bool ReadInteger(const Json& j, const LoopScope* scope, int64_t& out, std::string& error) {
  // The unsigned test must come first: the library's is_number_integer is true for unsigned
  // numbers as well, and reading 9223372036854775808 as int64 would wrap to a negative value.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      error = "number out of range";
      return false;
    }
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Accepts a float without a fraction, so 4.0 reads as 4 and 4.5 falls through to the error
    // below. The 9.0e18 bound keeps the cast inside int64.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18) {
      out = static_cast<int64_t>(d);
      return true;
    }
  }
  std::string_view expr;
  // Only a text that is one ${...} counts as a number here; "5" in quotes and "1${i}" are refused.
  if (j.is_string() && IsWholeExpression(j.get_ref<const std::string&>(), expr)) {
    return EvaluateExpression(expr, scope, out, error);
  }
  error = "expects a whole number";
  return false;
}

bool ReadNumber(const Json& j, const LoopScope* scope, double& out, std::string& error) {
  if (j.is_number_float()) {
    // Fields and vectors are floats: a number past a float's range has no value there.
    out = j.get<double>();
    // The test is made on the double, before any narrowing to float, where a larger value would no
    // longer fit.
    if (std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max()) return true;
    error = "number out of range";
    return false;
  }
  int64_t i;
  std::string_view expr;
  if (j.is_number()) {
    // No float range test is needed on this path: an int64 stays below 9.3e18, far under a float's
    // limit.
    if (!ReadInteger(j, scope, i, error)) return false;
  } else if (j.is_string() && IsWholeExpression(j.get_ref<const std::string&>(), expr)) {
    // Expressions work on whole numbers, so "${1 / 2}" gives 0 and a fraction has to be written as
    // a plain number.
    if (!EvaluateExpression(expr, scope, i, error)) return false;
  } else {
    error = "expects a number";
    return false;
  }
  // Above 2^53 a double cannot hold every whole number, so very large values may be rounded here.
  out = static_cast<double>(i);
  return true;
}

// Writes out only when all three entries were read, so a failure leaves the old vector in place.
bool ReadVector(const Json& j, const LoopScope* scope, Vec3& out, std::string& error) {
  if (!j.is_array() || j.size() != 3) {
    error = "expects [x, y, z]";
    return false;
  }
  double xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    if (!ReadNumber(j[i], scope, xyz[i], error)) {
      // Wraps the entry's message with its axis: [1, true, 3] gives "expects [x, y, z] (y: expects
      // a number)".
      error = "expects [x, y, z] (" + std::string(i == 0 ? "x" : i == 1 ? "y" : "z") + ": " + error + ")";
      return false;
    }
  }
  out = Vec3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
  return true;
}

// The number of entries chooses the form: four are a quaternion, and everything else is tried as
// Euler angles.
bool ReadRotation(const Json& j, const LoopScope* scope, Quat& out, std::string& error) {
  if (!j.is_array() || j.size() != 4) {
    Vec3 euler;
    if (!ReadVector(j, scope, euler, error)) {
      // With three entries ReadVector's message already names the bad axis and is kept. For any
      // other shape it would mention only [x, y, z], so it is replaced by one that gives both
      // forms.
      if (!j.is_array() || j.size() != 3)
        error = "expects Euler angles [pitch, yaw, roll] or a quaternion [x, y, z, w]";
      return false;
    }
    out = Quat::Euler(euler);
    return true;
  }
  ValueList numbers;
  for (std::size_t i = 0; i < 4; ++i) {
    double d;
    if (!ReadNumber(j[i], scope, d, error)) {
      error = "entry " + std::to_string(i) + ": " + error;
      return false;
    }
    numbers.emplace_back(d);
  }
  // Set answers with an error text, and an empty one means that the value was accepted.
  error = ValueTraits<Quat>::Set(out, Value(std::move(numbers)));
  return error.empty();
}

}  // namespace scenefile

namespace {

using namespace scenefile;

// Booleans, whole numbers, numbers and texts go in as they are written; the field's own
// conversion says when the kind is wrong, in the words every other reader of values uses.
bool ReadScalar(FieldKind kind, const Json& j, const LoopScope* scope, Value& out, std::string& error) {
  // The kind is not compared here: a boolean written for a number field goes through, and the
  // field's set has the last word.
  if (j.is_boolean()) {
    out = Value(j.get<bool>());
    return true;
  }
  if (j.is_number_float()) {
    double d;
    if (!ReadNumber(j, scope, d, error)) return false;
    out = Value(d);
    return true;
  }
  if (j.is_number()) {
    int64_t i;
    if (!ReadInteger(j, scope, i, error)) return false;
    out = Value(i);
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    std::string_view expr;
    // With i = 3, "${i}" becomes the number 3 for an Int field but the text "3" for a String
    // field. A mixed text such as "Robot${i}" becomes a text for either.
    if (kind != FieldKind::String && IsWholeExpression(s, expr)) {
      int64_t i;
      if (!EvaluateExpression(expr, scope, i, error)) return false;
      out = Value(i);
      return true;
    }
    std::string text;
    if (!SubstituteText(s, scope, text, error)) return false;
    out = Value(std::move(text));
    return true;
  }
  error = "expects " + std::string(FieldKindName(kind));
  return false;
}

// The usage a field of `kind` gives for a value of the wrong shape.
bool ValueTraitsUsage(FieldKind kind, std::string& error) {
  // The values are throwaways: setting each from an empty Value makes the type's own conversion
  // produce its usage message. The result is false in every case, so a caller can return it
  // directly.
  Vec2 v2;
  Quat q;
  Color c;
  Value none;
  switch (kind) {
    case FieldKind::Vec2: error = ValueTraits<Vec2>::Set(v2, none); break;
    case FieldKind::Quat: error = ValueTraits<Quat>::Set(q, none); break;
    case FieldKind::Color: error = ValueTraits<Color>::Set(c, none); break;
    default: error = "expects " + std::string(FieldKindName(kind)); break;
  }
  return false;
}

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "a text";
  }
  return "?";
}

}  // namespace

// --- Pass two: field values -------------------------------------------------------------------

void SceneFileBuilder::SetFields() {
  // A field that fails is reported and the loop goes on, so one load can show the faults of many
  // fields.
  for (const PendingField& p : pending_) {
    if (Stopped()) return;
    Value value;
    std::string error;
    // set runs only after a successful Convert, and both leave their reason in error. That text
    // alone decides whether a fault is reported, so a Convert that returns false without setting
    // it would drop the field silently.
    if (Convert(*p.field, p.field->kind, *p.value, p.vars, value, error, 0)) error = p.field->set(*p.component, value);
    if (!error.empty()) {
      Fail("object " + p.component->GetGameObject().GetPath() + ": component " + p.type->name + ": field " +
               p.field->name,
           error);
    }
  }
}

bool SceneFileBuilder::Convert(const FieldInfo& field, FieldKind kind, const Json& j, const LoopScopePtr& vars,
                               Value& out, std::string& error, int depth) {
  // kind is passed apart from field because a list calls back here for its entries: the kind is
  // then the entry's, while field still supplies the enum names, the asset kind and the list's
  // element kinds. depth counts the lists already entered and starts at 0.
  const LoopScope* scope = vars.get();
  switch (kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::String: return ReadScalar(kind, j, scope, out, error);
    case FieldKind::Vec3: {
      Vec3 v;
      if (!ReadVector(j, scope, v, error)) return false;
      out = Value(v);
      return true;
    }
    // Both kinds produce the object itself; for a Component field nothing here checks that the
    // object has the component.
    case FieldKind::Object:
    case FieldKind::Component: {
      if (j.is_null()) {
        // An empty Value stands for "nothing set", here and in the other kinds that accept null.
        out = Value{};
        return true;
      }
      std::string reference;
      if (!j.is_string()) {
        error = "expects a reference (an object's name or path) or null";
        return false;
      }
      if (!ReadText(j, scope, reference, error)) return false;
      GameObject* target = Resolve(reference, error);
      if (!target) return false;
      out = Value(ObjectValue{target});
      return true;
    }
    case FieldKind::Template: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      // A name, or {"template": name, "params": {...}} for a template that takes parameters.
      std::string name;
      const Json* nameValue = &j;
      // Stays an empty object for a plain name, so both ways of writing a template reach
      // TemplateFor alike.
      Json params = Json::object();
      if (j.is_object()) {
        nameValue = Member(j, "template");
        for (auto it = j.begin(); it != j.end(); ++it) {
          // One foreign key makes the whole value invalid: the null pointer leads to the usage
          // message below, and the parameters are not read.
          if (it.key() != "template" && it.key() != "params") nameValue = nullptr;
        }
        // contains must come before the lookup, because [] on a const JSON object is undefined for
        // a missing key.
        if (nameValue && j.contains("params") && !ReadParams(j["params"], scope, params, error)) return false;
      }
      if (!nameValue || !nameValue->is_string()) {
        error = "expects a template name, {\"template\": name, \"params\": {...}} or null";
        return false;
      }
      if (!ReadText(*nameValue, scope, name, error)) return false;
      GameObject* prototype = TemplateFor(name, params, error);
      if (!prototype) {
        // An empty error here means that the cause has already been reported, so the message
        // points back to it instead of ending in nothing.
        error =
            error.empty() ? "template " + name + " could not be loaded (see above)" : "template " + name + ": " + error;
        return false;
      }
      out = Value(TemplateValue{prototype, name});
      return true;
    }
    case FieldKind::Binding: return ConvertBinding(j, scope, out, error);
    case FieldKind::Color:
      // A color may also be written as a text, which goes on unparsed for the field to interpret.
      // Other shapes share the number list of Vec2 and Quat.
      if (j.is_string()) {
        std::string text;
        if (!ReadText(j, scope, text, error)) return false;
        out = Value(std::move(text));
        return true;
      }
      [[fallthrough]];
    case FieldKind::Vec2:
    case FieldKind::Quat: {
      // The field's own conversion judges the count and the range, as it does for the runner.
      if (!j.is_array() || j.size() > 4) return ValueTraitsUsage(kind, error);
      ValueList numbers;
      for (std::size_t i = 0; i < j.size(); ++i) {
        double d;
        if (!ReadNumber(j[i], scope, d, error)) {
          error = "entry " + std::to_string(i) + ": " + error;
          return false;
        }
        numbers.emplace_back(d);
      }
      out = Value(std::move(numbers));
      return true;
    }
    case FieldKind::Enum:
      // Tests only the shape; whether the name or number belongs to the field is not judged at
      // this point.
      if (!j.is_string() && !j.is_number()) {
        error = "expects one of " + JoinNames(field.names);
        return false;
      }
      return ReadScalar(kind, j, scope, out, error);
    case FieldKind::Asset: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      std::string path;
      if (!j.is_string()) {
        error = "expects the path of " + std::string(AssetKindName(field.asset)) + " in the content folder, or null";
        return false;
      }
      if (!ReadText(j, scope, path, error)) return false;
      // The path travels as a plain text, and no file is opened or looked for here.
      out = Value(std::move(path));
      return true;
    }
    case FieldKind::List: {
      if (j.is_null()) {
        out = Value{};
        return true;
      }
      // elements[d] is the kind of the entries at list depth d. A list of lists of Int has {List,
      // Int}: in [[1, 2], [3]] the outer entries are read as List at depth 0 and the numbers as
      // Int at depth 1. A list nested past the last element kind is refused here, before the index
      // below could run over the end.
      if (static_cast<std::size_t>(depth) >= field.elements.size()) {
        error = "expects " +
                std::string(FieldKindName(field.elements.empty() ? field.element : field.elements.back())) +
                ", not a list";
        return false;
      }
      FieldKind entryKind = field.elements[static_cast<std::size_t>(depth)];
      std::vector<Item> items;
      // Repeats are unrolled before anything is converted, so each item carries the loop variables
      // of its own step.
      if (!ExpandItems(j, vars, items, error, 0)) return false;
      ValueList list;
      list.reserve(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        Value item;
        if (!Convert(field, entryKind, *items[i].value, items[i].vars, item, error, depth + 1)) {
          // The index counts entries after unrolling, so behind a repeat it can be higher than the
          // position in the file. Nested lists chain the prefix, as in "entry 1: entry 0: ...".
          error = "entry " + std::to_string(i) + ": " + error;
          return false;
        }
        list.push_back(std::move(item));
      }
      out = Value(std::move(list));
      return true;
    }
  }
  // Each case above returns, so this is reached only by a value outside the enum.
  error = "a field of an unknown kind";
  return false;
}

bool SceneFileBuilder::ExpandItems(const Json& j, const LoopScopePtr& vars, std::vector<Item>& out, std::string& error,
                                   int depth) {
  // Bounds the recursion through repeats that stand directly inside other repeats.
  if (depth > SceneLimits::kMaxObjectDepth) {
    error = "repeats nest deeper than " + std::to_string(SceneLimits::kMaxObjectDepth) + " levels";
    return false;
  }
  // The whole list may be one repeat, or an array that mixes plain entries with repeats. Both
  // append to out in written order, so nested repeats give one flat list. error must be empty on
  // entry, because it is tested after each step.
  if (IsRepeat(j)) {
    Repeat r;
    if (!ReadRepeat(j, vars.get(), "item", r, error)) return false;
    const Json& body = *Member(j, "item");
    for (int64_t k = 0; k < r.count; ++k) {
      // Each step is charged before its entry is made, so a huge count stops at the limit instead
      // of filling memory. An outer repeat of 3 around an inner one of 4 costs 3 + 3 * 4 = 15 for
      // its 12 entries.
      if (!SpendExpansion(1, "")) {
        error = "too many list entries";
        return false;
      }
      LoopScopePtr inner = StepScope(r, k, vars, error);
      // The error has to be tested before the pointer: a null scope without an error means that
      // this step is left out, not that it failed.
      if (!error.empty()) return false;
      if (!inner) continue;
      // Only a repeat is unrolled further. An array as the item stays a single entry and becomes a
      // nested list in Convert.
      if (IsRepeat(body)) {
        if (!ExpandItems(body, inner, out, error, depth + 1)) return false;
      } else {
        out.push_back({&body, std::move(inner)});
      }
    }
    return true;
  }
  if (!j.is_array()) {
    error = "expects a list [...]";
    return false;
  }
  for (const Json& entry : j) {
    if (IsRepeat(entry)) {
      if (!ExpandItems(entry, vars, out, error, depth + 1)) return false;
    } else {
      if (!SpendExpansion(1, "")) {
        error = "too many list entries";
        return false;
      }
      out.push_back({&entry, vars});
    }
  }
  return true;
}

// Checks the whole binding while loading: the target must resolve, one of its components must have
// the operation, and the argument must match what that operation takes. A mistake is therefore
// reported with its field instead of showing up when the binding is used.
bool SceneFileBuilder::ConvertBinding(const Json& j, const LoopScope* scope, Value& out, std::string& error) {
  const char* usage = "expects {\"target\": reference, \"call\": \"Class.operation\", \"arg\": optional}";
  if (!j.is_object()) {
    error = usage;
    return false;
  }
  // Without this check a misspelled "args" would pass as a binding that has no argument.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
      error = "unknown key " + Quote(it.key()) + " (" + usage + ")";
      return false;
    }
  }
  const Json* targetValue = Member(j, "target");
  const Json* callValue = Member(j, "call");
  if (!targetValue || !callValue) {
    error = usage;
    return false;
  }
  std::string reference, call;
  if (!ReadText(*targetValue, scope, reference, error)) {
    error = "target: expects a reference (an object's name or path)";
    return false;
  }
  GameObject* target = Resolve(reference, error);
  if (!target) {
    error = "target: " + error;
    return false;
  }
  if (!ReadText(*callValue, scope, call, error) || call.empty()) {
    error = "call: expects \"Class.operation\" or \"operation\"";
    return false;
  }
  // The same look-up a click makes: the first component (of the class, when named) with it.
  std::string_view opName = call;
  std::string_view typeName;
  // Splits at the last dot: "A.B.Run" gives the class "A.B" and the operation "Run". Without a dot
  // the class stays empty and any component may match. Both names are views into call, which must
  // not change while they are in use.
  if (auto dot = opName.rfind('.'); dot != std::string_view::npos) {
    typeName = opName.substr(0, dot);
    opName = opName.substr(dot + 1);
  }
  const OperationInfo* op = nullptr;
  for (const auto& c : target->Components()) {
    // The class has to equal the name of the component's type exactly. A component without the
    // operation is passed over, so the search can go on to a later one of the same class.
    if (!typeName.empty() && c->GetType().name != typeName) continue;
    if ((op = c->GetType().FindOperation(opName))) break;
  }
  if (!op) {
    error = "call: " + target->GetPath() + " has no " + (typeName.empty() ? "component" : std::string(typeName)) +
            " with an operation " + Quote(opName);
    return false;
  }
  BindingValue binding{ObjectValue{target}, call, nullptr};
  const Json* argValue = Member(j, "arg");
  // Writing "arg": null is the same as leaving it out.
  bool hasArg = argValue && !argValue->is_null();
  // There is no default value: an operation that takes an argument must be given one.
  if (!hasArg && op->arg != ArgKind::None) {
    error = "arg: " + call + " takes " + std::string(ArgKindName(op->arg));
    return false;
  }
  if (hasArg) {
    Value arg;
    bool ok = false;
    switch (op->arg) {
      case ArgKind::None: error = "arg: " + call + " takes no argument"; return false;
      case ArgKind::Int: {
        int64_t i;
        ok = ReadInteger(*argValue, scope, i, error);
        // ReadInteger allows the whole int64 range, but the argument must fit an int, so
        // 3000000000 is refused.
        if (ok && (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())) {
          ok = false;
          error = "number out of range";
        }
        arg = Value(i);
        break;
      }
      case ArgKind::Float: {
        double d;
        ok = ReadNumber(*argValue, scope, d, error);
        arg = Value(d);
        break;
      }
      case ArgKind::Text: {
        std::string t;
        ok = argValue->is_string() && ReadText(*argValue, scope, t, error);
        // When the value is not a string, ReadText never ran and error is still empty, so the
        // message has to be supplied here.
        if (!ok && error.empty()) error = "expects a text";
        arg = Value(std::move(t));
        break;
      }
    }
    if (!ok) {
      error = "arg: " + call + " takes " + std::string(ArgKindName(op->arg)) + " (" + error + ")";
      return false;
    }
    // The argument is held by pointer, and a null pointer means that the binding has none.
    binding.argument = std::make_shared<Value>(std::move(arg));
  }
  out = Value(std::move(binding));
  return true;
}
}  // namespace engine
