// The INI syntax: bytes in, sections of key = value pairs out.
//
// One item per line (lines end at LF; CR and blanks around a line are trimmed away): empty lines,
// comments (';' or '#' first), "[name]" headers (name as written between the brackets, at least one
// character; a repeated section is merged) and "key = value" lines (split at the first '='; both sides
// trimmed; the value may be empty or hold more '='). Keys before any header go to the section "".
// A UTF-8 byte-order mark is dropped from the first line only. Text is bytes (GBK in the game) and is
// compared byte-wise.
//
// The first bad line (empty key, a key repeated in its section, anything else) shows its message box
// (vv_msgBox, with the line number counted from 1 and the raw line) and fails the whole parse.
#pragma once

#include <map>
#include <optional>
#include <string>

using VVIniSection = std::map<std::string, std::string>;    // key -> value
using VVIniSections = std::map<std::string, VVIniSection>;  // section name -> its entries

// The sections of bytes; an empty map after the message box of the first error. fileName only names
// the file in the messages.
VVIniSections vv_iniParse(const std::string& bytes, const std::string& fileName);
// The same, telling an error apart from a file without entries: nullopt after the message box.
std::optional<VVIniSections> vv_iniTryParse(const std::string& bytes, const std::string& fileName);
