// Byte blobs kept as Base64 text (plain, no line breaks) under a key of the engine's key-value store
// (engine::KeyValueStore::getInstance()). Saving only changes the store; the caller flushes it.
// Engine thread only.
#pragma once

// length > 0 stores the bytes' Base64 text, otherwise "".
void vv_dataSave(const char* key, const void* data, int length);
// Decodes the text stored under key into buffer and returns the byte count, with a 0 byte after the
// bytes when there is room. Returns 0 when nothing is stored (buffer[0] becomes 0 if capacity > 0) and
// when the decoded data is larger than capacity (the buffer is left alone).
int vv_dataLoad(const char* key, void* buffer, int capacity);
