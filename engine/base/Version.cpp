/*
 * Returns ENGINE_VERSION_TEXT as it stood when this source was compiled.
 */
#include "engine/base/Version.h"

namespace engine {

const char* engineVersionText() { return ENGINE_VERSION_TEXT; }

}  // namespace engine
