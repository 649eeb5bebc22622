// The solvers: each plays one visit of a sub-scene as a player would, reading what it
// needs from the game's objects (where a figure is drawn, where a plug and its socket are,
// which answer buttons show) and acting through the Player's finger. A solver returns when
// the sub-scene has been left, or when it has done what it can for now (it is called again
// while the sub-scene lasts). The story's revisited sub-scenes read the journal and the
// scripts' state to know which visit this is.
#pragma once
#include <string>
#include "Player.h"

namespace autoplay {

using Solver = void (*)(Player&);

// The solver of a sub-scene by its name in the story, or null when the story has none.
Solver SolverFor(const std::string& subScene);

// One per sub-scene (or kind of sub-scene), in the order of the story.
void SolveRun(Player& p);
void SolveFirstCable(Player& p);
void SolveTitle(Player& p);
void SolveButton(Player& p);
void SolveRow(Player& p);
void SolveCouple(Player& p);  // the night couple and the couple by day
void SolveTwoCables(Player& p);
void SolveChange(Player& p);
void SolveWalkers(Player& p);
void SolveTwoHands(Player& p);
void SolveFingers(Player& p);
void SolveChain(Player& p);
void SolveTwoPairs(Player& p);
void SolveHandsAndFingers(Player& p);
void SolveLightSwitch(Player& p);
void SolveCredits(Player& p);

}  // namespace autoplay
