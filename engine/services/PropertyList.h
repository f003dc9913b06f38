// Reading XML property lists (the format Apple's tools write) into engine values.
//
// Elements map to values: dict -> ValueMap, array -> ValueVector, string -> string, integer -> int
// (a number outside int's range becomes a float value), real -> float, true/false -> bool,
// date -> its text, data -> its base64 text with whitespace removed. Text is taken with XML escapes and
// CDATA resolved. In a dict a repeated key keeps its last value.
// Limits: UTF-8 text only (binary property lists are not read); containers nest at most
// kMaxPropertyListDepth deep.
// Any other element, a dict key without a value, a value without a key or a number that does not read
// whole is an error: the parse fails with a message naming the line, and nothing partial is returned.
//
// Depends on: pugixml, engine/base/Value.h, FileUtils (for the file readers), Log.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

inline constexpr int kMaxPropertyListDepth = 256;

// Parses property-list text. On failure returns nullopt and, when error is given, stores why.
std::optional<Value> parsePropertyList(std::string_view xmlText, std::string* error = nullptr);

// Reads a property-list file found through FileUtils whose top value is a dict (or an array).
// A missing or broken file, or a top value of the other kind, logs a line and yields an empty result.
ValueMap readPropertyListMap(const std::string& fileName);
ValueVector readPropertyListVector(const std::string& fileName);

}  // namespace engine
