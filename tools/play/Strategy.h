// Strategy: how the bot chooses (Bot.h): random, largest, greedy, reference (Monte Carlo look-ahead) and
// props (greedy that also arms the props when they pay). Names as the command line and recordings write
// them. No dependencies.
#pragma once

#include <optional>
#include <string>

namespace play {

enum class Strategy { Random, Largest, Greedy, Reference, Props };

std::optional<Strategy> parseStrategy(const std::string& name);
const char* strategyName(Strategy strategy);

}  // namespace play
