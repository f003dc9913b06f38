// Leaving a level from a screen pushed over it (pause, defeat): the running level's counters go back
// to 0, the tips screen is to lead on to the map, the record is saved, the pushed screen is popped and
// the level's scene is replaced by the tips screen. Callers set the map's arrival code and take lives
// before. Depends on PageData, PageTips and the framework. Engine thread only.
#pragma once

void leaveLevel();
