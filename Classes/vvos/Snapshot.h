// Screen snapshots for sharing and for the pause and defeat screens' backgrounds: the frame the
// director shows now as an RGBA image, at full or half size, saved on request in the save directory;
// and an image written as a JPEG file (quality 90, baseline). Depends on the engine's frame capture
// (the director's renderer and running scene), libjpeg, and the image codec for PNG files. Engine thread
// only, between frames.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
class Texture2D;
}  // namespace engine
class VVSprite;

// The current frame, first row at the top, straight alpha; with half set, w / 2 x h / 2 pixels (an odd
// last row or column is dropped), each channel the rounded mean of a 2 x 2 block. The second flag has no
// effect. Empty when there is no frame to capture (no renderer or no running scene).
engine::Image vv_snapShootImage(bool half, bool unused = false);
// A texture of vv_snapShootImage (autoreleased), or null when there is no frame.
engine::Texture2D* vv_snapShootTexture(bool half, bool unused = false);
// A sprite of that texture scaled to the visible width (the pause and defeat screens show it behind
// their panels); null when there is no frame.
VVSprite* vv_snapShootSprite(bool half);

// Saves vv_snapShootImage(half) in the save directory (vv_fileGetSaveDir) as
// "YYYY-MM-DD_hh-mm-ss_mmm_WxH.jpg" (or ".png"): local time to the millisecond, then the saved image's
// width and height. Returns the file's full path (GBK, as the save directory), or "" with a logged line
// when there is no frame or the file cannot be written. The second flag has no effect.
std::string vv_snapShootAndSaveJpg(bool half, bool unused = false);
std::string vv_snapShootAndSavePng(bool half, bool unused = false);

// Writes the image's colours (alpha dropped) as a JPEG file at path (as the operating system takes it),
// replacing the file atomically. False, with a logged line, for an empty image or when the file cannot
// be written.
bool vv_imageSaveToFile(const engine::Image& image, const std::string& path);
// Always an empty block: pictures are encoded only into files (vv_imageSaveToFile).
std::vector<unsigned char> vv_imageToJpg(const engine::Image& image);
