/*
 * Writes one line per misuse to standard error, bounded by length because a string_view need not
 * be null-terminated.
 */
#include "engine/action/ActionMisuse.h"

#include <cstdio>

namespace engine {

void reportActionMisuse(std::string_view message) {
    std::fprintf(stderr, "engine action: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace engine
