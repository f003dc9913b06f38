// INI files: the syntax and its three error messages, the process-wide cache with its lookups and
// message boxes, enciphered resources, the dump, the start-up check and the inicipher tool.
// Fixtures: tests/data/framework/ini/ (GBK text); enciphered copies are made with the real cipher.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/services/FileUtils.h"
#include "framework/core/Cipher.h"
#include "framework/core/IniCache.h"
#include "framework/core/IniParser.h"
#include "framework/core/IniValues.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace {

const std::string kFixtures = PROJECT_TEST_DATA_DIR "/framework/ini";

// The source is UTF-8 while the fixtures and lookup keys are GBK, so Chinese literals pass through
// here. ASCII text comes back unchanged.
std::string gbk(const std::string& utf8) {
    return vv_utf8ToGbk(utf8);
}

struct Box {
    std::string title, text;  // UTF-8
    bool operator==(const Box&) const = default;
};

// Lets gtest print the boxes readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "{" << box.title << " / " << box.text << "}";
}

// Collects message boxes (as UTF-8) and points the engine's resources at the fixtures.
class Ini : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook holds this, so TearDown has to remove it before the fixture object is
        // destroyed. Otherwise a later message box would write into a dead object.
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back({vv_wcharToUtf8(title), vv_wcharToUtf8(text)});
        });
        engine::FileUtils::getInstance().setResourceRoot(kFixtures);
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        // FileUtils is one shared instance, so the paths are reset here to keep one test's
        // temporary directories from reaching the next test. The INI cache is not cleared, which
        // is why most tests call vv_iniReload first.
        engine::FileUtils::getInstance().setResourceRoot("");
        engine::FileUtils::getInstance().setWritablePath("");
    }
    // The boxes shown since the last call.
    std::vector<Box> takeBoxes() { return std::exchange(boxes, {}); }

    // Filled by the hook in the order shown. TearDown does not look at what is left, so a test
    // that expects silence has to check takeBoxes() itself.
    std::vector<Box> boxes;
};

// [SECTION] Syntax

TEST(IniParse, LinesSectionsAndValues) {
    struct Case {
        const char* name;
        std::string bytes;
        VVIniSections expected;
    };
    // Blanks are trimmed around keys and values but not inside header brackets, so "[ a ]" names
    // the section " a ". A line is a header when the closing bracket ends it; "[a]=b" therefore
    // falls through to the key rule and gives the key "[a]".
    const std::vector<Case> cases = {
        {"keys before a header go to the default section",
         "a=1\n[s]\nb=2\n",
         {{"", {{"a", "1"}}}, {"s", {{"b", "2"}}}}},
        {"blanks, CR and comments", " \t a \t= 1 \r\n;x=y\r\n  # z=w\n\r\n", {{"", {{"a", "1"}}}}},
        {"split at the first '='", "k = v = w\nempty=\n", {{"", {{"k", "v = w"}, {"empty", ""}}}}},
        {"header name as written; header without keys kept", "[ a ]\n[b]\n", {{" a ", {}}, {"b", {}}}},
        {"a repeated section is merged",
         "[s]\na=1\n[t]\n[s]\nb=2",
         {{"s", {{"a", "1"}, {"b", "2"}}}, {"t", {}}}},
        {"a '=' inside brackets is a header", "[a=b]\nx=1", {{"a=b", {{"x", "1"}}}}},
        {"a bracket line with more after it is a key", "[a]=b", {{"", {{"[a]", "b"}}}}},
        {"a BOM on the first line is dropped", "\xEF\xBB\xBF[a]\nx=1", {{"a", {{"x", "1"}}}}},
        {"a BOM alone on the first line", "\xEF\xBB\xBF\nx=1", {{"", {{"x", "1"}}}}},
        {"GBK keys and values are bytes",
         gbk("[关卡]\n名字=第一关"),
         {{gbk("关卡"), {{gbk("名字"), gbk("第一关")}}}}},
        {"no entries", "\n;only a comment\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vv_iniParse(c.bytes, "t.ini"), c.expected);
    }
}

TEST_F(Ini, EveryErrorFailsTheWholeParseWithItsMessage) {
    struct Case {
        std::string bytes;
        Box box;
    };
    const std::vector<Case> cases = {
        {"a=1\n\n  =v\r\n", {"不合法INI格式", "不合法INI格式, line(3)=\"  =v\r\""}},
        {"[s]\na=1\n[t]\n[s]\n a = 2", {"重复键key", "重复键key, section=s, key=a, line(5)=\" a = 2\""}},
        {"a=1\njunk\n=x\n", {"非法INI格式", "非法INI格式, 文件：t.ini, 行：2，内容：\"junk\""}},
        {"[]\n", {"非法INI格式", "非法INI格式, 文件：t.ini, 行：1，内容：\"[]\""}},
        {"[abc\n", {"非法INI格式", "非法INI格式, 文件：t.ini, 行：1，内容：\"[abc\""}},
        {gbk("名字\n"), {"非法INI格式", "非法INI格式, 文件：t.ini, 行：1，内容：\"名字\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(vv_iniParse(c.bytes, "t.ini"), VVIniSections{});
        EXPECT_EQ(takeBoxes(), std::vector<Box>{c.box});  // the first error only
    }
    // vv_iniParse returns empty sections for a failed parse and for an empty file alike.
    // vv_iniTryParse tells them apart: nullopt for the first, an empty map for the second.
    EXPECT_FALSE(vv_iniTryParse("a=1\njunk", "t.ini").has_value());
    EXPECT_EQ(vv_iniTryParse("", "t.ini"), VVIniSections{});
    takeBoxes();
}

TEST_F(Ini, ByteOrderMarkOnTheSecondLineIsAnError) {
    vv_iniReload("bom.ini");
    EXPECT_EQ(vv_iniChar("x", "a", "bom.ini"), "1");
    EXPECT_TRUE(takeBoxes().empty());

    vv_iniReload("bom_line2.ini");
    const std::vector<Box> shown = takeBoxes();
    // ASSERT, because shown[0] would read past the end of an empty vector.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "非法INI格式");
    // Compares the start of the message and leaves the quoted content of the line open.
    EXPECT_TRUE(shown[0].text.starts_with("非法INI格式, 文件：bom_line2.ini, 行：2，内容：\""))
        << shown[0].text;
}

// [SECTION] Cache and lookups

TEST_F(Ini, LookupsReadValuesOfEverySection) {
    // The cache outlives a test, and another test loads a file of the same name from a different
    // directory. The reload makes sure the fixture's copy is the one looked up.
    vv_iniReload("basic.ini");
    EXPECT_EQ(vv_iniChar("title", "", "basic.ini"), "Tile Pop");
    EXPECT_EQ(vv_iniChar("k", VV_INI_DEFAULT_SECTION, "basic.ini"), "v = w");
    EXPECT_EQ(vv_iniChar("empty", "", "basic.ini"), "");
    EXPECT_EQ(vv_iniChar(" \tcount\t ", "", "basic.ini"), "42");  // blanks around the key are ignored
    EXPECT_EQ(vv_iniInt("count", "", "basic.ini"), 42);
    EXPECT_FLOAT_EQ(vv_iniFloat("speed", "", "basic.ini"), 2.5f);
    EXPECT_EQ(vv_iniInt("rows", "board", "basic.ini"), 8);
    EXPECT_EQ(vv_iniInt("cols", "board", "basic.ini"), 9);
    EXPECT_FLOAT_EQ(vv_iniFloat("gravity", "board", "basic.ini"), 0.25f);  // from the merged section
    // The blanks belong to the section name and must be passed. Only the key is trimmed by a
    // lookup.
    EXPECT_EQ(vv_iniInt("x", " spaced ", "basic.ini"), 1);
    EXPECT_EQ(vv_iniChar(gbk("名字"), gbk("关卡"), "basic.ini"), gbk("第一关"));
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(Ini, NumbersFollowAtoiAndAtofWithoutOverflow) {
    vv_iniReload("basic.ini");
    EXPECT_EQ(vv_iniInt("neg", "numbers", "basic.ini"), -7);
    EXPECT_EQ(vv_iniInt("notnum", "numbers", "basic.ini"), 0);
    // A value too large for int is clamped to the limit instead of wrapping round.
    EXPECT_EQ(vv_iniInt("big", "numbers", "basic.ini"), 2147483647);
    // The same entry reads as 2.5 through vv_iniFloat; the integer form stops at the point and
    // does not round.
    EXPECT_EQ(vv_iniInt("speed", "", "basic.ini"), 2);
    EXPECT_EQ(vv_iniFloat("huge", "numbers", "basic.ini"), std::numeric_limits<float>::infinity());
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(vv_iniToInt("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(vv_iniToInt("  12abc"), 12);
    // The value fits a double but not a float, and the narrowing ends in infinity with its sign
    // kept.
    EXPECT_EQ(vv_iniToFloat("-1e300"), -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(vv_iniToFloat(" 0.5x"), 0.5f);
    EXPECT_EQ(vv_iniToFloat(""), 0.0f);
}

// The checks run from the outside in: an empty key is refused first, then the section is looked
// for, then the key, and each failed lookup shows one box. Numeric lookups give 0, the same as for
// text that is not a number, so only the box tells a missing entry from a real zero.
TEST_F(Ini, EveryMissingPieceShowsItsMessageAndGivesEmpty) {
    vv_iniReload("basic.ini");
    EXPECT_EQ(vv_iniChar("", "", "basic.ini"), "");
    EXPECT_EQ(vv_iniChar("nokey", "board", "basic.ini"), "");
    EXPECT_EQ(vv_iniInt("nokey", "", "basic.ini"), 0);
    EXPECT_EQ(vv_iniFloat("x", "nosection", "basic.ini"), 0.0f);
    EXPECT_EQ(vv_iniChar(gbk("缺少"), gbk("关卡"), "basic.ini"), "");
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{
                               {"Error", "键值不合法,0长度"},
                               {"找不到键key", "找不到键key, ini=basic.ini, section=board, key=nokey"},
                               {"找不到键key", "找不到键key, ini=basic.ini, section=, key=nokey"},
                               {"找不到节section", "找不到节section, ini=basic.ini, section=nosection"},
                               {"找不到键key", "找不到键key, ini=basic.ini, section=关卡, key=缺少"},
                           }));
}

TEST_F(Ini, MissingFileIsCachedEmptyAndDesktopIniIsNeverRead) {
    // An absent file raises no message about the file itself. It counts as a file without
    // sections, so each lookup reports the missing section again.
    EXPECT_EQ(vv_iniChar("a", "", "absent.ini"), "");
    EXPECT_EQ(vv_iniChar("a", "", "absent.ini"), "");
    // The fixture desktop.ini holds "never=read".
    EXPECT_EQ(vv_iniChar("never", "", "desktop.ini"), "");
    // The arguments run file, section, key here, the reverse of vv_iniChar. The name is matched on
    // the last part of the path, so a desktop.ini in a subdirectory is refused as well.
    EXPECT_EQ(vv_iniCacheLoad("sub/desktop.ini", "", "never"), "");
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{
                               {"找不到节section", "找不到节section, ini=absent.ini, section="},
                               {"找不到节section", "找不到节section, ini=absent.ini, section="},
                               {"取不到INI文件数据", "取不到INI文件数据, file=desktop.ini"},
                               {"取不到INI文件数据", "取不到INI文件数据, file=sub/desktop.ini"},
                           }));
    // The reload reports success although the file is never read.
    EXPECT_TRUE(vv_iniReload("desktop.ini"));
}

// The duplicate is reported once, when the file is loaded. Later lookups find an empty entry and
// complain of a missing section, even for sections that the file does contain.
TEST_F(Ini, DuplicateKeyEmptiesTheWholeEntryUntilReload) {
    vv_iniReload("duplicate_key.ini");
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{
                               {"重复键key", "重复键key, section=s, key=a, line(7)=\"a=2\""},
                           }));
    // "first" precedes the duplicate, yet the whole file is gone; the file is not parsed again.
    EXPECT_EQ(vv_iniChar("first", "", "duplicate_key.ini"), "");
    EXPECT_EQ(vv_iniChar("b", "t", "duplicate_key.ini"), "");
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{
                               {"找不到节section", "找不到节section, ini=duplicate_key.ini, section="},
                               {"找不到节section", "找不到节section, ini=duplicate_key.ini, section=t"},
                           }));
}

TEST_F(Ini, CacheKeepsAFileUntilReloadReplacesIt) {
    TempDirectory dir;
    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());
    writeFile(dir.path() / "live.ini", "v=1\n");
    vv_iniReload("live.ini");
    // Changing the file on disk does not touch the cached copy: the next lookup still gives 1, and
    // the new value and the new key appear only after the reload.
    writeFile(dir.path() / "live.ini", "v=2\nw=3\n");
    EXPECT_EQ(vv_iniInt("v", "", "live.ini"), 1);
    EXPECT_TRUE(vv_iniReload("live.ini"));
    EXPECT_EQ(vv_iniInt("v", "", "live.ini"), 2);
    EXPECT_EQ(vv_iniInt("w", "", "live.ini"), 3);
    EXPECT_TRUE(takeBoxes().empty());
}

// Makes no reload, so this file name must stay unique among the tests of the process; an entry
// cached earlier would answer in place of the file.
TEST_F(Ini, FirstLookupReadsTheFile) {
    TempDirectory dir;
    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());
    writeFile(dir.path() / "lazy.ini", "[s]\nv=5\n");
    EXPECT_EQ(vv_iniInt("v", "s", "lazy.ini"), 5);
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(Ini, EncipheredResourceReadsLikeThePlainOne) {
    TempDirectory dir;
    const std::string plain = readFile(kFixtures + "/basic.ini");
    const std::string enciphered = vv_cipherEncryptD(plain);
    ASSERT_NE(enciphered.find("vvv!"), std::string::npos);
    ASSERT_EQ(enciphered.find("title"), std::string::npos);  // really enciphered
    writeFile(dir.path() / "basic.ini", enciphered);
    // A file that consists of the marker alone must read as an empty INI: no parse error, just the
    // missing section at lookup.
    writeFile(dir.path() / "marker_only.ini", "vvv!");
    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());

    // Needed here because an earlier test may have cached the plain basic.ini, and the lookups
    // would then pass without deciphering anything.
    vv_iniReload("basic.ini");
    EXPECT_EQ(vv_iniChar("title", "", "basic.ini"), "Tile Pop");
    EXPECT_EQ(vv_iniInt("rows", "board", "basic.ini"), 8);
    EXPECT_EQ(vv_iniChar(gbk("名字"), gbk("关卡"), "basic.ini"), gbk("第一关"));
    EXPECT_TRUE(takeBoxes().empty());

    vv_iniReload("marker_only.ini");
    EXPECT_EQ(vv_iniChar("a", "", "marker_only.ini"), "");
    EXPECT_EQ(takeBoxes(),
              (std::vector<Box>{{"找不到节section", "找不到节section, ini=marker_only.ini, section="}}));
}

// The U8 lookups take a GBK key and convert it to UTF-8 before searching; the value comes back as
// the file's own UTF-8 bytes. The plain lookup compares the GBK bytes as they are, so it misses
// the same key and shows one box.
TEST_F(Ini, Utf8FormsConvertTheKeyForUtf8Files) {
    vv_iniReload("utf8.ini");
    EXPECT_EQ(vv_iniCharU8(gbk("名字"), "", "utf8.ini"), "UTF-8 文件");
    EXPECT_EQ(vv_iniChar(gbk("名字"), "", "utf8.ini"), "");
    ASSERT_EQ(takeBoxes().size(), 1u);

    TempDirectory dir;
    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());
    // Written without gbk(), so the file holds the UTF-8 bytes of this source.
    writeFile(dir.path() / "utf8_numbers.ini", "整数=12\n小数=0.75\nascii=3\n");
    vv_iniReload("utf8_numbers.ini");
    EXPECT_EQ(vv_iniIntU8(gbk("整数"), "", "utf8_numbers.ini"), 12);
    EXPECT_FLOAT_EQ(vv_iniFloatU8(gbk("小数"), "", "utf8_numbers.ini"), 0.75f);
    EXPECT_EQ(vv_iniIntU8("ascii", "", "utf8_numbers.ini"), 3);
    EXPECT_TRUE(takeBoxes().empty());
}

// [SECTION] Dump, start-up check, change hook

TEST_F(Ini, DumpWritesEveryCachedFileUnderTheWritableDirectory) {
    TempDirectory resources, save;
    engine::FileUtils::getInstance().setResourceRoot(resources.path().string());
    engine::FileUtils::getInstance().setWritablePath(save.path().string());
    writeFile(resources.path() / "dump_a.ini", "z=1\ny=2\n[sec]\nk=v\n");
    writeFile(resources.path() / "dump_b.ini", "[only]\nq=\n");
    // Loaded in reverse name order, so the expected order must come from sorting and not from
    // loading. The keys z and y in dump_a.ini check the same within a section.
    vv_iniReload("dump_b.ini");
    vv_iniReload("dump_a.ini");

    vv_iniDumpToFile("dump.txt");
    // The dump is GBK, so it is converted before being compared with the UTF-8 literals below.
    const std::string text = vv_gbkToUtf8(readFile(save.path() / "dump.txt"));
    // Other tests of this process may have cached more files; these two come out whole and in name order.
    const std::string expected =
        "文件-----------------------dump_a.ini\r\n\r\n"
        "节------\r\n\r\ny=2\r\nz=1\r\n\r\n"
        "节------sec\r\n\r\nk=v\r\n\r\n"
        "\r\n\r\n"
        "文件-----------------------dump_b.ini\r\n\r\n"
        "节------only\r\n\r\nq=\r\n\r\n"
        "\r\n\r\n";
    // The two blocks are searched for as one piece, so no other test may cache a file whose name
    // sorts between dump_a.ini and dump_b.ini.
    EXPECT_NE(text.find(expected), std::string::npos) << text;

    // An absolute path is used as it stands instead of being placed under the writable directory.
    // Nothing is loaded between the two dumps, so their contents must match.
    vv_iniDumpToFile(save / "absolute.txt");
    EXPECT_EQ(readFile(save.path() / "absolute.txt"), readFile(save.path() / "dump.txt"));
}

TEST_F(Ini, StartUpCheckWarnsOnceAboutTheFirstPlainIni) {
    TempDirectory dir;
    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());
    writeFile(dir.path() / "sealed.ini", vv_cipherEncryptD("a=1\n"));
    writeFile(dir.path() / "notes.txt", "plain text\n");
    writeFile(dir.path() / "open.ini", "a=1\n");
    writeFile(dir.path() / "later.ini", "b=2\n");
    // The order matters: the enciphered file and the one that is not an INI are passed over,
    // open.ini raises the warning, and later.ini, plain as well, must not be reached.
    const std::vector<std::string> resources = {"sealed.ini", "notes.txt", "open.ini", "later.ini"};
    std::vector<std::string> visited;
    // The visitor returns true to end the walk. The path is recorded before the call, so visited
    // also holds the file at which the check stopped.
    const VVIniResourceEnumerator enumerate = [&](const std::function<bool(const std::string&)>& visit) {
        for (const std::string& path : resources) {
            visited.push_back(path);
            if (visit(path)) return;
        }
    };

    // The check is spent by the first call in the process. A test that called vv_iniInit before
    // this one would leave it without a box and without visited files.
    vv_iniInit(enumerate);
    EXPECT_EQ(takeBoxes(), (std::vector<Box>{{"INI没有加密编码", "INI没有加密编码, open.ini"}}));
    EXPECT_EQ(visited, (std::vector<std::string>{"sealed.ini", "notes.txt", "open.ini"}));

    visited.clear();
    vv_iniInit(enumerate);  // once per process
    EXPECT_TRUE(visited.empty());
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(Ini, ChangeHookLogsTheFile) {
    std::vector<std::string> logged;
    vv_osSetLogSink([&](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
    vv_iniUpdatedWin32Only("vvfont.ini");
    // The sink refers to the local vector, so it has to be removed before the test returns.
    vv_osSetLogSink(nullptr);
    EXPECT_EQ(logged, std::vector<std::string>{"INI更新, iniFile=vvfont.ini\n"});
}

// [SECTION] The inicipher tool

int runTool(const std::string& arguments) {
    // The command goes through the shell, which splits the arguments at blanks, so paths passed in
    // must not contain any. The tool's error text is discarded; the tests look at the exit code
    // alone.
    const int status =
        std::system((std::string(INICIPHER_EXECUTABLE) + " " + arguments + " 2>/dev/null").c_str());
    // -1 stands for a command that did not exit normally. It equals none of the codes the tests
    // expect, so it cannot pass as a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Ini, ToolEnciphersWhatTheCacheReadsAndDecodesItBack) {
    TempDirectory dir;
    const std::string source = kFixtures + "/vvfont.ini";
    // Without the word encode or decode the tool ends with 2, apart from the 1 it gives when it
    // refuses a file.
    ASSERT_EQ(runTool(source + " " + (dir / "x")), 2);
    ASSERT_EQ(runTool("encode " + source + " " + (dir / "vvfont.ini")), 0);
    const std::string enciphered = readFile(dir.path() / "vvfont.ini");
    EXPECT_TRUE(vv_cipherIsEncrypted(enciphered));
    // The tool's output is deciphered with the library function, which shows that both use the
    // same format and that the source comes back byte for byte.
    EXPECT_EQ(vv_cipherDecryptD(enciphered), readFile(source));

    engine::FileUtils::getInstance().setResourceRoot(dir.path().string());
    // Drops a plain vvfont.ini that may already be cached, so that the lookup reads the enciphered
    // copy the tool has just written.
    vv_iniReload("vvfont.ini");
    EXPECT_EQ(vv_iniChar("fnt32", "", "vvfont.ini"), "font%d.fnt,32,0,-4");
    EXPECT_TRUE(takeBoxes().empty());

    ASSERT_EQ(runTool("decode " + (dir / "vvfont.ini") + " " + (dir / "plain.ini")), 0);
    EXPECT_EQ(readFile(dir.path() / "plain.ini"), readFile(source));
}

TEST_F(Ini, ToolRefusesWhatWouldBreakTheGame) {
    TempDirectory dir;
    // The key a appears twice, which the parser rejects, so the tool must not encipher a file that
    // the game would then read as empty.
    writeFile(dir.path() / "broken.ini", "a=1\na=2\n");
    writeFile(dir.path() / "sealed.ini", vv_cipherEncryptD("a=1\n"));
    // An existing target makes a refusal visible: four of the five runs name this file as output,
    // and the last check proves that none of them emptied or replaced it.
    writeFile(dir.path() / "out.ini", "old");
    EXPECT_EQ(runTool("encode " + (dir / "broken.ini") + " " + (dir / "out.ini")), 1);
    EXPECT_EQ(runTool("encode " + (dir / "sealed.ini") + " " + (dir / "out.ini")), 1);  // no double cipher
    // The reverse mistake: basic.ini is plain text, so there is nothing to decode.
    EXPECT_EQ(runTool("decode " + kFixtures + "/basic.ini " + (dir / "out.ini")), 1);
    EXPECT_EQ(runTool("encode " + (dir / "absent.ini") + " " + (dir / "out.ini")), 1);
    // The input is good here, but the output directory does not exist; a failed write must end
    // with 1 and not look like success.
    EXPECT_EQ(runTool("encode " + kFixtures + "/basic.ini " + (dir / "no/such/dir/out.ini")), 1);
    EXPECT_EQ(readFile(dir.path() / "out.ini"), "old");
}

}  // namespace
