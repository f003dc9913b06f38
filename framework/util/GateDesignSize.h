// The layout gate's design modes: the design size of the screen and the gate, the part of the designer's
// canvas (origin and size in canvas coordinates, y up) that is stretched onto the visible area.
//
//   mode  set by                               design size       gate size         gate origin
//                                              portrait/landsc.  portrait/landsc.  portrait/landscape
//   0     vv_gateSetDesignSize1280x720_960     720x1280/1280x720 720x960/960x720   (0,160)/(160,0)
//   1     vv_gateSetDesignSize1280x720_1080    720x1280/1280x720 720x1080/1080x720 (0,100)/(100,0)
//   2     vv_gateSetDesignSize1280x768         768x1280/1280x768 720x1024/1024x720 (24,0)/(128,0)
//
// One process-wide mode, 0 until a setter runs; landscape means the window is wider than high
// (vv_frameIsLandscape). Gate size and origin are computed on first use and kept, except that a kept
// value whose first component is 0 is computed again on the next call; choosing a mode forgets both.
// Depends on the engine's director and view. Engine thread only.
#pragma once

#include "engine/base/Geometry.h"

// The design size of the current mode and orientation.
engine::Size vv_gateDesignSize();
engine::Size vv_gateSize();
engine::Vec2 vv_gateOrigin();

// Sets the view's design resolution to vv_gateDesignSize() with the no-border policy (the design area
// is scaled uniformly to cover the whole window; the overflow is cut off). Nothing without a view.
void vv_dsAutoSet();

// Choose mode 0, 1 or 2, mark the mode as chosen, then vv_dsAutoSet().
void vv_gateSetDesignSize1280x720_960();
void vv_gateSetDesignSize1280x720_1080();
void vv_gateSetDesignSize1280x768();
// True once one of the three setters has run.
bool vv_gateIsDesignSizeChosen();
