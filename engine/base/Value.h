// A variant value (null, bool, int, float, string, vector, string-keyed map): what property lists,
// tile-map properties and configuration read into. Conversions between kinds follow text rules:
// "12" reads as int 12, true as "true", and anything unreadable as 0, false or "".
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

class Value {
public:
    enum class Type { Null, Bool, Int, Float, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(static_cast<double>(v)) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v) : data_(std::move(v)) {}
    Value(ValueMap v) : data_(std::move(v)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Vector and map access; a value of another kind yields an empty one.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& asVector();
    ValueMap& asMap();

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int, double, std::string, ValueVector, ValueMap> data_;
};

// Lookup helpers for maps read from files: a missing key yields the null value.
const Value& valueAt(const ValueMap& map, std::string_view key);

}  // namespace engine
