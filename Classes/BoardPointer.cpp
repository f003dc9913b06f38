// The board's keyboard cursor and hover highlight; see BoardPointer.h.
#include "Classes/BoardPointer.h"

#include <algorithm>
#include <vector>

#include "Classes/CellCode.h"
#include "Classes/PageRun.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace boardpointer {

namespace {

// Keeps the keyboard cursor and the hover highlight as two child nodes of the level's board layer,
// found again by tag, so their state lives and dies with the board. moveCursor creates the cursor
// node; pressCursor and releaseCursor then send one touch, first as Began and later as Ended,
// through the engine's dispatcher. pointAt stores the pointer in the hover node, which recomputes
// its cells at once and again on each scheduled call. Cells are named by tags holding column *
// kTagStride + row, which is why the code splits them with % and /.
constexpr int kCursorZ = 1000, kHoverZ = 999;  // above every board layer
constexpr int kCursorTouchId = 1;              // the mouse's touch is 0
constexpr float kCursorLine = 8;               // board units: a dark rim with a white line inside it
const engine::Color4B kCursorRim{40, 24, 20, 255}, kCursorColour{255, 255, 255, 255};
const engine::Color4B kHoverColour{255, 255, 255, 80};

// The four sides of a square frame of side size and line width, from (inset, inset).
void addFrame(engine::Node& node, float inset, float size, float line, engine::Color4B colour) {
    // Bottom, top, left and right bars. They overlap in the corners, which does not show with the
    // opaque cursor colours but would with a translucent one.
    const engine::Rect sides[] = {{inset, inset, size, line},
                                  {inset, inset + size - line, size, line},
                                  {inset, inset, line, size},
                                  {inset + size - line, inset, line, size}};
    for (const engine::Rect& side : sides) {
        engine::LayerColor* bar = engine::LayerColor::create(colour, side.size.width, side.size.height);
        bar->setPosition(side.origin);
        node.addChild(bar);
    }
}

// The cursor: its cell and the finger it holds down, if any.
class CursorNode : public engine::Node {
public:
    static CursorNode* create() { return engine::createAutoreleased<CursorNode>(); }
    bool init() override {
        const float size = PageRun::kCellSize;
        addFrame(*this, 0, size, kCursorLine, kCursorRim);
        // The rim covers units 0 to 8 from the cell's edge and this line units 2 to 6, so 2 units
        // of dark stay on either side and the cursor shows on light and dark pieces alike.
        addFrame(*this, 2, size - 4, kCursorLine - 4, kCursorColour);
        setContentSize({size, size});
        return true;
    }

    int cell = -1;
    // Set from pressCursor to releaseCursor: the lift must carry the same touch object as the
    // press.
    engine::RefPtr<engine::Touch> finger;  // down while set
};

// The highlight: the cells shown and the pointer they follow.
class HoverNode : public engine::Node {
public:
    static HoverNode* create() { return engine::createAutoreleased<HoverNode>(); }

    // Kept in world points and converted on each refresh, so the highlight stays right if the
    // board layer moves.
    std::optional<engine::Vec2> pointer;
    // The cells the child nodes stand for now; refreshHover compares against it to avoid
    // rebuilding them.
    std::vector<int> shown;
};

// Whole cells across the board layer; a part of a cell is dropped. Needs a board layer, so callers
// check that first.
int columnsOf(const PageRun& page) {
    return static_cast<int>(page.boardLayer->getContentSize().width) / PageRun::kCellSize;
}
int rowsOf(const PageRun& page) {
    return static_cast<int>(page.boardLayer->getContentSize().height) / PageRun::kCellSize;
}

CursorNode* cursorOf(const PageRun& page) {
    return page.boardLayer ? dynamic_cast<CursorNode*>(page.boardLayer->getChildByTag(kCursorTag)) : nullptr;
}

// TagConverPoint gives the cell's centre, while the frame is drawn from its lower left corner,
// hence the half cell taken off.
void placeCursor(PageRun& page, CursorNode& cursor) {
    const engine::Vec2 centre = page.TagConverPoint(cursor.cell);
    cursor.setPosition(centre - engine::Vec2(PageRun::kCellSize / 2.0f, PageRun::kCellSize / 2.0f));
}

// The group a tap on the cell would clear: the board's flood fill over ordinary pieces, its working
// sets restored afterwards (the hover runs between turns, but must never leave a trace in them).
std::vector<int> groupAt(PageRun& page, int tag) {
    const int row = tag % PageRun::kTagStride, column = tag / PageRun::kTagStride;
    // Must come before hole is indexed. A negative tag is caught too, as % and / then give a
    // negative row or column.
    if (row < 0 || column < 0 || row >= rowsOf(page) || column >= columnsOf(page)) return {};
    const engine::Node* piece = page.pieceLayer->getChildByTag(tag);
    if (!piece || page.levelData.hole[row][column] || !cellcode::isColour(cellcode::codeOf(piece))) return {};
    // Full copies, because the flood fill writes its result into these two members; it starts from
    // empty sets and the copies go back once the group is read out.
    const PageRun::CellSet cleared = page.clearedGroup;
    const PageRun::TagSet visited = page.visitedSet;
    page.clearedGroup.clear();
    page.visitedSet.clear();
    page.CheckFourSides(tag, row, column);
    std::vector<int> group;
    for (const auto& [cell, code] : page.clearedGroup) group.push_back(cell);
    page.clearedGroup = cleared;
    page.visitedSet = visited;
    // A lone piece is no group: one cell gives an empty list, two or more are returned.
    return group.size() > 1 ? group : std::vector<int>{};
}

// Finds the group under the pointer and redraws only when it differs from the one shown. Closed
// input or no pointer leaves the group empty, which removes the old highlight.
void refreshHover(PageRun& page, HoverNode& hover) {
    std::vector<int> group;
    if (page.inputOpen && hover.pointer) {
        const engine::Vec2 point = page.boardLayer->convertToNodeSpace(*hover.pointer);
        if (point.x >= 0 && point.y >= 0) group = groupAt(page, page.PointConverTag(point));
    }
    if (group == hover.shown) return;
    hover.removeAllChildren();
    for (int tag : group) {
        const engine::Vec2 centre = page.TagConverPoint(tag);
        engine::LayerColor* cell =
            engine::LayerColor::create(kHoverColour, PageRun::kCellSize, PageRun::kCellSize);
        cell->setPosition(centre - engine::Vec2(PageRun::kCellSize / 2.0f, PageRun::kCellSize / 2.0f));
        hover.addChild(cell);
    }
    hover.shown = std::move(group);
}

// With make false a missing node stays missing, so clearing the pointer never creates a highlight
// just to hide it.
HoverNode* hoverOf(PageRun& page, bool make) {
    if (!page.boardLayer) return nullptr;
    if (auto* hover = dynamic_cast<HoverNode*>(page.boardLayer->getChildByTag(kHoverTag))) return hover;
    if (!make) return nullptr;
    HoverNode* hover = HoverNode::create();
    page.boardLayer->addChild(hover, kHoverZ, kHoverTag);
    // The callback holds page by reference and the node by plain pointer without retaining either,
    // so the page must outlive the hover node.
    hover->schedule([&page, hover](float) { refreshHover(page, *hover); }, "hover");
    return hover;
}

}  // namespace

PageRun* runningLevelScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        // A page without a board layer is passed over, so callers may use boardLayer of the result
        // directly.
        if (auto* page = dynamic_cast<PageRun*>(child); page && page->boardLayer) return page;
    }
    return nullptr;
}

void moveCursor(PageRun& page, int columns, int rows) {
    // Besides avoiding a null board, this keeps the upper bounds below at 0 or more; std::clamp is
    // undefined when its upper bound is under the lower one.
    if (!page.boardLayer || columnsOf(page) < 1 || rowsOf(page) < 1) return;
    CursorNode* cursor = cursorOf(page);
    if (!cursor) {
        cursor = CursorNode::create();
        // The first call only shows the cursor and ignores the step asked for. On a 9 by 9 board 9
        // / 2 gives row 4, column 4, the centre counted from 0.
        cursor->cell = PageRun::ColandRowChangeTag(rowsOf(page) / 2, columnsOf(page) / 2);
        page.boardLayer->addChild(cursor, kCursorZ, kCursorTag);
    } else {
        // On 9 rows the result stays within 0 to 8: row 8 moved by 1 remains 8.
        const int row = std::clamp(cursor->cell % PageRun::kTagStride + rows, 0, rowsOf(page) - 1);
        const int column = std::clamp(cursor->cell / PageRun::kTagStride + columns, 0, columnsOf(page) - 1);
        cursor->cell = PageRun::ColandRowChangeTag(row, column);
    }
    placeCursor(page, *cursor);
}

int cursorCell(const PageRun& page) {
    const CursorNode* cursor = cursorOf(page);
    return cursor ? cursor->cell : -1;
}

void pressCursor(PageRun& page) {
    CursorNode* cursor = cursorOf(page);
    // A second press before the lift is ignored, so a held key that repeats sends one Began.
    if (!cursor || cursor->finger) return;
    cursor->finger = engine::RefPtr<engine::Touch>(new engine::Touch);
    cursor->finger->release();  // the RefPtr holds the only reference
    cursor->finger->setTouchInfo(
        kCursorTouchId, page.boardLayer->convertToWorldSpace(page.TagConverPoint(cursor->cell)), true);
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(engine::EventTouch::Phase::Began,
                                                                         cursor->finger.get());
}

void releaseCursor(PageRun& page) {
    CursorNode* cursor = cursorOf(page);
    if (!cursor || !cursor->finger) return;
    // The local reference keeps the touch alive through the dispatch. The member is cleared first,
    // so handlers already find the cursor released and nothing here touches the cursor node after
    // they have run.
    engine::RefPtr<engine::Touch> finger = cursor->finger;
    cursor->finger = {};
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(engine::EventTouch::Phase::Ended,
                                                                         finger.get());
}

void pointAt(PageRun& page, std::optional<engine::Vec2> worldPoint) {
    // The node is made only when there is a point to follow; nullopt on an existing node empties
    // its highlight at once.
    if (HoverNode* hover = hoverOf(page, worldPoint.has_value())) {
        hover->pointer = worldPoint;
        refreshHover(page, *hover);
    }
}

std::vector<int> hoveredCells(const PageRun& page) {
    const auto* hover =
        page.boardLayer ? dynamic_cast<const HoverNode*>(page.boardLayer->getChildByTag(kHoverTag)) : nullptr;
    return hover ? hover->shown : std::vector<int>{};
}

}  // namespace boardpointer
