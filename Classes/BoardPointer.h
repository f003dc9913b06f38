// Desktop habits on the level screen's board: a keyboard cursor and the hover highlight.
//
// Cursor: a frame over one cell, in the board layer (tag kCursorTag). The first arrow key shows it on the
// board's centre cell; each arrow moves it one cell, stopping at the board's edges. pressCursor and
// releaseCursor put a finger down and lift it at the cursor's cell through the real touch path, so a key
// tap counts exactly as a finger's (a guide, a popup over the board or closed input decide the same way).
//
// Hover: the group that a tap at the pointer would clear is lightened gently before the press (a layer of
// translucent cells in the board layer, tag kHoverTag). It follows the pointer and the board every frame,
// and shows nothing while the board's input is closed, off the board, or over a piece that forms no group.
// The group is found by the board's own flood fill; the board's working sets are left as they were.
// Depends on PageRun and the engine's scene graph and touch dispatcher. Engine thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

class PageRun;

namespace boardpointer {

constexpr int kCursorTag = 6160, kHoverTag = 6161;

// The level screen of the running scene, or null when another screen runs.
PageRun* runningLevelScreen();

// Moves the cursor by whole cells (columns right, rows down), showing it first when hidden.
void moveCursor(PageRun& page, int columns, int rows);
// The cursor's cell tag, or -1 while it is hidden.
int cursorCell(const PageRun& page);
// A finger down at the cursor's cell (nothing while hidden or already down), and its lift.
void pressCursor(PageRun& page);
void releaseCursor(PageRun& page);

// The pointer in world (design) points, or nullopt when it left the window or a button went down.
void pointAt(PageRun& page, std::optional<engine::Vec2> worldPoint);
// The cells lightened now (ascending tags).
std::vector<int> hoveredCells(const PageRun& page);

}  // namespace boardpointer
