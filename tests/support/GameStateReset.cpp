/*
 * Gives tests one call that resets the shared game state.
 */
#include "state/GameState.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

void resetGameState() { gameState().reset(); }

}  // namespace bl::test
