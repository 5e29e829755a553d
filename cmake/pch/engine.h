// Precompiled once for every library built on platform/core and once for the test programs
// (CMakeLists.txt, FORMSHIFT_PCH, on in clang builds): the standard headers and the engine's own headers that nearly
// every file includes, parsed once rather than in each file. Files still include what they use:
// a build with -DFORMSHIFT_PCH=OFF must compile as well.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
