// The file cipher; see Cipher.h.
#include "framework/core/Cipher.h"

#include <cstring>

#include "framework/core/CodecSettings.h"

namespace {

constexpr char kMarker[] = "vvv!";
// Leaves out the terminating 0 of the array, which is not part of the marker.
constexpr int kMarkerSize = 4;

template <typename Bytes>
Bytes encrypted(const unsigned char* bytes, int length) {
    Bytes out(kMarker, kMarker + kMarkerSize);
    if (bytes != nullptr && length > 0) out.insert(out.end(), bytes, bytes + length);
    // Starts behind the marker, which has to stay readable for the later check. Null or empty
    // input gives the marker alone.
    vv_cipherEncrypt(reinterpret_cast<unsigned char*>(out.data()) + kMarkerSize,
                     static_cast<int>(out.size()) - kMarkerSize);
    return out;
}

template <typename Bytes>
Bytes decrypted(const unsigned char* bytes, int length) {
    // The check also guarantees at least 4 bytes, which the pointer arithmetic below needs. Input
    // holding only the marker gives an empty result as well, so emptiness alone does not mean the
    // marker was absent.
    if (!vv_cipherIsEncrypted(bytes, length)) return {};
    Bytes out(bytes + kMarkerSize, bytes + length);
    vv_cipherDecrypt(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(out.size()));
    return out;
}

const unsigned char* bytesOf(const std::string& data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

}  // namespace

bool vv_cipherIsEncrypted(const unsigned char* bytes, int length) {
    // The length is tested first so that memcmp does not read past short input.
    return bytes != nullptr && length >= kMarkerSize && std::memcmp(bytes, kMarker, kMarkerSize) == 0;
}

bool vv_cipherIsEncrypted(const std::string& data) {
    return vv_cipherIsEncrypted(bytesOf(data), static_cast<int>(data.size()));
}

bool vv_cipherIsEncrypted(const std::vector<unsigned char>& bytes) {
    return vv_cipherIsEncrypted(bytes.data(), static_cast<int>(bytes.size()));
}

void vv_cipherEncrypt(unsigned char* buf, int length) {
    if (buf == nullptr) return;
    const auto& key = vv_codecSettings().cipherKey;
    // The key position counts from the start of buf, so data must be processed from its first byte
    // or in pieces that start at multiples of the key size.
    for (int i = 0; i < length; ++i) {
        // With byte 250 and key byte 20 the sum 270 is cut to 14 and gives 241; a second pass cuts
        // 261 to 5 and gives 250 again.
        buf[i] = static_cast<unsigned char>(
            255 - ((buf[i] + key[static_cast<std::size_t>(i) % key.size()]) & 0xFF));
    }
}

void vv_cipherDecrypt(unsigned char* buf, int length) {
    vv_cipherEncrypt(buf, length);
}

std::string vv_cipherEncryptD(const std::string& data) {
    // Input that already has the marker is not detected but enciphered once more, and then takes
    // two decrypting calls to read.
    return encrypted<std::string>(bytesOf(data), static_cast<int>(data.size()));
}

std::string vv_cipherEncryptC(const unsigned char* bytes, int length) {
    return encrypted<std::string>(bytes, length);
}

std::vector<unsigned char> vv_cipherEncryptV(const std::vector<unsigned char>& bytes) {
    return encrypted<std::vector<unsigned char>>(bytes.data(), static_cast<int>(bytes.size()));
}

std::string vv_cipherDecryptD(const std::string& data) {
    return decrypted<std::string>(bytesOf(data), static_cast<int>(data.size()));
}

std::string vv_cipherDecryptC(const unsigned char* bytes, int length) {
    return decrypted<std::string>(bytes, length);
}

std::vector<unsigned char> vv_cipherDecryptV(const std::vector<unsigned char>& bytes) {
    return decrypted<std::vector<unsigned char>>(bytes.data(), static_cast<int>(bytes.size()));
}
