/*
 * Turns the JSON text of a skeleton into a VVSpineInfo, with bad input reported through return
 * values and not by exceptions. read parses the whole text into a document, then takes it section
 * by section; the small helpers check the type of a value before converting it, so an odd part
 * costs only itself and mostly adds a line to problems. The lookups at the end of the loading,
 * findAnimation and hasSkin, are plain searches by exact name.
 */
#include "framework/scene/VVSpineData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;  // keeps the file's order of animations and skins

// Finds the parser's reason without exceptions: sax_parse reports it to parse_error.
class ErrorCatcher : public nlohmann::json_sax<Json> {
public:
    std::string reason;
    // The value handlers all let the parse go on, since only parse_error has something to keep.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        reason = e.what();
        return false;
    }
};

// Uses find because operator[] on a const object requires the key to exist. The pointer leads into
// the document and is good only while that lives.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string stringOr(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

// A finite number, or the fallback.
float numberOr(const Json& object, const char* key, float fallback) {
    const Json* value = member(object, key);
    if (!value || !value->is_number()) return fallback;
    const double number = value->get<double>();
    // The bound lies just under the largest float, about 3.4e38; converting a double beyond the
    // float range would be undefined. A value of 1e39 therefore gives the fallback.
    return std::isfinite(number) && std::fabs(number) <= 3.0e38 ? static_cast<float>(number) : fallback;
}

// The "name" of every object of an array section ("bones", "slots", skins from 3.8).
std::vector<std::string> namesOf(const Json& array, const char* section, std::vector<std::string>& problems) {
    // Entries without a name are left out, so an index into the result can differ from the index
    // in the file.
    std::vector<std::string> names;
    for (const Json& entry : array) {
        const Json* name = entry.is_object() ? member(entry, "name") : nullptr;
        if (name && name->is_string())
            names.push_back(name->get<std::string>());
        else
            problems.push_back(std::string("an entry of \"") + section + "\" has no name");
    }
    return names;
}

// The latest "time" of the keys below a timeline node; keys without one are at 0.
float latestKey(const Json& node, int depth) {
    if (depth > VVSpineInfo::kMaxDepth) return 0;
    float latest = 0;
    if (node.is_object()) {
        // An object counts its own time and then those below it: in {"bones": {"hip": {"rotate":
        // [{}, {"time": 1.5}]}}} the second key is reached at depth 4 and gives 1.5. Starting from
        // 0, negative times never count.
        latest = std::max(latest, numberOr(node, "time", 0));
        for (const auto& [key, child] : node.items()) {
            if (child.is_structured()) latest = std::max(latest, latestKey(child, depth + 1));
        }
    } else if (node.is_array()) {
        for (const Json& child : node) latest = std::max(latest, latestKey(child, depth + 1));
    }
    return latest;
}

VVSpineAnimation readAnimation(const std::string& name, const Json& body,
                               std::vector<std::string>& problems) {
    VVSpineAnimation animation;
    animation.name = name;
    // The whole body is searched, events included: with the last bone key at 2 and an event at 3
    // the animation lasts 3 seconds.
    animation.duration = latestKey(body, 0);
    const Json* events = member(body, "events");
    if (!events) return animation;
    if (!events->is_array()) {
        problems.push_back("the events of animation \"" + name + "\" are not a list");
        return animation;
    }
    for (const Json& key : *events) {
        const Json* event = key.is_object() ? member(key, "name") : nullptr;
        if (!event || !event->is_string()) {
            problems.push_back("an event of animation \"" + name + "\" has no name");
            continue;
        }
        // Raised to at least 0, which with the duration above keeps each event within 0..duration.
        animation.events.push_back({std::max(0.0f, numberOr(key, "time", 0)), event->get<std::string>()});
    }
    // VVSpine::fireEvents walks this list in order, so sorting it makes the callbacks of a pass
    // come by time.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const VVSpineEvent& a, const VVSpineEvent& b) { return a.time < b.time; });
    return animation;
}

// A section of the expected kind, or null (with a problem when it is there but of another kind).
const Json* section(const Json& root, const char* key, bool wantArray, std::vector<std::string>& problems) {
    const Json* value = member(root, key);
    if (!value) return nullptr;
    if (wantArray ? value->is_array() : value->is_object()) return value;
    problems.push_back(std::string("\"") + key + "\" is not " + (wantArray ? "a list" : "an object"));
    return nullptr;
}

}  // namespace

// The pointer is into the animations vector: changing that vector can leave it dangling, and
// VVSpine's tracks hold on to such pointers.
const VVSpineAnimation* VVSpineInfo::findAnimation(const std::string& name) const {
    auto it = std::find_if(animations.begin(), animations.end(),
                           [&](const VVSpineAnimation& a) { return a.name == name; });
    return it == animations.end() ? nullptr : &*it;
}

bool VVSpineInfo::hasSkin(const std::string& name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

bool VVSpineInfo::read(const std::string& text, float scale, VVSpineInfo& out, std::string& error,
                       std::vector<std::string>& problems) {
    // Cleared first, so that each refusal below leaves it empty, with the scale back at 1.
    out = {};
    if (text.size() > kMaxBytes) {
        error = "more than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // With exceptions off, a failed parse gives a discarded value and no reason. Only then is the
    // text parsed a second time, by the catcher, to get one.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        ErrorCatcher catcher;
        Json::sax_parse(text, &catcher);
        error = catcher.reason.empty() ? "not JSON" : catcher.reason;
        return false;
    }
    if (!root.is_object()) {
        error = "the top of the file is not an object";
        return false;
    }

    VVSpineInfo info;
    info.skeleton.scale = scale;
    if (const Json* skeleton = section(root, "skeleton", false, problems)) {
        info.skeleton.hash = stringOr(*skeleton, "hash", "");
        info.skeleton.version = stringOr(*skeleton, "spine", "");
        // Already in node units: a width of 200 at scale 0.5 is kept as 100.
        info.skeleton.width = numberOr(*skeleton, "width", 0) * scale;
        info.skeleton.height = numberOr(*skeleton, "height", 0) * scale;
    }
    if (const Json* bones = section(root, "bones", true, problems))
        info.skeleton.bones = namesOf(*bones, "bones", problems);
    if (const Json* slots = section(root, "slots", true, problems))
        info.skeleton.slots = namesOf(*slots, "slots", problems);
    if (const Json* events = section(root, "events", false, problems)) {
        for (const auto& [name, definition] : events->items()) info.skeleton.eventNames.push_back(name);
    }
    // Fetched with member, not section, because a list and an object are both accepted here.
    if (const Json* skins = member(root, "skins")) {
        if (skins->is_array()) {
            info.skins = namesOf(*skins, "skins", problems);
        } else if (skins->is_object()) {
            for (const auto& [name, attachments] : skins->items()) info.skins.push_back(name);
        } else {
            problems.push_back("\"skins\" is neither a list nor an object");
        }
    }
    if (const Json* animations = section(root, "animations", false, problems)) {
        for (const auto& [name, body] : animations->items()) {
            if (body.is_object())
                info.animations.push_back(readAnimation(name, body, problems));
            else
                problems.push_back("animation \"" + name + "\" is not an object");
        }
    }
    // Handed over only once everything is read, so the caller never gets a half-filled result.
    out = std::move(info);
    return true;
}
