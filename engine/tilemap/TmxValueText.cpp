/*
 * Builds the text by recursion: maps and vectors put the descriptions of their items between
 * brackets, and other values end the recursion with their own string.
 */
#include "engine/tilemap/TmxValueText.h"

namespace engine {

std::string describeValue(const Value& value) {
    switch (value.type()) {
        case Value::Type::Map: {
            std::string text = "{";
            for (const auto& [key, item] : value.asMap()) {
                // Each entry adds at least its colon, so a length above 1 means an entry came
                // before.
                if (text.size() > 1) text += ", ";
                text += key + ": " + describeValue(item);
            }
            return text + "}";
        }
        case Value::Type::Vector: {
            std::string text = "[";
            for (const Value& item : value.asVector()) {
                if (text.size() > 1) text += ", ";
                text += describeValue(item);
            }
            return text + "]";
        }
        default: return value.asString();
    }
}

}  // namespace engine
