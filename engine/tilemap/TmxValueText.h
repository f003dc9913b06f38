// One-line text descriptions of Values, for showing objects and class properties to people:
// maps as "{key: value, ...}" in key order, vectors as "[a, b]", everything else as Value::asString.
//
// Depends on engine/base/Value.h only.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

std::string describeValue(const Value& value);

}  // namespace engine
