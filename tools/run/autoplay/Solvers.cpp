/*
 * Maps a sub-scene's name to the function that plays it, through a table built on the first call
 * and kept from then on.
 */
#include "Solvers.h"

#include <map>

namespace autoplay {

Solver SolverFor(const std::string& subScene) {
    static const std::map<std::string, Solver> kSolvers = {
        {"Run", SolveRun},
        {"First Cable", SolveFirstCable},
        {"Title", SolveTitle},
        {"Button", SolveButton},
        {"Row", SolveRow},
        {"Night Couple", SolveCouple},
        {"Two Cables", SolveTwoCables},
        {"Change", SolveChange},
        {"Couple By Day", SolveCouple},
        {"Walkers", SolveWalkers},
        {"Two Hands", SolveTwoHands},
        {"Fingers", SolveFingers},
        {"Chain", SolveChain},
        {"Two Pairs", SolveTwoPairs},
        {"Hands and Fingers", SolveHandsAndFingers},
        {"Light Switch", SolveLightSwitch},
        {"The End", SolveCredits},
    };
    // The match is exact, case and spaces included. find is used because operator[] would insert
    // missing names and cannot work on a const map.
    auto it = kSolvers.find(subScene);
    return it == kSolvers.end() ? nullptr : it->second;
}

}  // namespace autoplay
