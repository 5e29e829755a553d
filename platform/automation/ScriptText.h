#pragma once
// How the runner writes what it reports: numbers, vectors, the clock; the texts it cites go
// through Quote and Shorten (platform/base/Text.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Text.h"
#include "platform/core/Math.h"

namespace engine {

class World;

/// Short text for a number: a float field's 0.1 reads "0.1", not its double expansion.
std::string Number(double d);
std::string Vector(Vec3 v);
/// "t=1.500": the world's scaled time.
std::string Clock(const World& w);

}  // namespace engine
