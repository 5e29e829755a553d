/*
 * Builds the schema as one JSON tree. MakeSceneSchema first fills a table of shared definitions,
 * then adds an entry for each component type that can be created, and last wraps the table in a
 * root that accepts a scene or a single object. The helpers turn a field's kind into a schema,
 * mostly by reference to that table, so a name passed to Def must be a key there when the root is
 * put together. The references also let objects contain entries that are objects again.
 */
#include "platform/scene/SceneSchema.h"

#include <string>

namespace engine {

namespace {

using Schema = nlohmann::ordered_json;

// The name is not checked here. A slash in it steps one level down: "component/Canvas" points at
// the key "Canvas" inside "component".
Schema Def(const std::string& name) { return {{"$ref", "#/$defs/" + name}}; }

Schema AnyOf(std::initializer_list<Schema> options) {
  Schema list = Schema::array();
  for (const Schema& o : options) list.push_back(o);
  // A braced list of pairs that each start with a string becomes a JSON object; the literals in
  // this file rely on that.
  return {{"anyOf", list}};
}

Schema Numbers(int min, int max) {
  return {{"type", "array"}, {"items", Def("number")}, {"minItems", min}, {"maxItems", max}};
}

// The schema of one value of `kinds[at]` (a list's entries follow it in `kinds`).
Schema ValueSchema(const FieldInfo& field, const std::vector<FieldKind>& kinds, std::size_t at) {
  const FieldKind kind = at < kinds.size() ? kinds[at] : field.kind;
  switch (kind) {
    case FieldKind::Bool: return {{"type", "boolean"}};
    case FieldKind::Int: return Def("integer");
    case FieldKind::Float: return Def("number");
    case FieldKind::String: return {{"type", "string"}};
    case FieldKind::Vec3: return Numbers(3, 3);
    case FieldKind::Vec2: return Numbers(2, 2);
    case FieldKind::Quat: return Def("rotation");
    case FieldKind::Color: return Def("color");
    case FieldKind::Object:
    case FieldKind::Component: return Def("reference");
    case FieldKind::Template: return Def("templateName");
    case FieldKind::Asset: return Def("contentFile");
    case FieldKind::Binding: return Def("binding");
    case FieldKind::Enum: {
      Schema names = Schema::array();
      for (const std::string& n : field.names) names.push_back(n);
      // An enum may be written as one of its names, as an integer, or as an expression.
      return AnyOf({{{"enum", names}}, {{"type", "integer"}}, Def("expression")});
    }
    case FieldKind::List: {
      // Moves one kind deeper for the entries: with kinds List, List, Int the outer call makes an
      // array, at 1 makes the inner array and at 2 gives the integer. Each entry may also be a
      // repeat that stands for several values.
      Schema entry = AnyOf({ValueSchema(field, kinds, at + 1), Def("valueRepeat")});
      // The whole list may be written as a single repeat in place of an array.
      return AnyOf({{{"type", "array"}, {"items", entry}}, Def("valueRepeat")});
    }
  }
  // Reached only for a kind the switch does not name; an empty schema accepts any value.
  return Schema::object();
}

Schema FieldSchema(const FieldInfo& field) {
  if (field.kind == FieldKind::List) {
    // `elements` are the entry kinds below the field's own list.
    std::vector<FieldKind> kinds{FieldKind::List};
    kinds.insert(kinds.end(), field.elements.begin(), field.elements.end());
    return ValueSchema(field, kinds, 0);
  }
  return ValueSchema(field, {field.kind}, 0);
}

Schema ComponentSchema(const TypeInfo& type) {
  Schema properties = Schema::object();
  properties["type"] = {{"const", type.name}};
  properties["enabled"] = {{"type", "boolean"}};
  for (const FieldInfo& field : type.fields) {
    Schema f = FieldSchema(field);
    // The description may sit beside a "$ref", since draft 2020-12 still applies the keywords next
    // to a reference.
    f["description"] = std::string(FieldKindName(field.kind)) + " field of " + type.name;
    properties[field.name] = std::move(f);
  }
  // Only "type" is required, so a component may leave out any field, while a misspelled field name
  // is flagged.
  return {{"type", "object"}, {"properties", properties}, {"required", Schema::array({"type"})}, {"additionalProperties", false}};
}

}  // namespace

Schema MakeSceneSchema(const TypeRegistry& registry) {
  Schema defs = Schema::object();
  // Checks just the outer "${" and "}"; whether the expression inside is valid is not tested.
  defs["expression"] = {{"type", "string"}, {"pattern", "^\\$\\{.*\\}$"},
                        {"description", "a whole-number expression of the loop variables: \"${i * 3}\""}};
  defs["integer"] = AnyOf({{{"type", "integer"}}, Def("expression")});
  defs["number"] = AnyOf({{{"type", "number"}}, Def("expression")});
  defs["rotation"] = Numbers(3, 4);
  defs["rotation"]["description"] = "Euler angles [pitch, yaw, roll] in degrees, or a quaternion [x, y, z, w]";
  // Takes six or eight hex digits, as in "#1e88e5", or an array of three or four numbers. Within
  // the array each number may be an expression; the string form allows none.
  defs["color"] = AnyOf({{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}, Numbers(3, 4)});
  defs["reference"] = {{"type", Schema::array({"string", "null"})}, {"description", "a path \"A/B\", a name, or null"}};
  defs["templateName"] = {{"type", Schema::array({"string", "null"})}, {"description", "a template of content/templates"}};
  defs["contentFile"] = {{"type", Schema::array({"string", "null"})}, {"description", "a path relative to content/"}};
  defs["binding"] = {{"type", "object"},
                     {"properties",
                      {{"target", Def("reference")},
                       {"call", {{"type", "string"}}},
                       {"arg", {{"type", Schema::array({"integer", "number", "string"})}}}}},
                     {"required", Schema::array({"target", "call"})},
                     {"additionalProperties", false}};
  // Only "var" is required. Other keys are not refused here, unlike in most of the objects below.
  defs["repeatSpec"] = {{"type", "object"},
                        {"properties", {{"var", {{"type", "string"}}}, {"from", Def("integer")}, {"to", Def("integer")}}},
                        {"required", Schema::array({"var"})}};
  // "item" has an empty schema because this one definition serves lists of every kind, so values
  // inside a repeat are not checked against the field's kind.
  defs["valueRepeat"] = {{"type", "object"},
                         {"properties", {{"repeat", Def("repeatSpec")}, {"item", Schema::object()}}},
                         {"required", Schema::array({"repeat", "item"})},
                         {"additionalProperties", false}};

  Schema typeNames = Schema::array();
  Schema dispatch = Schema::array();
  Schema components = Schema::object();
  for (const TypeInfo* type : registry.All()) {
    if (!type->create) continue;  // abstract: never written in a file
    typeNames.push_back(type->name);
    components[type->name] = ComponentSchema(*type);
    // One if/then pair per type: for "Canvas" only its own pair applies, and the others pass
    // because their "if" does not match.
    dispatch.push_back({{"if", {{"properties", {{"type", {{"const", type->name}}}}}}},
                        {"then", Def("component/" + type->name)}});
  }
  defs["component"] = components;
  // The enum is what refuses an unknown type, which would otherwise match no "if" and pass them
  // all.
  defs["anyComponent"] = {{"type", "object"},
                          {"properties", {{"type", {{"enum", typeNames}}}}},
                          {"required", Schema::array({"type"})},
                          {"allOf", dispatch}};
  // Nothing is required, so {} is a valid object. A name may not hold "/", because that separates
  // the steps of a reference path.
  defs["object"] = {{"type", "object"},
                    {"properties",
                     {{"name", {{"type", "string"}, {"pattern", "^[^/]*$"}}},
                      {"tag", {{"type", "string"}}},
                      {"active", {{"type", "boolean"}}},
                      {"position", Numbers(3, 3)},
                      {"rotation", Def("rotation")},
                      {"scale", Numbers(3, 3)},
                      {"instance", Def("templateName")},
                      {"components", {{"type", "array"}, {"items", Def("anyComponent")}}},
                      {"children", {{"type", "array"}, {"items", Def("entry")}}}}},
                    {"additionalProperties", false}};
  defs["objectRepeat"] = {{"type", "object"},
                          {"properties", {{"repeat", Def("repeatSpec")}, {"object", Def("entry")}}},
                          {"required", Schema::array({"repeat", "object"})},
                          {"additionalProperties", false}};
  // The two forms cannot both match: a repeat needs the key "repeat", which a plain object
  // refuses. This definition and "object" refer to each other, which allows children at any depth.
  defs["entry"] = AnyOf({Def("objectRepeat"), Def("object")});

  Schema scene = {{"type", "object"},
                  {"properties", {{"objects", {{"type", "array"}, {"items", Def("entry")}}}}},
                  {"required", Schema::array({"objects"})},
                  {"additionalProperties", false}};
  // The table is copied into the root here, so every definition must be added before this point.
  return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
          {"title", "Formshift scene or template file"},
          {"description", "content/scenes/<Name>.json holds {\"objects\": [...]}; content/templates/<Name>.json one object"},
          {"anyOf", {scene, Def("object")}},
          {"$defs", defs}};
}

}  // namespace engine
