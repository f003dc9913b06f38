// The strategies' names (Strategy.h).
#include "Classes/replay/Strategy.h"

namespace play {

// Maps the strategies to the words of the command line and recordings and back. The two functions
// must hold the same pairs, or a written game line would not read back. Matching is exact; an
// unknown word gives nullopt.
std::optional<Strategy> parseStrategy(const std::string& name) {
    if (name == "random") return Strategy::Random;
    if (name == "largest") return Strategy::Largest;
    if (name == "greedy") return Strategy::Greedy;
    if (name == "reference") return Strategy::Reference;
    if (name == "props") return Strategy::Props;
    return std::nullopt;
}

const char* strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Random:
            return "random";
        case Strategy::Largest:
            return "largest";
        case Strategy::Greedy:
            return "greedy";
        case Strategy::Reference:
            return "reference";
        case Strategy::Props:
            return "props";
    }
    return "?";
}

}  // namespace play
