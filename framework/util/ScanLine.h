// The measuring grid: a developer overlay on the running scene with lines at every tenth of the
// visible area (the middle ones red, the others blue), for checking where things sit on screen.
//
// The grid is a layer of colour layers added to the running scene on top of everything; each line is
// 2 points wide and drawn over a wider, faint band of its colour. The layer has a touch listener that
// does not swallow: while a finger is down it shows a green crosshair at the touch point, and it logs
// the point (design points and fractions of the visible area) when the touch begins and ends. The grid
// is measured when it is shown; it does not follow later changes of the visible area.
// All state lives in the scene graph, so a scene change drops the grid with its scene.
// Depends on the director (running scene, visible area) and the log. Main thread only.
#pragma once

// The grid layer's place in the running scene.
inline constexpr int VV_SCAN_LINE_TAG = 187855235;
inline constexpr int VV_SCAN_LINE_Z_ORDER = 2147483647;

// Adds the grid to the running scene; when it is already there, only makes it visible. Without a
// running scene nothing happens (a log line says so).
void vv_scanLineShow();
// Removes the grid from the running scene, if it is there.
void vv_scanLineHide();
// True when the running scene holds the grid and the grid is visible.
bool vv_scanLineIsShowing();
// Hides the grid when it is showing, shows it otherwise.
void vv_scanLineSwitch();
