/*
 * Turns the call text stored in a binding into a component and one of its operations, then runs
 * it. CallBinding resolves afresh on each call, so a target that has gone or lacks the operation
 * is logged instead of called. The call itself goes through the Guard of the component's world,
 * which is why an object outside a world is refused.
 */
#include "platform/ui/Bindings.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

std::pair<Component*, const OperationInfo*> ResolveBinding(const Binding& binding, std::string& error) {
  GameObject* target = binding.target.get();
  if (!target) {
    error = "the bound object is gone";
    return {nullptr, nullptr};
  }
  std::string_view call = binding.call;
  std::string_view typeName;
  // "Door.Open" asks for Open on a Door component only, while "Open" alone accepts any type. The
  // last dot splits, so a type name may contain dots itself.
  if (auto dot = call.rfind('.'); dot != std::string_view::npos) {
    typeName = call.substr(0, dot);
    call = call.substr(dot + 1);
  }
  for (const auto& c : target->Components()) {
    if (!typeName.empty() && c->GetType().name != typeName) continue;
    // The first match in component order wins; a component of the right type without the operation
    // is passed over.
    if (const OperationInfo* op = c->GetType().FindOperation(call)) return {c.get(), op};
  }
  error = target->GetPath() + " has no operation " + binding.call;
  return {nullptr, nullptr};
}

bool CallBinding(const Binding& binding) {
  std::string error;
  // Named, not a structured binding: clang before 16 cannot capture one in the lambda below.
  const auto resolved = ResolveBinding(binding, error);
  Component* component = resolved.first;
  const OperationInfo* op = resolved.second;
  if (!component) {
    Log::Error("button call " + binding.call + ": " + error);
    return false;
  }
  World* world = component->GetGameObject().GetWorld();
  if (!world) {
    Log::Error("button call " + binding.call + ": " + component->GetLabel() + " is not in a world");
    return false;
  }
  // Named copies: clang 14 cannot capture structured bindings.
  Component* target = component;
  const OperationInfo* operation = op;
  world->Guard(*component, op->name.c_str(), [&] { operation->call(*target, binding.argument); });
  // True means the call was handed to the guard; it does not tell how the operation ended.
  return true;
}

}  // namespace engine
