// RecordedLevel: a recorded game's level screen as it starts, the same in the game and in the level
// tool: a fresh player record (the tutorial guides' flags cleared, so no guide is built, and no booster
// chosen) as the game's strategy has it (prepareRecord), the step-limit state cleared, the recording's
// level, and vv_rand seeded just before the screen is made. The record is changed in memory and may be
// saved later: use a throwaway store. Also the point where a recorded tap on a cell goes down.
// Depends on PageRun, PageData, StepLimitSquare and the framework. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "Classes/replay/TapRecording.h"
#include "engine/base/Geometry.h"

class PageData;
class PageRun;
class VVScene;

namespace play {

// The record a props game starts from: all five props unlocked, kStartingStock of each and
// kStartingDiamonds, enough for a few purchases. The other strategies keep the fresh record.
inline constexpr int kStartingStock = 1, kStartingDiamonds = 100;
void prepareRecord(Strategy strategy, PageData& data);

// The level screen's scene, not yet on stage; null when the screen could not be made. A level file the
// game refuses still gives a scene, whose PageRun has levelRefused set. prepareRecord, when given,
// changes the fresh record before the level is made.
VVScene* createRecordedLevelScene(const LevelSource& source, std::uint32_t seed,
                                  const std::function<void(PageData&)>& prepareRecord);

// The level screen of a scene made above, or null.
PageRun* levelScreenOf(VVScene* scene);

// The design point of a cell's centre, where a tap on it goes down.
engine::Vec2 cellTouchPoint(const PageRun& page, int tag);

}  // namespace play
