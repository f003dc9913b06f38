// Parsing, compiling and scanning sprite sheets for the layout gate; see GateSheets.h.
#include "framework/util/GateSheets.h"

#include <optional>
#include <unordered_set>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"
#include "framework/util/FileFunctions.h"
#include "framework/util/Gate.h"
#include "framework/util/GateResourceList.h"
#include "framework/util/GateSheetFormat.h"
#include "framework/util/Log.h"
#include "framework/util/TextEncoding.h"

namespace {

// Engine textures are RGBA 8888.
constexpr double kBitsPerPixel = 32;

std::unordered_set<std::string> parsedSheets;  // GBK sheet names
// Sheets whose sprite frames were added to the engine's cache. vv_gatePurgeCachedData clears this
// set but not parsedSheets, because the records stay valid without the textures.
std::unordered_set<std::string> loadedSheets;

// Reads and decodes the property list anew on each call; no decoded sheet is kept. The UTF-8 name
// finds the file, the GBK name goes into log lines.
std::optional<vv::GateSheet> readSheet(const std::string& sheet) {
    return vv::decodeGateSheet(engine::readPropertyListMap(vv_gbkToUtf8(sheet)), sheet);
}

bool fitsTexture(const vv::GateSheetFrame& frame, const engine::Texture2D& texture) {
    const engine::Rect& r = frame.rect;
    // A rotated frame swaps its extent: 100 x 50 at (2,2) covers 50 x 100 texels, so the texture
    // must be at least 52 wide and 102 high. The left and top edges need no test, as plausible()
    // has already refused negative origins.
    const float wide = frame.rotated ? r.size.height : r.size.width;
    const float high = frame.rotated ? r.size.width : r.size.height;
    return r.origin.x + wide <= static_cast<float>(texture.getPixelsWide()) &&
           r.origin.y + high <= static_cast<float>(texture.getPixelsHigh());
}

// Records (and, with a texture, sprite frames) for every frame of a decoded sheet.
void recordSheet(const std::string& sheet, const vv::GateSheet& decoded, engine::Texture2D* texture) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    for (const vv::GateSheetFrame& frame : decoded.frames) {
        if (texture && !fitsTexture(frame, *texture)) {
            __VVLOG(__FILE__, __LINE__)
            ("sheet %s: frame %s lies outside its texture and is left out", sheet.c_str(),
             vv_utf8ToGbk(frame.name).c_str());
            continue;
        }
        const std::string name = vv_utf8ToGbk(frame.name);
        // The same second name in both encodings: GBK as the key of the gate's records, UTF-8 as
        // the key in the engine's cache.
        const std::string png1 = name + "1";
        const std::string enginePng1 = frame.name + "1";
        vv_gateAddPlistRecordOfPng1(name, sheet);
        vv_gateAddPlistRecordOfPng1(png1, sheet);
        // The sheet records above are written even when the cache has both names; only the size
        // and position records and the sprite frames are skipped. If just one name is cached, both
        // are added again.
        if (cache.isSpriteFrameExist(frame.name) && cache.isSpriteFrameExist(enginePng1)) continue;

        // The centre of the untrimmed image, measured from its lower left corner: a 100 x 60 image
        // gives (50,30). With an offset of (5,-3) the trimmed part is then centred at (55,27), the
        // position recorded for png1.
        const engine::Vec2 centre(frame.sourceSize.width / 2, frame.sourceSize.height / 2);
        vv_gateAddSizeRecordOfPng1(name, frame.sourceSize);
        vv_gateAddPositionRecordOfPng1(name, centre);
        vv_gateAddSizeRecordOfPng1(png1, frame.rect.size);
        vv_gateAddPositionRecordOfPng1(png1, centre + frame.offset);
        // The call from vv_gateParsePlist ends here for each frame: records only, no sprite
        // frames.
        if (!texture) continue;
        cache.addSpriteFrame(
            engine::SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.sourceSize),
            frame.name);
        // With no offset and the rectangle's own size as source size, this frame behaves like an
        // image that was never trimmed.
        cache.addSpriteFrame(
            engine::SpriteFrame::create(texture, frame.rect, frame.rotated, {}, frame.rect.size), enginePng1);
    }
}

// Keeps the slash so that a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives "".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot counts only after the last slash. "ui/a.plist" becomes "ui/a.png", but in "v1.2/sheet"
    // the dot belongs to the directory, so the result is "v1.2/sheet.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// The texture file of a sheet, as a UTF-8 name for the engine.
std::string textureFileFor(const std::string& sheetUtf8, const std::string& given,
                           const std::string& metadata) {
    const std::string& name = !given.empty() ? given : metadata;
    if (name.empty()) return withPngExtension(sheetUtf8);
    // An absolute path must not be joined to the sheet's directory.
    if (name.front() == '/') return name;
    // Packers name the texture relative to the sheet; callers often give a resource name instead.
    const std::string beside = directoryOf(sheetUtf8) + name;
    // For "ui/a.plist" and "a.png" this tries "ui/a.png" and falls back to "a.png", which the
    // engine then looks up itself.
    return engine::FileUtils::getInstance().isFileExist(beside) ? beside : name;
}

}  // namespace

void vv_gateParsePlist(const std::string& sheet) {
    if (parsedSheets.contains(sheet)) return;
    std::optional<vv::GateSheet> decoded = readSheet(sheet);
    if (!decoded) return;
    recordSheet(sheet, *decoded, nullptr);
    // Marked last, so a sheet that could not be decoded is not taken for a parsed one.
    parsedSheets.insert(sheet);
}

void vv_gateCompilePlist(const std::string& sheet, const std::string& texture) {
    // Comes before the texture is touched, so the size and position records exist even if the
    // texture cannot be loaded.
    vv_gateParsePlist(sheet);
    if (loadedSheets.contains(sheet)) return;
    std::optional<vv::GateSheet> decoded = readSheet(sheet);
    if (!decoded) return;
    const std::string textureFile =
        textureFileFor(vv_gbkToUtf8(sheet), vv_gbkToUtf8(texture), decoded->textureFileName);
    engine::Texture2D* loaded = engine::TextureCache::getInstance().addImage(textureFile);
    if (!loaded) {
        // Every sprite of the sheet asks again (each frame, on some screens): the line is written once.
        if (engine::isFirstReport("gate sheet texture " + sheet + " " + textureFile)) {
            __VVLOG(__FILE__, __LINE__)
            ("sheet %s: texture %s cannot be loaded", sheet.c_str(), vv_utf8ToGbk(textureFile).c_str());
        }
        return;
    }
    recordSheet(sheet, *decoded, loaded);
    // The key is the sheet alone: once loaded, a later call that names another texture returns
    // early until the cache is purged.
    loadedSheets.insert(sheet);
}

void vv_gateCompilePlistForPng1(const std::string& name) {
    const std::string sheet = vv_gateGetPlistForPng1(name);
    if (sheet.empty() || sheet == VV_GATE_STANDALONE_IMAGE) return;
    vv_gateCompilePlist(sheet);
}

void vv_gatePrefetchForPng1(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        const std::string sheet = vv_gateGetPlistForPng1(name);
        if (sheet.empty() || sheet == VV_GATE_STANDALONE_IMAGE || loadedSheets.contains(sheet)) continue;
        // Derives the file exactly as vv_gateCompilePlist does when no texture is given, so the
        // image decoded ahead is the one asked for later.
        if (std::optional<vv::GateSheet> decoded = readSheet(sheet))
            files.push_back(textureFileFor(vv_gbkToUtf8(sheet), "", decoded->textureFileName));
    }
    // Marks nothing as loaded; the sprite frames still come from vv_gateCompilePlist.
    engine::TextureCache::getInstance().prefetch(files);
}

void vv_gateInstallLoaders() {
    engine::SpriteFrameCache::getInstance().setSheetLoader(
        [](const std::string& sheet, const std::string& texture) {
            // The engine passes UTF-8 names, while the sets of parsed and loaded sheets are keyed
            // by GBK names. Without the conversion one sheet could be entered under two spellings.
            vv_gateCompilePlist(vv_utf8ToGbk(sheet), vv_utf8ToGbk(texture));
        });
}

void vv_gateScanResources() {
    vv_fileEnumResource([](const std::string& path) {
        if (vv_fileIsSuffix(path, ".plist")) {
            vv_gateParsePlist(path);
        } else if (vv_fileIsSuffix(path, ".png") && path.find("._") == std::string::npos) {
            // The marker tells vv_gateCompilePlistForPng1 and vv_gatePrefetchForPng1 that there is
            // no sheet to load for this image.
            vv_gateAddPlistRecordOfPng1(path, VV_GATE_STANDALONE_IMAGE);
        }
        // True would stop the enumeration, so the scan returns false to reach the end of the list.
        return false;
    });
}

float vv_gateGetMemoryUsage() {
    double bytes = 0;
    for (const auto& [key, texture] : engine::TextureCache::getInstance().getTextures()) {
        // The cast makes the whole product a double, so large textures cannot overflow an int. A
        // 1024 x 1024 texture counts 4,194,304 bytes, which is 4 MiB.
        bytes += static_cast<double>(texture->getPixelsWide()) * texture->getPixelsHigh() * kBitsPerPixel / 8;
    }
    return static_cast<float>(bytes / (1024.0 * 1024.0));
}

void vv_gatePurgeCachedData() {
    // Without this, vv_gateCompilePlist would take the sheets for loaded and never put back the
    // frames removed below.
    loadedSheets.clear();
    // Frames first: they hold their textures, which are unused only once the frames are gone.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
}
