// The scene-file schema made from the game's registered types: every type is in it with its
// fields, and every component written in the shipped content uses only names the schema knows,
// so an editor that completes from it offers what the loader accepts.

#include "platform/scene/SceneSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/json/JsonText.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class SceneSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    // The schema is written out as text and parsed again, so the tests look at what a reader of
    // the written file would get.
    schema_ = Json::parse(engine::MakeSceneSchema(engine::TypeRegistry::Global()).dump());
  }
  // Returns a reference into schema_, not a copy, so it is valid only while the fixture lives.
  const Json& Component(const std::string& type) { return schema_["$defs"]["component"][type]; }
  Json schema_;
};

TEST_F(SceneSchema, EveryCreatableTypeIsThereWithEachFieldAndItsKind) {
  const Json& names = schema_["$defs"]["anyComponent"]["properties"]["type"]["enum"];
  int creatable = 0;
  for (const engine::TypeInfo* type : engine::TypeRegistry::Global().All()) {
    // A type without a create function cannot be made from a scene file, so it is not counted and
    // its name is not looked for.
    if (!type->create) continue;
    ++creatable;
    EXPECT_NE(std::find(names.begin(), names.end(), type->name), names.end()) << type->name;
    const Json& properties = Component(type->name)["properties"];
    for (const engine::FieldInfo& field : type->fields) EXPECT_TRUE(properties.contains(field.name)) << field.name;
  }
  // Each creatable name was found above. Equal counts now also rule out extra or repeated names in
  // the list.
  EXPECT_EQ(static_cast<int>(names.size()), creatable);

  // Kinds as a content author writes them.
  const Json& collider = Component("Collider")["properties"];
  EXPECT_EQ(collider["isTrigger"]["type"], "boolean");
  EXPECT_EQ(collider["size"]["minItems"], 3);
  // For fields written as anyOf only the first alternative is examined, so these lines depend on
  // the order in which the schema lists them.
  EXPECT_EQ(collider["shape"]["anyOf"][0]["enum"], Json::array({"Box", "Sphere", "Capsule"}));
  EXPECT_EQ(Component("vGameController")["properties"]["Levels"]["anyOf"][0]["type"], "array");
  // With additional properties forbidden, an editor marks a misspelled field instead of letting it
  // pass.
  EXPECT_EQ(Component("Collider")["additionalProperties"], false);
  EXPECT_EQ(schema_["$schema"], "https://json-schema.org/draft/2020-12/schema");
}

// Every component entry of a content file: in "components" lists, inside repeats and children.
void CollectComponents(const Json& j, std::vector<const Json*>& out) {
  if (j.is_object()) {
    if (auto c = j.find("components"); c != j.end() && c->is_array()) {
      for (const Json& entry : *c) out.push_back(&entry);
    }
    for (const auto& [key, value] : j.items()) {
      // The entries of "components" were taken above and are not searched again. Every other key
      // is followed, which is how children and repeats at any depth are reached.
      if (key != "components") CollectComponents(value, out);
    }
  } else if (j.is_array()) {
    for (const Json& item : j) CollectComponents(item, out);
  }
}

TEST_F(SceneSchema, TheShippedContentUsesOnlyTypesAndFieldsTheSchemaKnows) {
  int files = 0, components = 0;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FORMSHIFT_CONTENT_DIR) / folder)) {
      // The recursive walk also yields subfolders and other kinds of file, which this skips.
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      Json doc;
      std::string error;
      ASSERT_TRUE(engine::ParseJsonText(text.str(), entry.path().string(), 256, doc, error)) << error;
      ++files;
      std::vector<const Json*> found;
      CollectComponents(doc, found);
      for (const Json* c : found) {
        ++components;
        // ASSERT rather than EXPECT, because the next line reads "type" from a const object, where
        // the key has to exist.
        ASSERT_TRUE(c->contains("type")) << entry.path() << ": " << c->dump();
        const std::string type = (*c)["type"];
        const Json& properties = Component(type)["properties"];
        ASSERT_TRUE(properties.is_object()) << entry.path() << ": type " << type << " is not in the schema";
        // Every key written counts, "type" included, so the schema must list that one among the
        // properties too.
        for (const auto& [key, value] : c->items()) {
          EXPECT_TRUE(properties.contains(key)) << entry.path() << ": " << type << "." << key;
        }
      }
    }
  }
  // Lower bounds, so that the test cannot pass by finding few files or no components to check.
  EXPECT_GT(files, 100);
  EXPECT_GT(components, 500);
}

}  // namespace
