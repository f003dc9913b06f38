// The built vvfont.ini: enciphered, readable through the framework, and complete for the manifest.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

// Manifest rows of one kind (first column: the name, second: the kind).
std::vector<std::string> manifestNames(const std::string& kind) {
    // A manifest that can't be opened gives an empty list, not an error, so callers check the
    // result before looping over it.
    std::ifstream in(std::string(PROJECT_MANIFEST_DIR) + "/other.tsv");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, rowKind;
        // Splitting on tabs alone keeps spaces inside a name; a row without a tab leaves rowKind
        // empty and matches no kind asked for here.
        std::getline(fields, name, '\t');
        std::getline(fields, rowKind, '\t');
        if (rowKind == kind) names.push_back(name);
    }
    return names;
}

// The resource root belongs to the shared FileUtils instance, so it is cleared after each test and
// doesn't carry over into the next.
class BuiltFontStyles : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoot(PROJECT_RESOURCES_DIR); }
    void TearDown() override { engine::FileUtils::getInstance().setResourceRoot(""); }
};

TEST_F(BuiltFontStyles, FileIsEnciphered) {
    std::string bytes = engine::FileUtils::getInstance().getStringFromFile("vvfont.ini");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(vv_cipherIsEncrypted(bytes));
}

TEST_F(BuiltFontStyles, EveryStyleNamesABuiltBitmapFont) {
    std::vector<std::string> styles = manifestNames("font_style");
    // With no styles the loop below would pass without checking anything.
    ASSERT_FALSE(styles.empty());
    for (const std::string& style : styles) {
        VVFontStyle parsed = vv_fontGetStyle(style);
        EXPECT_EQ(parsed.kind, VVFontStyle::Kind::BMFont) << style;
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(parsed.fontFile)) << style << " → " << parsed.fontFile;
    }
}

TEST_F(BuiltFontStyles, EveryCorrectionKeyIsPresent) {
    std::vector<std::string> keys = manifestNames("ini_key");
    // Pins the manifest's own count, so a dropped row fails here and doesn't just shorten the
    // loop.
    ASSERT_EQ(keys.size(), 17u);
    int boxes = 0;
    // A missing key shows up as a message box, so the boxes are counted and the returned
    // corrections ignored. The hook holds a reference to the local boxes and must be removed
    // before the test returns.
    vv_osSetMsgBoxHook([&](const std::wstring&, const std::wstring&) { ++boxes; });
    // The lookup takes the key in GBK, while the manifest's text is UTF-8.
    for (const std::string& key : keys) vv_fontGetCorrection(vv_utf8ToGbk(key));
    vv_osSetMsgBoxHook(nullptr);
    EXPECT_EQ(boxes, 0) << "a correction key is missing from vvfont.ini";
}

}  // namespace
