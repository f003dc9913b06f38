// Debug aids that are inert on this platform: the rectangle hint a widget can draw around itself to
// name the source line that made it, and the stack-information query behind it.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// A source file and line; empty (file "" and line 0) when unknown.
struct VVStackInfo {
    std::string file;
    int line = 0;

    // Here both give the empty record: no stack walking on this platform.
    static VVStackInfo getInfoByStackLevel(int level);
    static VVStackInfo getInfoByAddr(const void* address);
};

class VVRectHint : public engine::Ref {
public:
    // No hint on this platform: always null, so the widgets' hint hooks never draw one.
    static VVRectHint* create(const std::string& name, engine::Node* node, const std::string& file, int line);

    // Process-wide switch for showing hints; false at start.
    static void setGlobalEnabled(bool enabled);
    static bool isGlobalEnabled();

private:
    VVRectHint() = default;
};
