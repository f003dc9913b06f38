// The engine build's version text, compiled into the engine library, so a caller built against other
// headers can tell that the library it runs with is not the one it was built for.
#pragma once

namespace engine {

const char* engineVersionText();

}  // namespace engine
