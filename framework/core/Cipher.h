// The framework's file cipher, which protects INI resources: the marker "vvv!" followed by the payload
// with byte i turned into 255 - ((b + key[i mod 8]) mod 256). The transform is its own inverse. The key
// is the one of CodecSettings.h; data enciphered with one key reads back only with the same key.
//
// Byte strings (std::string) serve as the data buffer type. Data shorter than the marker or starting
// otherwise counts as not enciphered, and the decrypting functions give an empty result for it.
#pragma once

#include <string>
#include <vector>

bool vv_cipherIsEncrypted(const unsigned char* bytes, int length);
bool vv_cipherIsEncrypted(const std::string& data);
bool vv_cipherIsEncrypted(const std::vector<unsigned char>& bytes);

// The transform in place, the same routine both ways.
void vv_cipherEncrypt(unsigned char* buf, int length);
void vv_cipherDecrypt(unsigned char* buf, int length);

// Marker + enciphered copy.
std::string vv_cipherEncryptD(const std::string& data);
std::string vv_cipherEncryptC(const unsigned char* bytes, int length);
std::vector<unsigned char> vv_cipherEncryptV(const std::vector<unsigned char>& bytes);

// The deciphered payload of marked input; empty for anything else.
std::string vv_cipherDecryptD(const std::string& data);
std::string vv_cipherDecryptC(const unsigned char* bytes, int length);
std::vector<unsigned char> vv_cipherDecryptV(const std::vector<unsigned char>& bytes);
