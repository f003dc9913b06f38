// vv_dataSave / vv_dataLoad on the engine's key-value store.
#include "framework/core/DataStore.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "framework/core/Base64.h"

// Turns byte blobs into Base64 text for a string-valued store and back. Saving sizes the string
// for the worst case, then cuts it to the encoder's return value minus one; zero-length or null
// data stores an empty string. Loading decodes into a temporary vector first, so the caller's
// buffer is not written until the size is known.
void vv_dataSave(const char* key, const void* data, int length) {
    if (key == nullptr) return;
    std::string text;
    if (length > 0 && data != nullptr) {
        text.resize(static_cast<std::size_t>(vv_base64_encode_len(length)));
        text.resize(static_cast<std::size_t>(
            vv_base64_encode(text.data(), static_cast<const char*>(data), length, false) - 1));
    }
    engine::KeyValueStore::getInstance().setStringForKey(key, text);
}

int vv_dataLoad(const char* key, void* buffer, int capacity) {
    if (key == nullptr || buffer == nullptr) return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    const std::string text = engine::KeyValueStore::getInstance().getStringForKey(key);
    if (text.empty()) {
        if (capacity > 0) bytes[0] = 0;
        return 0;
    }
    std::vector<char> decoded(static_cast<std::size_t>(vv_base64_decode_len(text.c_str())));
    const int length = vv_base64_decode(decoded.data(), text.c_str());
    // Must precede the copy: 10 decoded bytes with a capacity of 8 return 0 and copy nothing.
    if (length > capacity) return 0;
    std::memcpy(bytes, decoded.data(), static_cast<std::size_t>(length));
    if (length < capacity) bytes[length] = 0;
    return length;
}
