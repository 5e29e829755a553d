#pragma once
// Builds the objects of one scene or template file, detached from any world. Two passes: the
// first makes every object and component (repeats expanded, template instances copied), the
// second sets the component fields, so a reference may name an object written later in the
// file. Used by SceneLibrary; not part of the engine's public surface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/scene/Expressions.h"

namespace engine {

class SceneLibrary;
class World;

/// Limits that keep any input, however made, from exhausting the stack, memory or time.
struct SceneLimits {
  static constexpr int kMaxJsonDepth = 256;              // brackets and braces in a file
  static constexpr int kMaxObjectDepth = 64;             // object, children and repeat levels
  static constexpr std::size_t kMaxObjects = 100000;     // objects one file may make
  static constexpr int64_t kMaxRepeat = 100000;          // steps of one repeat
  static constexpr std::size_t kMaxExpansion = 1000000;  // repeat steps and list entries in a file
  static constexpr std::size_t kMaxTemplateChain = 16;   // templates inside templates
  static constexpr std::size_t kMaxErrors = 10;          // reported per file
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
};

/// Reads a content file; false with `error` ("content/scenes/X.json: no such file") set.
bool ReadContentFile(const std::filesystem::path& path, const std::string& label, std::string& text,
                     std::string& error);
/// Parses JSON (comments allowed); false with `error` giving the line and column.
bool ParseContentJson(std::string_view text, const std::string& label, nlohmann::json& doc, std::string& error);

class SceneFileBuilder {
 public:
  using Json = nlohmann::json;

  SceneFileBuilder(SceneLibrary& library, World& world, std::string fileLabel);

  /// A scene document {"objects": [...]}; false when any fault was found.
  bool BuildScene(const Json& doc, std::vector<std::unique_ptr<GameObject>>& roots);
  /// A template document: one object; nullptr when any fault was found. `params` override the
  /// defaults of the root's "params" and are variables of the whole file.
  std::unique_ptr<GameObject> BuildTemplate(const Json& doc, const Json& params = Json::object());
  /// Every fault found (up to a limit), one a line, each naming the file, object and field.
  std::string ErrorText() const;

 private:
  struct PendingField {
    Component* component;
    const TypeInfo* type;  // as the file named it
    const FieldInfo* field;
    const Json* value;
    LoopScopePtr vars;
  };
  struct Repeat {
    std::string var;
    int64_t from = 0;
    int64_t count = 0;
    std::shared_ptr<const Json> rows;  // with "over": one step a row, the variable holds the row
    const Json* when = nullptr;        // a step where this is 0 is skipped
  };
  struct Item {
    const Json* value;
    LoopScopePtr vars;
  };

  // Pass one.
  void BuildEntries(const Json& list, const LoopScopePtr& vars, GameObject* parent, const std::string& parentPath,
                    int depth);
  void BuildEntry(const Json& entry, const LoopScopePtr& vars, GameObject* parent, const std::string& parentPath,
                  int depth);
  GameObject* BuildObject(const Json& j, const LoopScopePtr& vars, GameObject* parent, const std::string& parentPath,
                          int depth);
  void ReadComponents(const Json& list, const LoopScopePtr& vars, GameObject& object, const std::string& where,
                      bool onInstance);
  bool ReadRepeat(const Json& entry, const LoopScope* vars, const char* bodyKey, Repeat& out, std::string& error);
  /// The variables of step `k`; null when the step's "when" is 0 (with `error` empty) or fails.
  LoopScopePtr StepScope(const Repeat& r, int64_t k, const LoopScopePtr& vars, std::string& error);

  // Pass two.
  void SetFields();
  bool Convert(const FieldInfo& field, FieldKind kind, const Json& j, const LoopScopePtr& vars, Value& out,
               std::string& error, int depth);
  bool ConvertBinding(const Json& j, const LoopScope* vars, Value& out, std::string& error);
  bool ExpandItems(const Json& j, const LoopScopePtr& vars, std::vector<Item>& out, std::string& error, int depth);
  GameObject* Resolve(std::string_view reference, std::string& error);
  GameObject* TemplateFor(const std::string& name, const Json& params, std::string& error);
  /// An instance's or a template field's "params": each value with its ${} worked out here.
  bool ReadParams(const Json& j, const LoopScope* scope, Json& out, std::string& error);
  /// An instance's "with": {"Child/Type.field": value} sets fields inside the copy.
  void ReadOverrides(const Json& with, const LoopScopePtr& vars, GameObject& copy, const std::string& where);

  // Budget and faults.
  bool SpendObjects(std::size_t n, const std::string& where);
  bool SpendExpansion(std::size_t n, const std::string& where);
  void Fail(const std::string& where, const std::string& what);
  bool Stopped() const { return stopped_ || errors_.size() >= SceneLimits::kMaxErrors; }

  SceneLibrary& library_;
  World& world_;
  std::string file_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<PendingField> pending_;
  std::vector<std::string> errors_;
  bool stopped_ = false;  // a limit was reached: reading stops
  bool buildingTemplate_ = false;
  std::size_t objects_ = 0;
  std::size_t expansion_ = 0;
  std::unordered_map<std::string, std::string> failedTemplates_;

  // Look-ups for references, made on first use (after pass one).
  bool indexed_ = false;
  std::unordered_map<std::string, std::pair<GameObject*, int>> names_;  // every object: first, count
  std::unordered_map<std::string, GameObject*> rootNames_;              // first root of each name
};

}  // namespace engine
