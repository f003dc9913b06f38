// Sprite-sheet property lists of formats 0, 1 and 2 into frames; see GateSheetFormat.h.
#include "framework/util/GateSheetFormat.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "framework/util/Log.h"
#include "framework/util/TextEncoding.h"

namespace vv {
namespace {

// Reads the brace-and-comma geometry strings of formats 1 and 2, such as "{{2,2},{100,50}}", with
// spaces allowed between the parts and nothing else.
class GeometryText {
public:
    // Keeps a view, not a copy, so the text must outlive the reader. decodeFormat1Or2 uses each
    // reader within the expression that fetched the string.
    explicit GeometryText(std::string_view text) : text_(text) {}

    // "{a,b}" as a whole string.
    std::optional<engine::Vec2> pair() {
        // The pair alone is not enough: "{1,2}x" reads as a pair but fails atEnd(), so it is
        // rejected as a whole.
        std::optional<engine::Vec2> p = readPair();
        return p && atEnd() ? p : std::nullopt;
    }
    // "{{x,y},{w,h}}" as a whole string.
    std::optional<engine::Rect> rect() {
        // For "{{2,2},{100,50}}" this takes the outer brace, reads (2,2), takes the comma, reads
        // (100,50), then needs the closing brace and the end of the text: a 100 x 50 rectangle at
        // (2,2).
        if (!take('{')) return std::nullopt;
        std::optional<engine::Vec2> origin = readPair();
        if (!origin || !take(',')) return std::nullopt;
        std::optional<engine::Vec2> size = readPair();
        if (!size || !take('}') || !atEnd()) return std::nullopt;
        return engine::Rect(*origin, engine::Size(size->x, size->y));
    }

private:
    void skipSpaces() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    // Consumes c if it comes next after spaces. Skipped spaces stay consumed on failure, which is
    // harmless because a failed step ends the whole parse; nothing backtracks.
    bool take(char c) {
        skipSpaces();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool atEnd() {
        skipSpaces();
        return at_ == text_.size();
    }
    std::optional<float> readNumber() {
        skipSpaces();
        float value = 0;
        const char* begin = text_.data() + at_;
        // from_chars ignores the locale, so the decimal sign is a point everywhere, and it does
        // not skip blanks itself, hence skipSpaces() first. It stops at the first character that
        // is not part of the number: on "2,2}" it yields 2 and leaves at_ on the comma. It also
        // accepts "inf" and "nan", which the isfinite test turns away.
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
        at_ += static_cast<std::size_t>(end - begin);
        return value;
    }
    std::optional<engine::Vec2> readPair() {
        if (!take('{')) return std::nullopt;
        std::optional<float> a = readNumber();
        if (!a || !take(',')) return std::nullopt;
        std::optional<float> b = readNumber();
        if (!b || !take('}')) return std::nullopt;
        return engine::Vec2(*a, *b);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

bool finite(float value) {
    return std::isfinite(value);
}

// A frame the texture and the sprite can use: finite numbers, sizes not negative, not left of or
// above the texture's corner.
bool plausible(const GateSheetFrame& f) {
    // The finite tests are needed beside the comparisons, because infinity would pass ">= 0". Zero
    // sizes are accepted, and the offset may be negative. The right and bottom edges cannot be
    // judged here, without the texture; fitsTexture in GateSheets.cpp does that.
    const engine::Rect& r = f.rect;
    return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height) &&
           finite(f.offset.x) && finite(f.offset.y) && finite(f.sourceSize.width) &&
           finite(f.sourceSize.height) && r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 &&
           r.size.height >= 0 && f.sourceSize.width >= 0 && f.sourceSize.height >= 0;
}

// Has no failure result of its own: the numbers are taken as they convert, and plausible() decides
// afterwards whether the frame is kept. rotated keeps its default, false.
GateSheetFrame decodeFormat0(const engine::ValueMap& d) {
    GateSheetFrame f;
    f.rect = {engine::valueAt(d, "x").asFloat(), engine::valueAt(d, "y").asFloat(),
              engine::valueAt(d, "width").asFloat(), engine::valueAt(d, "height").asFloat()};
    f.offset = {engine::valueAt(d, "offsetX").asFloat(), engine::valueAt(d, "offsetY").asFloat()};
    // Converted before taking the absolute value, so the smallest int cannot overflow.
    f.sourceSize = {std::fabs(static_cast<float>(engine::valueAt(d, "originalWidth").asInt())),
                    std::fabs(static_cast<float>(engine::valueAt(d, "originalHeight").asInt()))};
    return f;
}

// All three strings must parse; if one does not, the whole frame is refused rather than filled
// with zeros.
std::optional<GateSheetFrame> decodeFormat1Or2(const engine::ValueMap& d, int format) {
    std::optional<engine::Rect> rect = GeometryText(engine::valueAt(d, "frame").asString()).rect();
    std::optional<engine::Vec2> offset = GeometryText(engine::valueAt(d, "offset").asString()).pair();
    std::optional<engine::Vec2> source = GeometryText(engine::valueAt(d, "sourceSize").asString()).pair();
    if (!rect || !offset || !source) return std::nullopt;
    GateSheetFrame f;
    f.rect = *rect;
    f.offset = *offset;
    f.sourceSize = {source->x, source->y};
    // The format is tested first, so a "rotated" entry in a format 1 sheet has no effect.
    f.rotated = format == 2 && engine::valueAt(d, "rotated").asBool();
    return f;
}

}  // namespace

// The caller can tell two cases apart: nothing means there was no "frames" dict, while a sheet
// with an empty frame list means it was read but gave no usable frame. vv_gateParsePlist marks the
// sheet as parsed only in the second case.
std::optional<GateSheet> decodeGateSheet(const engine::ValueMap& plist, const std::string& sheetName) {
    const engine::Value& frames = engine::valueAt(plist, "frames");
    if (frames.type() != engine::Value::Type::Map) return std::nullopt;
    const engine::ValueMap& metadata = engine::valueAt(plist, "metadata").asMap();

    GateSheet sheet;
    sheet.format = engine::valueAt(metadata, "format").asInt();
    sheet.textureFileName = engine::valueAt(metadata, "textureFileName").asString();
    if (sheet.format < 0 || sheet.format > 2) {
        __VVLOG(__FILE__, __LINE__)
        ("sheet %s: frame format %d is not read; no frames taken", sheetName.c_str(), sheet.format);
        // Returned as a sheet without frames, not as nothing, so vv_gateParsePlist marks it and
        // does not read it again.
        return sheet;
    }
    for (const auto& [name, value] : frames.asMap()) {
        std::optional<GateSheetFrame> frame;
        if (value.type() == engine::Value::Type::Map) {
            const engine::ValueMap& d = value.asMap();
            frame = sheet.format == 0 ? decodeFormat0(d) : decodeFormat1Or2(d, sheet.format);
        }
        // One test for three failures: an entry that is not a dict leaves frame empty, unreadable
        // strings give no frame, and plausible() refuses bad numbers. The emptiness check must
        // come first, since *frame needs a value.
        if (!frame || !plausible(*frame)) {
            __VVLOG(__FILE__, __LINE__)
            ("sheet %s: frame %s is unreadable and left out", sheetName.c_str(), vv_utf8ToGbk(name).c_str());
            continue;
        }
        frame->name = name;
        sheet.frames.push_back(std::move(*frame));
    }
    return sheet;
}

}  // namespace vv
