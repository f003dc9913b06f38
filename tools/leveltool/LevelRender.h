// leveltool render: a level's first board as a PNG, drawn by the real level screen (PageRun) in an
// offscreen frame of 720 x 1280 through the game's own start-up, after the opening (goal presentation
// and pieces' opening animation) has ended: kRenderSeconds of frames at 60 per second.
// The player record is a fresh game kept in a temporary folder (removed afterwards), so guides are
// pending as for a new player and nothing of the user's saved game is read or written; the random
// pieces come from vv_rand seeded with kRenderSeed, so a level always renders the same.
// Depends on PageRunLaunch, the SDL backend's offscreen application and the built resource folder.
#pragma once

#include <cstdint>
#include <string>

namespace leveltool {

inline constexpr double kRenderSeconds = 5.0;
inline constexpr std::uint32_t kRenderSeed = 1;

// Makes the built resource folder the engine's resource root when the default root has none.
void useBuiltResources();
// Renders level `level` (the player record's current level; 0 when unknown) from levelFile ("" for the
// level's own file) into pngPath. False, with a line on stderr, when it could not be drawn or written.
bool renderFirstBoard(int level, const std::string& levelFile, const std::string& pngPath);

}  // namespace leveltool
