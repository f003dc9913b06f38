// Shared set-up of the economy tests: the level map of the record on stage (the top bar on it), real
// presses on the bar's items and on the panels' buttons, the labels the bar shows, and the record read
// back from the store's file (the store is closed and opened again first, so nothing is read from
// memory). The clock the game reads is put back to the system clock after each test.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "Classes/GameClock.h"
#include "Classes/PageBuy.h"
#include "Classes/PageMap.h"
#include "engine/services/KeyValueStore.h"
#include "page_run_fixture.h"

namespace economy_test {

using engine::Node;
using engine::Vec2;

// The stored block as the store's file holds it (all zero when it holds no 988-byte record).
struct StoredRecord {
    std::array<std::uint8_t, PageData::kStoredBlockSize> bytes{};
    bool present = false;
    std::int32_t at(std::size_t offset) const {
        std::int32_t value;
        std::memcpy(&value, &bytes[offset], 4);
        return value;
    }
    std::int32_t gold() const { return at(8); }
    std::int32_t lives() const { return at(12); }
    std::int32_t diamonds() const { return at(16); }
    std::int32_t lifeTimer() const { return at(20); }
    std::int32_t signCount() const { return at(40); }
};

inline StoredRecord storedRecord() {
    engine::KeyValueStore::destroyInstance();
    StoredRecord record;
    std::array<std::uint8_t, PageData::kStoredBlockSize + 1> buffer{};
    record.present =
        vv_dataLoad("data", buffer.data(), PageData::kStoredBlockSize) == PageData::kStoredBlockSize;
    if (record.present) std::memcpy(record.bytes.data(), buffer.data(), record.bytes.size());
    return record;
}

class EconomyScreen : public page_run_test::LevelScreen {
protected:
    void TearDown() override {
        gameclock::setNow(std::nullopt);
        LevelScreen::TearDown();
    }
    // The map of the record as it stands, on stage for one frame, and its top bar.
    PageBuy* openMap() {
        scene_ = PageMap::createScene();
        vv_setNewestSceneForMenu(scene_.get());
        stage(1);
        return bar();
    }
    static PageBuy* bar() {
        auto* map = page_run_test::runningPage<PageMap>();
        if (!map) return nullptr;
        for (Node* child : map->getChildren()) {
            if (auto* found = dynamic_cast<PageBuy*>(child)) return found;
        }
        return nullptr;
    }
    static std::string text(const Node* label) {
        auto* shown = dynamic_cast<const VVLabel*>(label);
        return shown ? shown->getString() : "(no label)";
    }
    // The figure and (lives item) countdown shown on an item.
    static std::string figure(PageBuy* top, int item) {
        return labelText(top->item(item), PageBuy::kFigureTag);
    }
    static std::string countdown(PageBuy* top) {
        return labelText(top->item(PageBuy::kLivesItem), PageBuy::kCountdownTag);
    }
    // The text of the label of that tag among the node's children (a button may share the tag).
    static std::string labelText(const Node* parent, int tag) {
        for (const Node* child : parent->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<const VVLabel*>(child)) return text(child);
        }
        return "(no label)";
    }
    static Vec2 centreOnScreen(const Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // A press on a node (a button) at its centre, then frames.
    void press(const Node* node, unsigned framesAfter = 2) {
        headless_->tap(centreOnScreen(node));
        run(framesAfter);
    }
    void pressItem(PageBuy* top, int item, unsigned framesAfter = 2) { press(top->item(item), framesAfter); }
    // The first child of the bar of that panel class, or null.
    template <class Panel>
    static Panel* panelOn(Node* parent) {
        for (Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<Panel*>(child)) return found;
        }
        return nullptr;
    }
    static unsigned seconds(float s) { return static_cast<unsigned>(s * 60 + 0.5f); }
};

}  // namespace economy_test
