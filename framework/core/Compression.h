// zlib compression for server messages, as byte strings. Depends on zlib and the engine's inflate.
//
// vv_uncompress inflates into at most `size` bytes, and grows its buffer with the actual output rather
// than allocating `size` up front, so a forged size cannot make it claim memory the data does not fill.
#pragma once

#include <cstddef>
#include <string>

// A zlib stream (the format of zlib's compress); empty on failure or null data.
std::string vv_compress(const void* data, std::size_t length);
// The inflated bytes of a complete zlib stream; empty when the stream is broken or incomplete, or when
// its output would be larger than `size`.
std::string vv_uncompress(const void* data, std::size_t length, std::size_t size);
