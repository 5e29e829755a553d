// Precompiled for the test programs built on platform/core (tests/CMakeLists.txt): the engine's
// common headers and GoogleTest's.
#pragma once

#include <gtest/gtest.h>

#include "engine.h"
