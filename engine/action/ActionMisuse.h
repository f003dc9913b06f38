// Reports a programming error in how an action or the action manager is used (null action, bad
// rate, a target that lacks a needed interface). The caller then falls back to doing nothing harmful.
#pragma once

#include <string_view>

namespace engine {

// Writes "engine action: <message>" to standard error.
void reportActionMisuse(std::string_view message);

}  // namespace engine
