// Screen metrics: the visible area (the part of the design area on screen, as the engine's view reports
// it), the design area, and the window functions.
//
// Depends on the engine's director and view. Without a view the director answers with its default
// design size (720 x 1280) as both design and visible size, origin (0, 0), and the window counts as
// portrait. The window functions of the desktop build (title, centring, zoom) do nothing here.
// Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

// [SECTION] Visible area
engine::Size vv_vsSize();
engine::Vec2 vv_vsOrigin();
engine::Rect vv_vsRect();
engine::Size vv_vsSize(float fx, float fy);  // (fx x width, fy x height)
engine::Vec2 vv_vsAt(float fx, float fy);    // origin + (fx x width, fy x height); (0.5, 0.5) the centre
engine::Vec2 vv_vsAt(engine::Vec2 fractions);
float vv_vsWidth();
float vv_vsHeight();
float vv_vsWidth(float f);   // f x width
float vv_vsHeight(float f);  // f x height
float vv_vsX();              // origin x
float vv_vsY();              // origin y
float vv_vsX(float f);       // origin x + f x width
float vv_vsY(float f);       // origin y + f x height

// [SECTION] Design area
engine::Size vv_dsSize();    // the view's design resolution
engine::Vec2 vv_dsOrigin();  // (0, 0)
engine::Vec2 vv_dsCenter();  // half the design size
float vv_dsWidth();
float vv_dsHeight();

// [SECTION] Window
// True when the window (the view's frame) is wider than high.
bool vv_frameIsLandscape();
// Applies the design resolution again, as vv_dsAutoSet does.
void vv_frameUpdate();
// Records the wish for a landscape window (and its size); nothing changes on this platform.
void vv_frameSetLandscape(bool landscape, engine::Size size = {});
// Desktop-build window functions: no effect here; vv_frameIsZoom is always false.
void vv_frameSetTitle(const std::string& title);
void vv_frameUpdateTitle();
void vv_frameSetDestopCenter();
void vv_frameSetZoomFactor(float factor);
bool vv_frameIsZoom();
void vv_frameSwitchZoom();
