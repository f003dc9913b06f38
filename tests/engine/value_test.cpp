/*
 * Checks how a Value reads as another kind: integers are clamped to the int range, floats print
 * without padding, and a wrong kind or missing key gives an empty or null result. The integer
 * conversions run as one table, each row a named test of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/base/Value.h"

namespace {

using engine::Value;

struct IntCase {
    const char* name;
    Value value;
    int expected;
};

class ValueAsInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ValueAsInt, ConvertsAndClampsInsteadOfOverflowing) { EXPECT_EQ(GetParam().value.asInt(), GetParam().expected); }

// Text is read up to the first character that does not fit, so "-7x" gives -7. 3.9 loses its
// fraction, and 99999999999 lies above INT_MAX and stops there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueAsInt,
    ::testing::Values(IntCase{"Text", Value("12"), 12}, IntCase{"NegativeText", Value("-7x"), -7},
                      IntCase{"Garbage", Value("abc"), 0}, IntCase{"Float", Value(3.9), 3},
                      IntCase{"HugeFloat", Value(1e300), INT_MAX}, IntCase{"HugeNegative", Value(-1e300), INT_MIN},
                      IntCase{"NaN", Value(std::nan("")), 0}, IntCase{"HugeText", Value("99999999999"), INT_MAX},
                      IntCase{"Bool", Value(true), 1}, IntCase{"Null", Value(), 0}),
    [](const ::testing::TestParamInfo<IntCase>& param) { return std::string(param.param.name); });

// 0.5 and 2.25 are exact in binary, so no rounding digits can appear.
TEST(ValueAsString, FloatsReadAsPlainDigits) {
    EXPECT_EQ(Value(10.0).asString(), "10");
    EXPECT_EQ(Value(0.5f).asString(), "0.5");
    EXPECT_EQ(Value(-2.25).asString(), "-2.25");
}

TEST(ValueMaps, MissingKeyIsNullAndWrongKindIsEmpty) {
    engine::ValueMap map{{"a", Value(1)}};
    EXPECT_TRUE(engine::valueAt(map, "b").isNull());
    EXPECT_TRUE(Value(5).asMap().empty());
    EXPECT_TRUE(Value("x").asVector().empty());
}

}  // namespace
