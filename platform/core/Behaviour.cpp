/*
 * Looks up the operation when the call is made, so a bad name is logged at once and not after the
 * delay.
 */
#include "platform/core/Behaviour.h"

#include "platform/base/Log.h"

namespace engine {

void Behaviour::InvokeAfter(std::string_view name, double delay) {
  const OperationInfo* op = GetType().FindOperation(name);
  if (!op || op->arg != ArgKind::None) {
    Log::Error(GetLabel() + ": no operation \"" + std::string(name) +
               "\" without arguments to call later; nothing scheduled");
    return;
  }
  GetWorld().Routines().Invoke(*this, *op, delay);
}

}  // namespace engine
