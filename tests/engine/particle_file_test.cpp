// Particle descriptions from files: every designer key reaches its setting, bad descriptions are
// refused with the reason (files: null and a message naming the file), textures come from the file
// beside the description, the search paths or the embedded PNG, and the game's own effects load.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/particles/ParticleDescription.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/services/PropertyList.h"
#include "particle_test_fixture.h"

using namespace engine;
using particle_test::ParticleTest;

namespace {

// Tests take one of two roads: they vary a dict in memory and pass it to readParticleDescription,
// whose error and warnings come back as values, or they go through load(), where messages can only
// be read from stderr.
class ParticleFile : public ParticleTest {
protected:
    // burst.plist as a dict, to vary one key at a time.
    static ValueMap burstDict() { return readPropertyListMap("burst.plist"); }

    // Loads a file, returning the system (or null) and what was logged.
    ParticleSystem* load(const std::string& file, std::string& log) {
        // gtest allows one stderr capture at a time, so a test must not call load() inside a
        // capture of its own. The log is replaced on each call and holds this load's messages
        // alone.
        testing::internal::CaptureStderr();
        ParticleSystem* system = ParticleSystem::create(file);
        log = testing::internal::GetCapturedStderr();
        return system;
    }
};

// Packs three bytes into a 24-bit number and cuts it into four 6-bit digits. At the end, absent
// bytes count as zero and their digits become '=': the single byte 0x4D gives n = 0x4D0000, digits
// 19 and 16, hence "TQ==". Empty input gives empty text.
std::string base64Of(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        // The third digit needs the second byte and the fourth needs the third, so two bytes left
        // over end in one '=' and a single byte ends in two.
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// zlib (windowBits 15) or gzip (31) compression of bytes.
std::vector<unsigned char> compressed(const std::vector<unsigned char>& bytes, int windowBits) {
    z_stream stream{};
    // Adding 16 to windowBits makes zlib write a gzip header and trailer, so 31 is the full 15-bit
    // window in gzip form. The zeroed stream above selects zlib's default allocators.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // deflateBound comes after the init because it depends on the parameters chosen there. The
    // buffer must hold the whole result: deflate is called just once with Z_FINISH, and no loop
    // drains a full buffer.
    std::vector<unsigned char> out(deflateBound(&stream, bytes.size()) + 32);
    // zlib declares next_in without const by default; deflate only reads through it, so the
    // caller's bytes stay unchanged.
    stream.next_in = const_cast<unsigned char*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused tail, which would otherwise be encoded as extra bytes after the
    // compressed stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A file that cannot be opened gives an empty vector rather than an error, so the caller has to
// check for emptiness.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Compares the whole settings struct. Within each group of related settings the expected values
// differ, so two keys read into each other's place break the comparison.
TEST_F(ParticleFile, EveryKeyOfTheDesignerSetLandsInItsSetting) {
    ParticleSettings expected;
    expected.emitterMode = ParticleEmitterMode::Radius;
    expected.totalParticles = 123;
    expected.duration = 2.5f;
    expected.emissionRate = 33;
    expected.life = 1.25f;
    expected.lifeVar = 0.25f;
    expected.angle = 45;
    expected.angleVar = 15;
    expected.startSize = 30;
    expected.startSizeVar = 3;
    expected.endSize = 9;
    expected.endSizeVar = 1.5f;
    expected.startColor = {0.1f, 0.2f, 0.3f, 0.4f};
    expected.startColorVar = {0.01f, 0.02f, 0.03f, 0.04f};
    expected.endColor = {0.5f, 0.6f, 0.7f, 0.8f};
    expected.endColorVar = {0.05f, 0.06f, 0.07f, 0.08f};
    expected.startSpin = 10;
    expected.startSpinVar = 2;
    expected.endSpin = 200;
    expected.endSpinVar = 20;
    expected.posVar = {12, 8};
    expected.blendMode = BlendMode::Additive;
    expected.positionType = ParticlePositionType::Grouped;
    // Both lists are positional and follow the declaration order of the members: the fifth gravity
    // value is tangentialAccel and the third radius value is endRadius, as checked below.
    // Reordering the members means reordering these values.
    expected.gravity = {{-3, -98}, 110, 11, -6, 0.75f, 7, 0.5f, true};
    expected.radius = {80, 5, 4, 1, 90, 9};

    std::string log;
    ParticleSystem* system = load("all_keys.plist", log);
    ASSERT_NE(system, nullptr) << log;
    const ParticleSettings& got = system->getSettings();
    EXPECT_TRUE(got == expected);
    // Field by field too, so a failure says which key went astray.
    EXPECT_EQ(got.totalParticles, 123);
    EXPECT_FLOAT_EQ(got.emissionRate, 33);
    EXPECT_FLOAT_EQ(got.gravity.gravity.y, -98);
    EXPECT_FLOAT_EQ(got.gravity.tangentialAccel, -6);
    EXPECT_FLOAT_EQ(got.radius.endRadius, 4);
    EXPECT_FLOAT_EQ(got.radius.rotatePerSecondVar, 9);
    EXPECT_FLOAT_EQ(got.endColorVar.a, 0.08f);
    EXPECT_TRUE(got.gravity.rotationIsDir);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));  // the designer's source position
    EXPECT_EQ(system->getFileName(), "all_keys.plist");
    EXPECT_NE(system->getTexture(), nullptr);
}

TEST_F(ParticleFile, EmissionRateLeftOutIsMaxParticlesOverLifespan) {
    ValueMap dict = burstDict();
    // With the key gone the rate has to be derived: 30 particles / 1.5 s = 20 a second, then 30 /
    // 0.5 = 60. The same description is filled again by each read, and the three expected rates
    // differ, so a stale value would fail.
    dict.erase("emissionRate");
    dict["maxParticles"] = 30;
    dict["particleLifespan"] = 1.5;
    ParticleDescription description;
    std::string error;
    ASSERT_TRUE(readParticleDescription(dict, description, error)) << error;
    EXPECT_FLOAT_EQ(description.settings.emissionRate, 20);
    // Numbers written as text read the same.
    dict["particleLifespan"] = "0.5";
    ASSERT_TRUE(readParticleDescription(dict, description, error)) << error;
    EXPECT_FLOAT_EQ(description.settings.emissionRate, 60);
    // A vanishing lifespan does not make the rate infinite.
    dict["particleLifespan"] = 1e-30;
    ASSERT_TRUE(readParticleDescription(dict, description, error)) << error;
    // Undivided by any guard, 30 / 1e-30 would be 3e31 a second; the derived rate is capped at a
    // million instead.
    EXPECT_FLOAT_EQ(description.settings.emissionRate, 1e6f);
}

TEST_F(ParticleFile, BlendFactorPairsMapToBlendModes) {
    struct Case {
        int source, destination;
        bool known;
        BlendMode mode;
    } const cases[] = {
        {770, 1, true, BlendMode::Additive}, {1, 1, true, BlendMode::Additive},
        {770, 771, true, BlendMode::Alpha},  {1, 771, true, BlendMode::PremultipliedAlpha},
        {0, 1, false, BlendMode::Alpha},     {774, 771, false, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.destination));
        // Starts as a mode that the unknown pairs do not expect, so those cases also show that the
        // function writes its fallback, Alpha, even when it returns false.
        BlendMode mode = BlendMode::Additive;
        EXPECT_EQ(blendModeForGlFactors(c.source, c.destination, mode), c.known);
        EXPECT_EQ(mode, c.mode);
        ValueMap dict = burstDict();
        dict["blendFuncSource"] = c.source;
        dict["blendFuncDestination"] = c.destination;
        ParticleDescription description;
        std::string error;
        ASSERT_TRUE(readParticleDescription(dict, description, error)) << error;
        EXPECT_EQ(description.settings.blendMode, c.mode);
        // An unknown pair is no reason to refuse the description: it loads with Alpha and leaves
        // exactly one warning.
        EXPECT_EQ(description.warnings.size(), c.known ? 0u : 1u);
    }
}

// Each case changes one key of a description that otherwise loads, so the refusal can only come
// from that key. Text such as "nan" and "-inf" is reported as not finite rather than as not a
// number, and 1e12 is refused because it does not fit a 32-bit count.
TEST_F(ParticleFile, BrokenDescriptionsAreRefusedWithTheReason) {
    struct Case {
        const char* key;
        Value value;  // null: the key is left out
        const char* reason;
    } const cases[] = {
        {"maxParticles", Value(), "no 'maxParticles'"},
        {"maxParticles", 0, "'maxParticles' 0 is below 1"},
        {"maxParticles", 1e12, "'maxParticles' is out of range"},
        {"angle", "ninety", "'angle' is not a number"},
        {"speed", ValueMap{{"a", 1}}, "'speed' is not a number"},
        {"speed", "nan", "'speed' is not a finite number"},
        {"gravityy", "-inf", "'gravityy' is not a finite number"},
        {"startParticleSize", 1e39, "'startParticleSize' is out of range"},  // beyond float
        {"emitterType", 3, "'emitterType' 3 is neither 0 (gravity) nor 1 (radius)"},
        {"positionType", 5, "'positionType' 5 is not 0 (free), 1 (relative) or 2 (grouped)"},
        {"textureFileName", 5, "'textureFileName' is not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new copy for each case keeps one case's broken key out of the next.
        ValueMap dict = burstDict();
        if (c.value.isNull()) {
            dict.erase(c.key);
        } else {
            dict[c.key] = c.value;
        }
        ParticleDescription description;
        std::string error;
        EXPECT_FALSE(readParticleDescription(dict, description, error));
        // Looks for the reason as a part of the message, so wording around it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(ParticleFile, TooManyParticlesAreCutWithAWarning) {
    ValueMap dict = burstDict();
    dict["maxParticles"] = 50000;
    // Removed so that the rate must be derived, which shows whether the cut happens before the
    // division.
    dict.erase("emissionRate");
    ParticleDescription description;
    std::string error;
    ASSERT_TRUE(readParticleDescription(dict, description, error)) << error;
    EXPECT_EQ(description.settings.totalParticles, kMaxParticles);
    // 10000 / 0.5 s gives 20000 a second; dividing the uncut 50000 would give 100000.
    EXPECT_FLOAT_EQ(description.settings.emissionRate, kMaxParticles / 0.5f);  // from the cut count
    ASSERT_EQ(description.warnings.size(), 1u);
    EXPECT_NE(description.warnings[0].find("maxParticles 50000 cut to 10000"), std::string::npos);
}

TEST_F(ParticleFile, BrokenFilesGiveNullAndAMessageNamingFileAndReason) {
    struct Case {
        const char* file;
        const char* reason;
    } const cases[] = {
        {"nothing_here.plist", "not found"},
        {"broken_xml.plist", "is broken"},
        {"array_top.plist", "does not hold a <dict>"},
        {"no_max_particles.plist", "no 'maxParticles'"},
        {"bad_number.plist", "'angle' is not a number"},
        {"bad_emitter_type.plist", "'emitterType' 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string log;
        // Unlike the in-memory reader, create() has no error parameter, so both the file's name
        // and the reason must reach stderr.
        EXPECT_EQ(load(c.file, log), nullptr);
        EXPECT_NE(log.find(c.file), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

TEST_F(ParticleFile, TextureBesideTheFileWinsOverTheEmbeddedImage) {
    std::string log;
    ParticleSystem* system = load("file_and_embedded.plist", log);
    ASSERT_NE(system, nullptr) << log;
    ASSERT_NE(system->getTexture(), nullptr);
    // A texture that is merely present would not tell the two sources apart; the blue pixel
    // identifies the file's image.
    EXPECT_EQ(system->getTexture()->getImage().pixelAt(3, 3), Color4B(0, 0, 255, 255));
    EXPECT_EQ(log, "");
}

TEST_F(ParticleFile, EmbeddedImageStandsInForAMissingFileAndIsDecodedOnce) {
    std::string log;
    ParticleSystem* first = load("embedded.plist", log);
    ASSERT_NE(first, nullptr) << log;
    ASSERT_NE(first->getTexture(), nullptr) << log;
    // As long as the embedded image fills in, the missing texture file is not worth a message.
    EXPECT_EQ(log, "");
    const Image& image = first->getTexture()->getImage();
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.pixelAt(4, 4), Color4B(0, 255, 0, 255));
    ParticleSystem* second = load("embedded.plist", log);
    ASSERT_NE(second, nullptr);
    // Equal pointers show that the second load got the texture made by the first instead of
    // decoding the image again.
    EXPECT_EQ(second->getTexture(), first->getTexture());
}

TEST_F(ParticleFile, TextureNotBesideTheFileIsLookedUpInTheSearchPaths) {
    std::string log;
    ParticleSystem* without = load("search_path.plist", log);
    // A texture that cannot be found does not make the load fail: the system comes back without
    // one and the log says so.
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->getTexture(), nullptr);
    EXPECT_NE(log.find("texture 'yellow.png' not found; particles draw as plain squares"), std::string::npos)
        << log;

    // The same description is loaded before and after this change, so the second load also shows
    // that the earlier failure to find the texture is not remembered.
    FileUtils::getInstance().setSearchPaths({"textures"});
    ParticleSystem* with = load("search_path.plist", log);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(with->getTexture(), nullptr) << log;
    EXPECT_EQ(with->getTexture()->getImage().pixelAt(0, 0), Color4B(255, 255, 0, 255));
}

TEST_F(ParticleFile, BrokenEmbeddedImageLoadsAsPlainSquaresWithAMessage) {
    std::string log;
    ParticleSystem* system = load("broken_embedded.plist", log);
    // Broken image data costs only the texture, whereas a broken description makes create() return
    // null.
    ASSERT_NE(system, nullptr) << log;
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_NE(log.find("broken_embedded.plist"), std::string::npos) << log;
    EXPECT_NE(log.find("textureImageData is broken"), std::string::npos) << log;
}

TEST_F(ParticleFile, EmbeddedImageDecodingRefusesBadDataAndKeepsItsBound) {
    const std::vector<unsigned char> png = fileBytes(PROJECT_TEST_DATA_DIR "/particles/blue.png");
    // Stops here if the sample could not be read; otherwise the cases built from it would fail
    // with misleading reasons.
    ASSERT_FALSE(png.empty());
    // One byte over the limit is the smallest size that must be refused. Zeros compress to very
    // little, so it is the inflated size that breaks the bound, not the length of the text.
    const std::vector<unsigned char> zeros(kMaxEmbeddedImageBytes + 1, 0);
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    std::vector<unsigned char> cut = compressed(png, 31);
    // Half of a gzip stream still begins with a valid header, so the decoder recognises the format
    // and only then runs out of data.
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        std::string base64;
        const char* reason;  // "" when the image decodes
    } const cases[] = {
        {"gzip", base64Of(compressed(png, 31)), ""},
        {"zlib", base64Of(compressed(png, 15)), ""},
        {"not base64", "H4sI@@@@", "not base64"},
        {"uncompressed PNG", base64Of(png), "not gzip or zlib data"},
        {"cut short", base64Of(cut), "cut short"},
        {"not an image", base64Of(compressed(text, 31)), "not a readable image"},
        {"too large once inflated", base64Of(compressed(zeros, 31)), "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        // Keeps anything printed during decoding out of the test output; the case is judged by the
        // return value and the error text.
        testing::internal::CaptureStderr();
        const bool ok = decodeEmbeddedParticleImage(c.base64, image, error);
        testing::internal::GetCapturedStderr();
        // An empty reason marks the cases that must decode, so success is expected exactly when
        // the reason is empty.
        EXPECT_EQ(ok, *c.reason == '\0') << error;
        if (ok) {
            EXPECT_EQ(image.pixelAt(1, 1), Color4B(0, 0, 255, 255));
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// The game's effects as the build writes them (resources/parts/*.plist beside the test programs).
TEST_F(ParticleFile, GameEffectsLoadWithTheirTexturesAndNoComplaint) {
    namespace fs = std::filesystem;
    // Goes two levels up from the running program, so /build/tests/x leads to
    // /build/resources/parts whatever the working directory is. /proc/self/exe exists on Linux
    // only.
    const fs::path parts =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources" / "parts";
    // The effects are a product of the build, so their absence skips the test instead of failing
    // it.
    if (!fs::is_directory(parts)) GTEST_SKIP() << "no built effects in " << parts;
    int effects = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(parts)) {
        if (entry.path().extension() != ".plist") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string log;
        ParticleSystem* system = load(entry.path().string(), log);
        ASSERT_NE(system, nullptr) << log;
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(log, "");
        EXPECT_GT(system->getEmissionRate(), 0);
        ++effects;
    }
    // Without a lower bound an empty directory would pass, as the loop would check nothing.
    EXPECT_GE(effects, 16);
}
