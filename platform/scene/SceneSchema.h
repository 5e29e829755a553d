#pragma once
// A JSON Schema (draft 2020-12) of scene and template files, made from the registered types: every
// component type with its fields, each field's kind and an enum's names, so an editor completes
// and checks what a content author types. docs/scene-files.md is the prose of the same format.

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

/// The schema of a scene file ({"objects": [...]}) or a template file (one object), for the
/// types of `registry`. `$defs/component/<TypeName>` holds each component type.
nlohmann::ordered_json MakeSceneSchema(const TypeRegistry& registry);

}  // namespace engine
