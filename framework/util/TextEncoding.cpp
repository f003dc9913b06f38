// GBK, UTF-16-in-wchar_t and UTF-8 converters; see TextEncoding.h for the rules.
#include "framework/util/TextEncoding.h"

#include <cstring>

#include "framework/util/Cp936Tables.h"

namespace {

constexpr wchar_t kUnknown = L'?';

bool isContinuation(unsigned char byte) {
    // The top two bits must be 10, which covers 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}
bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes one code point as one to four bytes, leading bits first: 0x20AC becomes E2 82 AC. It does
// no checking, so callers must keep out surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, unsigned code) {
    auto put = [&out](unsigned byte) { out.push_back(static_cast<char>(byte)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6);
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3F));
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::wstring vv_gbkToWchar(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned byte = bytes[i];
        if (byte < 0x80) {
            out.push_back(static_cast<wchar_t>(byte));
        } else if (byte == 0x80) {
            out.push_back(L'\x20AC');
        } else if (byte == 0xFF) {
            out.push_back(L'\xF8F5');
        } else if (i + 1 == size) {
            // A lead byte at the very end has no trail byte to read, so it becomes one question
            // mark.
            out.push_back(kUnknown);
        } else {
            // The trail byte is consumed before it is checked, so an invalid pair such as 81 20
            // yields a single question mark and the 20 is not output.
            const unsigned trail = bytes[++i];
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
                out.push_back(kUnknown);
            } else {
                // Each lead byte owns one row of the table. Trail 0x7F has no column, so trails
                // from 0x80 up move down by one: 0x7E is column 62, 0x80 is column 63 and 0xFE is
                // column 189.
                const std::size_t index = (byte - vv::cp936::kFirstLead) * vv::cp936::kTrailsPerLead +
                                          (trail - 0x40) - (trail >= 0x80 ? 1 : 0);
                out.push_back(static_cast<wchar_t>(vv::cp936::kDecodeTable[index]));
            }
        }
    }
    return out;
}

std::string vv_wcharToGbk(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const wchar_t unit : text) {
        // wchar_t may be signed; as an unsigned value a negative unit becomes very large and fails
        // the bounds test instead of indexing before the table.
        const auto value = static_cast<std::uint32_t>(unit);
        const unsigned code = value < vv::cp936::kEncodeTableSize ? vv::cp936::kEncodeTable[value] : 0;
        // Code 0 stands for no GBK equivalent, both for units beyond the table and for zero
        // entries in it.
        if (code == 0) {
            out.push_back('?');
        } else if (code <= 0x80 || code == 0xFF) {
            out.push_back(static_cast<char>(code));
        } else {
            // Two-byte codes hold the lead in the high byte, so 0xB4F3 is written as B4 F3.
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

std::wstring vv_utf8ToWchar(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Number of continuation bytes present right after position i, up to want.
    auto continuations = [&](std::size_t i, std::size_t want) {
        std::size_t n = 0;
        while (n < want && i + 1 + n < size && isContinuation(bytes[i + 1 + n])) ++n;
        return n;
    };
    std::size_t i = 0;
    while (i < size) {
        // The lead byte decides how many continuation bytes are wanted and which of its low bits
        // start the code.
        const unsigned lead = bytes[i];
        std::size_t want = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            want = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            want = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            want = 3;
            code = lead & 0x07;
        } else {
            out.push_back(kUnknown);  // stray continuation byte or 0xF8-0xFF
            ++i;
            continue;
        }
        const std::size_t have = continuations(i, want);
        if (have < want) {
            // The lead and the continuation bytes that did follow make one broken sequence.
            out.push_back(kUnknown);
            // Only the bytes that belonged to the broken sequence are skipped. In E4 BD 41 one
            // continuation byte is found, so i advances by 2 and the 41 is still read as "A".
            i += 1 + have;
            continue;
        }
        // Each continuation byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
        for (std::size_t k = 1; k <= want; ++k) code = code << 6 | (bytes[i + k] & 0x3F);
        i += 1 + want;
        if (want == 3) {
            // Four-byte sequences are not decoded to a character. A code in the supplementary
            // range gives two question marks, as many as its UTF-16 surrogate pair has units;
            // other values give one.
            out.append(code >= 0x10000 && code <= 0x10FFFF ? L"??" : L"?");
        } else if (want == 2 && code >= 0xD800 && code <= 0xDFFF) {
            // Three-byte sequences that spell a surrogate, such as ED A0 80 for 0xD800, are
            // refused, so this function never outputs surrogate units.
            out.push_back(kUnknown);
        } else {
            out.push_back(static_cast<wchar_t>(code));
        }
    }
    return out;
}

std::string vv_wcharToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 3);
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        if (isHighSurrogate(unit) && i + 1 < size &&
            isLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            // The increment consumes the low half too, so the loop does not meet it again as a
            // lone surrogate.
            const auto low = static_cast<std::uint32_t>(text[++i]);
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) {
            // Lone surrogates and values beyond Unicode become U+FFFD here, not the question mark
            // the other converters use.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string vv_utf8ToGbk(const std::string& text) {
    // ASCII bytes are the same in both encodings, so such a text skips the two conversions through
    // wide characters.
    return vv_isAscii(text) ? text : vv_wcharToGbk(vv_utf8ToWchar(text));
}

std::string vv_gbkToUtf8(const std::string& text) {
    return vv_isAscii(text) ? text : vv_wcharToUtf8(vv_gbkToWchar(text));
}

bool vv_isAscii(const std::string& text) {
    for (const char c : text) {
        // The check ends at the first zero byte, as for a C string; later bytes do not affect the
        // answer.
        if (c == '\0') return true;
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::string vv_wcharToUrl(const std::wstring& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr const char* kKept = "$-._!'()*";
    std::string out;
    for (const char c : vv_wcharToUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alnum =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        // strchr also matches the terminator of kKept, so without the zero test a zero byte would
        // be kept raw instead of becoming %00.
        if (alnum || (byte != 0 && std::strchr(kKept, byte) != nullptr)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first, then low: a space (0x20) becomes %20.
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

std::string vv_gbkToUrl(const std::string& text) {
    // The text passes through wide characters, so the escaped bytes are UTF-8, not the GBK bytes
    // given.
    return vv_wcharToUrl(vv_gbkToWchar(text));
}
