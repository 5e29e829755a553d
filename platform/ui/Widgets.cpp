#include "platform/ui/Widgets.h"

#include "platform/ui/Bindings.h"

namespace engine {

bool Button::Click() {
  bool ok = true;
  List<Binding> calls = onClick;  // a call may change the bindings
  for (const Binding& b : calls) ok = CallBinding(b) && ok;
  return ok;
}

void InputField::Type(std::string value) {
  if (characterLimit > 0 && value.size() > static_cast<std::size_t>(characterLimit)) value.resize(characterLimit);
  text = std::move(value);
  List<Binding> calls = onEndEdit;
  for (const Binding& b : calls) CallBinding(b);
}

}  // namespace engine
