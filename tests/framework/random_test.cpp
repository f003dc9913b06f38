// VVRand bit for bit. The expected numbers come from tests/data/framework/random_reference.py, an
// independent Python model of the generator's rules (its output is pasted here).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "framework/core/RandFunctions.h"
#include "framework/core/VVRand.h"

namespace {

// The generator is taken by reference and moves on by n draws; several tests call this only for
// that effect and drop the numbers.
std::vector<std::uint32_t> draws(VVRand& generator, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(generator.rand());
    return out;
}

TEST(VVRand, FreshSequenceMatchesTheReference) {
    // 40 draws pass the point where the front position wraps (after 28).
    const std::vector<std::uint32_t> expected = {
        0x7be9c1bd, 0x088aa102, 0x3d38509b, 0x746b9fbe, 0x2d04417f, 0x775d4351, 0x53c48d96, 0x02b26e0b,
        0x418fedcf, 0x19dbc19e, 0x78512adb, 0x1a1f5e2b, 0x307d7761, 0x6584c1f0, 0x24e3c36f, 0x2232310f,
        0x2dac5ceb, 0x106e8b5a, 0x5a05a938, 0x5e6392b6, 0x66b90348, 0x75264901, 0x4174f402, 0x618b18a4,
        0x3a6ab4bf, 0x3c4bc289, 0x2657a9a9, 0x4e68589b, 0x09648aa6, 0x3fc489bb, 0x1c1b715c, 0x054e4c63,
        0x484f2abd, 0x5953c1f8, 0x79b9ec22, 0x75536c3d, 0x50b10549, 0x4d7e79b8, 0x7805da48, 0x1240f318,
    };
    VVRand generator;
    EXPECT_EQ(draws(generator, 40), expected);
    // The first draw is (state[3] + state[0]) >> 1 of the initial table.
    EXPECT_EQ(expected[0], static_cast<std::uint32_t>(0x5da1f342u + 0x9a319039u) >> 1);

    VVRand longRun;
    // The sum wraps modulo 2^32 and serves as a checksum over 100000 draws, catching an error that
    // shows only after many trips round the table.
    std::uint32_t sum = 0;
    for (int i = 0; i < 100000; ++i) sum += longRun.rand();
    EXPECT_EQ(sum, 0xcdead016u);
}

TEST(VVRand, SeededSequencesMatchTheReference) {
    VVRand generator;
    generator.seed(12345);
    EXPECT_EQ(draws(generator, 8),
              (std::vector<std::uint32_t>{0x204a6d66, 0x73ba43d3, 0x7b4c03a8, 0x1b9cc042, 0x302326a7,
                                          0x5410ad39, 0x7c73d573, 0x750deb7d}));
    // The two lists overlap: from its second draw on, seed 0 gives what seed 12345 gives from its
    // first, starting with 0x204a6d66.
    generator.seed(0);
    EXPECT_EQ(draws(generator, 8),
              (std::vector<std::uint32_t>{0x15408f21, 0x204a6d66, 0x73ba43d3, 0x7b4c03a8, 0x1b9cc042,
                                          0x302326a7, 0x5410ad39, 0x7c73d573}));
}

TEST(VVRand, SeedingRepeatsAndIgnoresBit31) {
    VVRand a, b;
    a.seed(987654);
    b.seed(987654u | 0x80000000u);
    const auto first = draws(a, 100);
    EXPECT_EQ(draws(b, 100), first);
    // Generator a has 100 draws behind it here, so seeding must put the positions back along with
    // the table, or the sequence would not repeat.
    a.seed(987654);
    EXPECT_EQ(draws(a, 100), first);
    for (std::uint32_t value : first) EXPECT_LT(value, 0x80000000u);
}

TEST(VVRand, ResetAndCopiesTakeStateAndPositions) {
    VVRand drawn;
    // After 57 draws both positions have moved: the front is at 3 + 57 - 31 = 29 and the rear at
    // 57 - 31 = 26. A reset that restored only the table would fail the comparison.
    draws(drawn, 57);
    drawn.reset();
    VVRand fresh;
    EXPECT_EQ(draws(drawn, 50), draws(fresh, 50));

    VVRand original;
    original.seed(42);
    draws(original, 13);
    // Both copies are taken in the middle of the sequence and before the original draws on. If
    // they shared its state, they would continue 40 draws too late.
    VVRand copy(original);
    VVRand assigned;
    assigned = original;
    const auto next = draws(original, 40);
    EXPECT_EQ(draws(copy, 40), next);
    EXPECT_EQ(draws(assigned, 40), next);
}

TEST(VVRand, StatusBlockLayoutAndReplay) {
    VVRand generator;
    const std::vector<unsigned char> fresh = generator.getStatus();
    // Four bytes hold the two positions, and 31 table words of four bytes each make up the other
    // 124.
    ASSERT_EQ(fresh.size(), 128u);
    // Front 3 in bits 16-31, rear 0, little-endian; then the table, little-endian.
    EXPECT_EQ((std::vector<unsigned char>(fresh.begin(), fresh.begin() + 8)),
              (std::vector<unsigned char>{0x00, 0x00, 0x03, 0x00, 0x39, 0x90, 0x31, 0x9a}));
    EXPECT_EQ((std::vector<unsigned char>(fresh.end() - 4, fresh.end())),
              (std::vector<unsigned char>{0xb9, 0x47, 0xfb, 0x27}));

    draws(generator, 30);
    const auto status = generator.getStatus();
    EXPECT_EQ(status[0] | status[1] << 8, 30);  // rear after 30 draws
    // The front starts at 3, so 30 draws bring it to 33, less the 31 entries of the table.
    EXPECT_EQ(status[2] | status[3] << 8, 2);   // front wrapped to 0 at the 28th draw
    const auto next = draws(generator, 70);
    generator.setStatus(status);
    EXPECT_EQ(draws(generator, 70), next);

    // The block alone must carry the whole state, since this generator has never drawn or been
    // seeded.
    VVRand other;
    other.setStatus(status);
    EXPECT_EQ(draws(other, 70), next);
}

TEST(VVRand, SavedStatusIsTheFreshStateUntilSaved) {
    VVRand generator;
    const auto first = draws(generator, 20);
    // Nothing was saved yet, so restoring goes back to the fresh state and the first 20 numbers
    // come again.
    generator.restoreStatus();
    EXPECT_EQ(draws(generator, 20), first);

    generator.saveStatus();
    const auto later = draws(generator, 20);
    generator.reset();  // keeps the saved status
    generator.restoreStatus();
    EXPECT_EQ(draws(generator, 20), later);
}

TEST(VVRand, BadStatusBlocksAreRefused) {
    VVRand generator;
    draws(generator, 5);
    const auto before = generator.getStatus();
    // Three bad blocks follow one another, empty, one byte short and with a bad position; the
    // single comparison afterwards shows that none of them changed anything.
    generator.setStatus({});
    generator.setStatus(std::vector<unsigned char>(127, 0));
    auto badPositions = before;
    // Byte 2 is the low half of the front position, whose valid values are 0 to 30. After 5 draws
    // it held 8 and the high half was 0, so this makes exactly 31.
    badPositions[2] = 31;  // front 31 would index past the state
    generator.setStatus(badPositions);
    EXPECT_EQ(generator.getStatus(), before);

    VVRand copy(generator);  // a copy has no saved status
    // Restoring must do nothing here. The generator is 5 draws in, so falling back to the fresh
    // state would show as a difference.
    copy.restoreStatus();
    EXPECT_EQ(copy.getStatus(), before);
}

TEST(VVRand, RandIntEdges) {
    VVRand generator;
    generator.seed(2024);
    std::vector<int> dice;
    for (int i = 0; i < 12; ++i) dice.push_back(generator.randInt(1, 6));
    // Both ends belong to the range: 1 and 6 each turn up in these twelve throws.
    EXPECT_EQ(dice, (std::vector<int>{2, 5, 6, 1, 5, 2, 2, 2, 2, 2, 2, 3}));
    generator.seed(2024);
    std::vector<int> wide;
    for (int i = 0; i < 6; ++i) wide.push_back(generator.randInt(-1000000, 1000000));
    EXPECT_EQ(wide, (std::vector<int>{-699708, -581043, -966479, 127439, -665610, -499701}));

    for (int i = 0; i < 20; ++i) EXPECT_EQ(generator.randInt(5, 5), 5);

    VVRand up, down;
    up.seed(9);
    down.seed(9);
    // Swapped ends must give the same number from the same draw, not merely one within the range.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(down.randInt(9, 2), up.randInt(2, 9));

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(generator.randInt(0, 1));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));

    // The full range (span 2^32 wraps to 0) does not divide by zero.
    generator.randInt(INT32_MIN, INT32_MAX);
    // The draw is not pinned to a value, so either end is accepted; a signed INT32_MAX + 1 on the
    // way would overflow.
    const int top = generator.randInt(INT32_MAX - 1, INT32_MAX);
    EXPECT_TRUE(top == INT32_MAX - 1 || top == INT32_MAX);
}

TEST(VVRand, RandFloatEdges) {
    VVRand generator;
    generator.seed(7);
    // Each number is the float nearest to a multiple of 0.001, the first being 0.302, and the
    // comparison is exact.
    const std::vector<float> unit = {0.301999986f, 0.83099997f,  0.957000017f, 0.0329999998f,
                                     0.317000002f, 0.279000014f, 0.967999995f, 0.818000019f};
    for (float expected : unit) EXPECT_EQ(generator.randFloat(0, 1), expected);
    generator.seed(7);
    // The same seed does not give the unit values stretched to the new range: 0.302 would become
    // 0.25 + 0.302 * 2.25 = 0.9295, yet the first value is 1.207.
    const std::vector<float> ranged = {1.20700002f, 1.57500005f,  1.46899998f, 1.22800004f,
                                       0.48300001f, 0.279000014f, 2.26300001f, 1.63900006f};
    for (float expected : ranged) EXPECT_EQ(generator.randFloat(0.25f, 2.5f), expected);

    EXPECT_EQ(generator.randFloat(0.25f, 0.25f), 0.25f);
    VVRand up, down;
    up.seed(3);
    down.seed(3);
    for (int i = 0; i < 100; ++i) {
        const float v = down.randFloat(1, 0);
        EXPECT_EQ(v, up.randFloat(0, 1));
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_NEAR(v * 1000.0f, std::round(v * 1000.0f), 1e-3f);  // steps of 0.001
    }
    // Ends that are not multiples of 0.001 clamp the result into the range.
    for (int i = 0; i < 200; ++i) {
        // The only multiple of 0.001 between these ends is 0.001 itself.
        const float v = generator.randFloat(0.0004f, 0.0016f);
        EXPECT_GE(v, 0.0004f);
        EXPECT_LE(v, 0.0016f);
    }
    // Huge or NaN ends neither crash nor leave the range.
    EXPECT_LE(generator.randFloat(0, 1e30f), 1e30f);
    // No result is expected for NaN; the call only has to return.
    generator.randFloat(NAN, 1);
}

TEST(RandFunctions, GlobalGeneratorStartsUnseededAndResets) {
    VVRand fresh;
    // This holds only while nothing in the process has drawn from or seeded the global generator
    // before.
    EXPECT_EQ(vv_rand(), fresh.rand());
    const auto status = vv_randGetStatus();
    EXPECT_EQ(status, fresh.getStatus());
    const int a = vv_randInt(0, 99);
    const float f = vv_randFloat(0, 10);
    // The replay has to ask for the integer first and the float second, as above, because both
    // calls draw from the same sequence.
    vv_randSetStatus(status);
    EXPECT_EQ(vv_randInt(0, 99), a);
    EXPECT_EQ(vv_randFloat(0, 10), f);

    vv_randReset();
    EXPECT_EQ(vv_randGetStatus(), VVRand().getStatus());
    vv_randSeed(12345);
    EXPECT_EQ(vv_rand(), 0x204a6d66u);
    vv_randSeedNow();
    // A seed that differs from run to run leaves no number to expect, so only the range of a draw
    // is checked.
    EXPECT_LT(vv_rand(), 0x80000000u);
}

TEST(RandFunctions, BlurIsStableAndWithinTheSpread) {
    EXPECT_EQ(vv_blurFloat(123.456f), 123.456f);  // defaults leave numbers alone
    EXPECT_EQ(vv_blurInt(77), 77);

    // With 1.0 and 0.1 a number lands between 0.9 and 1.1 times itself: 100 becomes 90.483, and
    // -42 keeps its sign as -39.844.
    vv_blurSetParams(1.0f, 0.1f);
    EXPECT_EQ(vv_blurFloat(100.0f), 90.4830017f);
    EXPECT_EQ(vv_blurFloat(3.5f), 3.71000004f);
    EXPECT_EQ(vv_blurFloat(-42.0f), -39.8440018f);
    EXPECT_EQ(vv_blurFloat(250.0f), 256.869995f);
    // The float result for 250 is about 256.87, so the integer form cuts the fraction off and does
    // not round to 257.
    EXPECT_EQ(vv_blurInt(250), 256);
    for (float x : {0.5f, 7.0f, 1000.0f, 123456.0f}) {
        // The result depends on the number and the parameters alone, so asking again gives the
        // same value. The factors 0.9999 and 1.0001 below leave room for rounding at the ends.
        const float v = vv_blurFloat(x);
        EXPECT_EQ(vv_blurFloat(x), v);
        EXPECT_GE(v, 0.9f * x * 0.9999f);
        EXPECT_LE(v, 1.1f * x * 1.0001f);
    }
    // The blur draws from its own generator.
    const auto before = vv_randGetStatus();
    vv_blurFloat(5.0f);
    EXPECT_EQ(vv_randGetStatus(), before);

    vv_blurSetParams(2.0f, 0.25f);
    EXPECT_EQ(vv_blurFloat(10.0f), 17.7099991f);
    // The parameters are global, so a factor of 1 without spread is put back for whatever runs
    // next in the process.
    vv_blurSetParams(1.0f, 0.0f);
}

}  // namespace
