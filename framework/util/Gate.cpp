// The gate's three registries and the png1 placement arithmetic; see Gate.h.
#include "framework/util/Gate.h"

#include <unordered_map>

#include "engine/scene/Node.h"
#include "framework/core/SaturatingTruncate.h"
#include "framework/util/GateDesignSize.h"
#include "framework/util/MsgBox.h"
#include "framework/util/ScreenMetrics.h"

namespace {

// Process-wide, keyed by GBK name; try_emplace keeps the first record of a name.
std::unordered_map<std::string, engine::Vec2> positionRecords;
// Each kind of record has its own map, so a name can have a size but no position or sheet, and
// each lookup misses on its own.
std::unordered_map<std::string, engine::Size> sizeRecords;
std::unordered_map<std::string, std::string> plistRecords;

// (float)(int)value, saturating instead of overflowing for points far outside the gate.
float truncated(float value) {
    return static_cast<float>(vv::saturatingTruncate(value));
}

}  // namespace

engine::Vec2 vv_positionOfPng1InPack(const std::string& name) {
    // find() rather than operator[], which would insert a (0, 0) record on a miss and so make
    // try_emplace reject the real one later.
    auto it = positionRecords.find(name);
    return it == positionRecords.end() ? engine::Vec2() : it->second;
}

engine::Vec2 vv_gateGetPositionOfPng1InScreen(const std::string& name) {
    engine::Vec2 p = vv_positionOfPng1InPack(name) - vv_gateOrigin();
    const engine::Size visible = vv_vsSize();
    const engine::Size gate = vv_gateSize();
    // With a 720 x 960 gate at (0, 160) and a 720 x 1280 visible area, record (101, 201) becomes
    // (101, 41); y scales to 41 * 1280 / 960 = 54.67 and is cut to 54.
    p.x = truncated(p.x * visible.width / gate.width);
    p.y = truncated(p.y * visible.height / gate.height);
    p += vv_vsOrigin();
    // The second cut matters when the visible origin has a fraction: 54 + 10.5 gives 64.
    return {truncated(p.x), truncated(p.y)};
}

engine::Vec2 vv_gatePositionRelateTo(const std::string& nameA, engine::Node* nodeA, const std::string& nameB,
                                     engine::Node* nodeB) {
    const engine::Vec2 from = nodeA ? nodeA->getPosition() : engine::Vec2();
    // With A recorded at (100, 200), B at (130, 180) and nodeA at (50, 50), the result is (80,
    // 30). A name without a record counts as (0, 0), which shifts the result by the other's whole
    // record.
    const engine::Vec2 to = from + (vv_positionOfPng1InPack(nameB) - vv_positionOfPng1InPack(nameA));
    if (nodeB) nodeB->setPosition(to);
    return to;
}

engine::Size vv_gateGetSizeOfPng1(const std::string& name) {
    auto it = sizeRecords.find(name);
    if (it != sizeRecords.end()) return it->second;
    // GBK "找不到大小"
    vv_msgBox("\xD5\xD2\xB2\xBB\xB5\xBD\xB4\xF3\xD0\xA1", "png1=%s", name.c_str());
    // The miss is not stored, so each further query for the name shows the box again until a size
    // is recorded.
    return {};
}

std::string vv_gateGetPlistForPng1(const std::string& name) {
    auto it = plistRecords.find(name);
    return it == plistRecords.end() ? std::string() : it->second;
}

void vv_gateAddPositionRecordOfPng1(const std::string& name, engine::Vec2 position) {
    positionRecords.try_emplace(name, position);
}

void vv_gateAddSizeRecordOfPng1(const std::string& name, engine::Size size) {
    sizeRecords.try_emplace(name, size);
}

void vv_gateAddPlistRecordOfPng1(const std::string& name, const std::string& plist) {
    plistRecords.try_emplace(name, plist);
}
