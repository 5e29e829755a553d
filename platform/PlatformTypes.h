#pragma once

namespace engine {
/// Makes the engine's and kits' component types known by name to scene files and scripts.
void RegisterPlatformTypes();
}  // namespace engine
