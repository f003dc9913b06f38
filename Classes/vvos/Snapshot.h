// Screen snapshots for sharing: the frame the director shows now as an RGBA image, at full or half
// size, and an image written as a JPEG file (quality 90, baseline). Depends on the engine's frame
// capture (the director's renderer and running scene) and libjpeg. Engine thread only, between frames.
#pragma once

#include <string>

#include "engine/render/Image.h"

// The current frame, first row at the top, straight alpha; with half set, w / 2 x h / 2 pixels (an odd
// last row or column is dropped), each channel the rounded mean of a 2 x 2 block. The second flag has no
// effect. Empty when there is no frame to capture (no renderer or no running scene).
engine::Image vv_snapShootImage(bool half, bool unused = false);

// Writes the image's colours (alpha dropped) as a JPEG file at path (as the operating system takes it),
// replacing the file atomically. False, with a logged line, for an empty image or when the file cannot
// be written.
bool vv_imageSaveToFile(const engine::Image& image, const std::string& path);
