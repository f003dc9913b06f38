// leveltool play: levels played headless by the bot (tools/play), one JSON line per game on stdout.
//   leveltool play --level N|--file F [--seed S] [--strategy random|largest|greedy|reference|props]
//                  [--games G] [--turns T] [--record FILE] [--board]
//   leveltool play --replay FILE [--board]
// Game g (from 0) is seeded with S + g. --record writes every game's taps and presses with their frames;
// --replay plays such a file's games again frame by frame and prints the same lines. --board prints each
// game's final board after its line (BoardSnapshot's text, as tilepop --replay prints it). Exit status: 0
// when every game kept the invariants, 1 when one did not (or a level could not be played), 2 for a wrong
// command line or an unreadable recording. Depends on the play library and the built resource folder.
#pragma once

#include <string>
#include <vector>

namespace leveltool {

// args: the words after "play".
int playCommand(const std::vector<std::string>& args);

}  // namespace leveltool
