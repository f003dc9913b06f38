// The balance command: every level (or a range) played by the bot with N seeds across worker
// processes, one per core (each runs its own play harness), progress on stderr; writes a CSV of level,
// mode, win rate, mean moves (or seconds) left when won, mean goal left when lost, mean turns and mean
// shuffles, and draws the chart of win rate by level against the target band (balance_chart.py).
//   leveltool balance [--seeds N] [--strategy S] [--jobs J] [--from A] [--to B] [--csv FILE]
//                     [--chart FILE.png]
// Exit status: 0 when every game ran without a violation, 1 otherwise, 2 for a wrong command line.
#pragma once

#include <string>
#include <vector>

namespace leveltool {

int balanceCommand(const std::vector<std::string>& args);

}  // namespace leveltool
