// Strategy: how the level tool's bot chooses (tools/play/Bot.h): random, largest, greedy, reference (Monte
// Carlo look-ahead) and props (greedy that also arms the props when they pay). Names as the command line
// and recordings write them; a recorded game starts from its strategy's player record (RecordedLevel.h).
// No dependencies.
#pragma once

#include <optional>
#include <string>

namespace play {

enum class Strategy { Random, Largest, Greedy, Reference, Props };

std::optional<Strategy> parseStrategy(const std::string& name);
const char* strategyName(Strategy strategy);

}  // namespace play
