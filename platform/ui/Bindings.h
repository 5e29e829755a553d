#pragma once
// Calling what a button (or an event) is bound to in the scene.

#include <string>

#include "platform/core/Reflection.h"

namespace engine {

/// Finds the bound operation on the target's components and calls it inside the engine's fault
/// boundary. Returns false (after logging why) when the target or operation is missing.
bool CallBinding(const Binding& binding);

/// The component and operation a binding names, or {nullptr, nullptr} with `error` set.
std::pair<Component*, const OperationInfo*> ResolveBinding(const Binding& binding, std::string& error);

}  // namespace engine
