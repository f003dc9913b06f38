// Base64 decoding (the standard alphabet, RFC 4648) of text read from data files: TMX tile data and
// the images embedded in particle descriptions.
//
// White space anywhere is skipped; '=' padding is optional but nothing may follow it. Depends on
// nothing but the standard library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fills out with the decoded bytes and returns true, or returns false with the reason in error.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& error);

}  // namespace engine
