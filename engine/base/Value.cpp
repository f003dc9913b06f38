/*
 * Converts a variant value to the kind the caller asks for, without reporting failure: a kind that
 * cannot be converted gives zero, false or an empty result. Integers pass through saturatedInt()
 * and number text through formatDouble(). Read-only lookups return references to shared empty
 * constants when there is nothing to refer to, while the non-const container accessors change the
 * value itself.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

const Value kNull;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

std::string formatDouble(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Prefer the shortest text that reads back to the same float, as editors write it: plain digits
    // ("10", not "1e+01") wherever %g can give them, exponents only for very small or large numbers.
    const bool plain = std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15;
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        // For 10, precision 1 gives "1e+01", which is skipped, and precision 2 gives "10". For 0.1
        // the first try already reads back equal.
        if (plain && std::strchr(shorter, 'e')) continue;
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    // NaN ends up here, since it never compares equal to itself.
    return buffer;
}

// Values read from files may be far outside int: clamp instead of the undefined conversion; NaN is 0.
int saturatedInt(double v) {
    // Tested first because NaN fails both range checks and would reach the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// type() is the variant's index, so the Type enum and the variant's alternatives must stay in the
// same order.
bool Value::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int>(data_) != 0;
        case Type::Float: return std::get<double>(data_) != 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // Other text is true, even "0.0".
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return false;
    }
}

int Value::asInt() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return saturatedInt(std::get<double>(data_));
        // Reads the leading whole number: "12abc" gives 12 and "1e3" gives 1, whereas asDouble()
        // reads 1000 from the latter. Too large a number is clamped to the int range.
        case Type::String: return saturatedInt(static_cast<double>(std::strtoll(std::get<std::string>(data_).c_str(), nullptr, 10)));
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return std::get<double>(data_);
        case Type::String: return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int>(data_));
        case Type::Float: return formatDouble(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        default: return {};
    }
}

const ValueVector& Value::asVector() const {
    return type() == Type::Vector ? std::get<ValueVector>(data_) : kEmptyVector;
}

const ValueMap& Value::asMap() const { return type() == Type::Map ? std::get<ValueMap>(data_) : kEmptyMap; }

ValueVector& Value::asVector() {
    // Overwrites a value of another kind: calling this on the int 5 loses the 5 and leaves an
    // empty vector. The const overload changes nothing.
    if (type() != Type::Vector) data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

ValueMap& Value::asMap() {
    if (type() != Type::Map) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

const Value& valueAt(const ValueMap& map, std::string_view key) {
    auto it = map.find(key);
    // The reference points into the map and lasts only as long as that entry; for a missing key it
    // refers to a constant.
    return it == map.end() ? kNull : it->second;
}

}  // namespace engine
