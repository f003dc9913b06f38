// Sprite sheets through the layout gate: reading their records, loading them on demand with their png1
// frames, the start-up resource scan, texture memory and purging.
//
// Reading a sheet (GateSheetFormat.h for the formats) records, for each frame N, the sheet for N and
// N + "1" and, unless the engine's sprite-frame cache already has both names, their size and position
// records (Gate.h). Compiling also loads the texture and adds two sprite frames to the engine's cache:
//   N         the texture rectangle with the sheet's offset and untrimmed size
//   N + "1"   the same rectangle, offset (0, 0), untrimmed size = the rectangle's size
// Sheet and texture names given here are GBK; they reach the engine as UTF-8 and are found through its
// search paths. Records are keyed by the GBK form of the frame names, the engine's frames by the names
// as the sheet spells them (UTF-8). A sheet that cannot be read or has no "frames" is not marked and is
// tried again next time; a frame whose rectangle does not fit in the texture is left out with a log line.
// Depends on Gate, GateSheetFormat, GateResourceList, the engine's property-list reader and its texture
// and sprite-frame caches. Engine thread only.
#pragma once

#include <string>
#include <vector>

// Reads the sheet's records without loading its texture; once per sheet.
void vv_gateParsePlist(const std::string& sheet);
// Parses if needed, then (once per sheet until vv_gatePurgeCachedData) loads the texture and adds the
// sprite frames. The texture: the given name, else the sheet's metadata "textureFileName", either taken
// beside the sheet when such a file is there and as given otherwise; else the sheet's name with its last
// extension replaced by ".png". A texture that cannot be loaded leaves the sheet unloaded (tried again on
// the next call; the log line is written once per sheet and texture).
void vv_gateCompilePlist(const std::string& sheet, const std::string& texture = "");
// vv_gateCompilePlist of the name's sheet record, unless it has none or it is VV_GATE_STANDALONE_IMAGE.
void vv_gateCompilePlistForPng1(const std::string& name);
// Starts decoding the textures of the sheets of these frames (those not loaded yet) side by side on
// worker threads (engine::TextureCache::prefetch), so that a screen that is about to show them
// waits for the slowest decoding rather than for all of them in turn.
void vv_gatePrefetchForPng1(const std::vector<std::string>& names);

// Routes the engine's sprite-sheet loading (SpriteFrameCache::addSpriteFramesWithFile) through
// vv_gateCompilePlist; framework start-up calls it.
void vv_gateInstallLoaders();
// The start-up scan over the resource list: every ".plist" is parsed, every ".png" whose path has no
// "._" gets the sheet record VV_GATE_STANDALONE_IMAGE.
void vv_gateScanResources();

// MiB held by the engine's texture cache: the sum of width x height x bits per pixel / 8, / 2^20.
float vv_gateGetMemoryUsage();
// Forgets which sheets are loaded, then drops every cached sprite frame and every cached texture that
// nothing else uses; sheets load again on demand. Sprites already made keep their textures.
void vv_gatePurgeCachedData();
