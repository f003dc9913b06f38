// The debug rectangle hint a widget may carry (DebugHints.h), behind the widgets' assignStackLevel and
// assignFileLine. On this platform the stack query gives an empty record and VVRectHint::create gives
// no hint, so the slot stays empty; the widgets still make the calls, as their creators expect.
// Engine thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "framework/util/DebugHints.h"

namespace engine {
class Node;
}

class VVRectHintSlot {
public:
    // A hint naming the source line `level` frames above the caller; level < 0 removes the hint.
    void assignStackLevel(const std::string& name, engine::Node* node, int level) {
        if (level < 0) {
            hint_.reset();
            return;
        }
        const VVStackInfo info = VVStackInfo::getInfoByStackLevel(level + 1);
        assignFileLine(name, node, info.file, info.line);
    }
    // A hint for this file and line, when the file is not empty and the line is not 0.
    void assignFileLine(const std::string& name, engine::Node* node, const std::string& file, int line) {
        if (!file.empty() && line != 0) hint_ = VVRectHint::create(name, node, file, line);
    }
    VVRectHint* get() const { return hint_.get(); }

private:
    engine::RefPtr<VVRectHint> hint_;
};
