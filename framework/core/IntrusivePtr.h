// vvboost::intrusive_ptr: the strong pointer that holds the framework's reference-counted singletons.
#pragma once

#include "engine/base/Ref.h"

namespace vvboost {

template <typename T>
using intrusive_ptr = engine::RefPtr<T>;

}  // namespace vvboost
