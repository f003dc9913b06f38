// The map step: the screen that the tips and help screens open as the level map. The map itself is not in
// the game yet, so the step opens the player's current level (level 1 when the record names none, level
// 150 past the last one) and says so in the log; the arrival code stays in the record for the map.
// Depends on PageData and PageRun. Engine thread only.
#pragma once

class VVScene;

VVScene* createLevelMapScene();
