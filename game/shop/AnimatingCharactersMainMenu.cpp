/*
 * Plays the parade as one timed routine that swaps groups at 0.5, 4, 9.5 and 16 seconds.
 */
#include "game/shop/AnimatingCharactersMainMenu.h"

namespace game {

void AnimatingCharactersMainMenu::Set(std::initializer_list<int> characters, bool shown) {
  for (int c : characters) AnimatingCharacters[c]->SetActive(shown);
}

engine::Routine AnimatingCharactersMainMenu::Delay() {
  // Only the last group is hidden up front; 0 to 5 keep the state the scene gave them until their
  // turn.
  Set({6, 7, 8}, false);
  co_await engine::Wait(0.5);
  Set({0, 1}, true);
  co_await engine::Wait(3.5);
  Set({0, 1}, false);
  Set({2, 3}, true);
  co_await engine::Wait(5.5);
  Set({2, 3}, false);
  Set({4, 5}, true);
  co_await engine::Wait(6.5);
  Set({4, 5}, false);
  Set({6, 7, 8}, true);  // the last group stays
}

}  // namespace game
