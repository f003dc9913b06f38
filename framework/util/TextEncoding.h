// Converters between the framework's three text forms: GBK narrow strings (Windows code page 936, the
// form of every text in the game's code, INI files and labels), wide strings (one UTF-16 code unit per
// wchar_t, even though wchar_t is 32 bits here) and UTF-8 (what the engine, the OS and the server take);
// plus URL percent-encoding.
//
// Nothing here fails: bytes or units that cannot be converted become "?" (see each function).
// Depends on the generated code page 936 tables (Cp936Tables.h).
#pragma once

#include <string>

// GBK -> wide. A lead byte 0x81-0xFE takes the next byte with it; a pair whose trail byte is below 0x40,
// 0x7F or 0xFF, and a lead byte at the end, give "?". 0x80 is U+20AC, 0xFF is U+F8F5.
std::wstring vv_gbkToWchar(const std::string& text);
// Wide -> GBK, with Windows' best-fit replacements. Units without a mapping, U+0000 and values above
// U+FFFF give "?".
std::string vv_wcharToGbk(const std::wstring& text);
// UTF-8 -> wide. Malformed sequences give one "?" per maximal broken prefix; a character beyond U+FFFF
// gives "??" (as wide as a surrogate pair); encoded surrogates give "?". Overlong forms are accepted.
std::wstring vv_utf8ToWchar(const std::string& text);
// Wide -> UTF-8. Surrogate pairs are joined; a lone surrogate gives U+FFFD. A value U+10000-U+10FFFF
// held in one wchar_t is written as that character, larger values as U+FFFD.
std::string vv_wcharToUtf8(const std::wstring& text);

// Both go through wide text; a text that vv_isAscii accepts is returned unchanged.
std::string vv_utf8ToGbk(const std::string& text);
std::string vv_gbkToUtf8(const std::string& text);

// True when no byte before the first zero byte is 0x80 or above.
bool vv_isAscii(const std::string& text);

// Percent-encoding of the UTF-8 form: letters, digits and $-._!'()* stay, every other byte is "%XX"
// (upper-case hex), so a space is "%20".
std::string vv_wcharToUrl(const std::wstring& text);
std::string vv_gbkToUrl(const std::string& text);
