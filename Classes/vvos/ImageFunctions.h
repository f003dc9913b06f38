// Resampling and cropping of RGBA images (the screen snapshots and the pictures made from them). Pure
// pixel work on engine::Image values: no renderer, no files. Sizes and rectangles are in whole pixels:
// a size is truncated, a rectangle's origin rounded down and its size truncated; a size that is not
// positive, not finite or beyond engine::Image's limits gives an empty image. Any thread.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

// Bilinear resampling to size, sampling at pixel centres; alpha of the result is 255. A source side of
// one pixel is stretched (every target pixel on that axis takes the one source pixel). Empty for an
// empty source.
engine::Image vv_imageScale_linear(const engine::Image& image, engine::Size size);

// Resampling in steps of at most 1.7 per side (so that shrinking keeps detail), each step bilinear:
// 1000 -> 100 goes 588, 345, 202, 118, 100. Growing from one pixel takes a first step to two. The
// source itself when it already has the size.
engine::Image vv_imageScale(const engine::Image& image, engine::Size size);

// The rectangle of the source (x, y from the top-left corner) as a new image of the rectangle's size;
// the parts of the rectangle outside the source are transparent black. Empty for an empty rectangle or
// source, or an origin that is not a number.
engine::Image vv_imageCut(const engine::Image& image, engine::Rect rect);

// vv_imageScale(vv_imageCut(image, rect), size).
engine::Image vv_imageCutAndScale(const engine::Image& image, engine::Rect rect, engine::Size size);
