// Writes what the engine read from a TMX map as text for people: size and tile size, tile sets with
// their tiles' properties, each tile layer with its GID rows (flags masked off, one row per line,
// space separated), object groups with their objects, and every property, one per line.
//
// Property values appear as their text form (Value::asString; class values as describeValue), with
// line breaks written as \n so each property keeps to one line. Depends on engine/tilemap.
#pragma once

#include <ostream>

#include "engine/tilemap/TmxMap.h"

namespace tmxinfo {

void writeTmxReport(const engine::TmxMap& map, std::ostream& out);

}  // namespace tmxinfo
