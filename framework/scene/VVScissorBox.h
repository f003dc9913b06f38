// VVScissorBox: the process-wide stack of scissor rectangles behind every clipping node. Each pushed
// box is cut to the one below it, so nested clipping never draws outside its parents; popping restores
// the box below, or at the bottom the view's scissor state from before the first push.
//
// Boxes are in the view's design points; the view converts them to pixels and the renderer follows the
// view. Without a view the boxes are only kept. Pair every push with exactly one pop; a pop on an empty
// stack is logged and ignored. Main thread only (drawing).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

class VVScissorBox {
public:
    static VVScissorBox* getInstance();

    void pushBox(float x, float y, float w, float h);
    void popBox();

    std::size_t getBoxCount() const { return boxes_.size(); }
    // The box in force (the top of the stack); a zero rectangle when the stack is empty.
    engine::Rect getTopBox() const { return boxes_.empty() ? engine::Rect() : boxes_.back(); }

private:
    VVScissorBox() = default;

    std::vector<engine::Rect> boxes_;
    // The view's scissor state when the first box was pushed onto the empty stack.
    bool wasEnabled_ = false;
    engine::Rect previousRect_;
};
