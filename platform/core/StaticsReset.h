#pragma once
// Run-wide values kept outside any world (a behaviour's statics) start again from their first
// values with each new World, as in a fresh run of the game. A scene load leaves them untouched:
// only a new World resets them. Every static a type names in its description is registered when
// the type is (TypeRegistry::Add); what a type keeps that no script reads registers its own reset
// with ResetWithEachWorld.

#include <functional>

namespace engine {

/// Adds a reset that every World runs when it is made. Call once per static (at registration),
/// never from a behaviour's callbacks.
void ResetWithEachWorld(std::function<void()> reset);

/// Runs every reset, in the order they were added. World's constructor calls it.
void ResetStatics();

}  // namespace engine
