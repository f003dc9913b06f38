// The desktop's platform answers: the build's identity, the install identifier kept beside the player
// record (made once, kept, a broken file replaced, an unwritable folder still giving one identifier),
// the locale and time-zone answers, the pictures folder, no ad networks, and sharing a screenshot of
// real pixels from the offscreen renderer into the pictures folder.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../engine/scoped_environment.h"
#include "../engine/temp_directory.h"
#include "Classes/vvos/Platform.h"
#include "Classes/vvos/desktop/DesktopPlatform.h"
#include "Classes/vvos/desktop/InstallId.h"
#include "Classes/vvos/desktop/PicturesFolder.h"
#include "Classes/vvos/desktop/UserLocale.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"
#include "jpeg_decode.h"

namespace {

namespace fs = std::filesystem;

// A fixed instant instead of the clock gives each zone below one exact answer. It is early enough
// in the UTC day that a zone ten hours behind is still on Monday.
constexpr std::time_t kTuesdayMorning = 1709622489;  // 2024-03-05 07:08:09 UTC

TEST(DesktopIdentity, AppIdentityComesFromTheBuild) {
    // The values themselves belong to the build, so only their form is checked: a dot in the
    // identifier, some title, and nothing but digits and dots in the version.
    EXPECT_NE(vv_platform_get_app_id().find(L'.'), std::wstring::npos);  // a package-style identifier
    EXPECT_FALSE(vv_platform_get_app_title().empty());
    EXPECT_EQ(vv_platform_get_app_version().find_first_not_of(L"0123456789."), std::wstring::npos);
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(vv_platform_get_os_type(), L"Linux");
    EXPECT_EQ(vv_platform_get_os_version(), vv_utf8ToWchar(system.release));
    EXPECT_EQ(vv_platform_get_device_model(), vv_utf8ToWchar(system.machine));
    // On Linux /proc/self/exe is a link to the running binary, so its target is the path the
    // platform must report.
    EXPECT_EQ(vv_platform_get_exe_file(), vv_utf8ToWchar(fs::read_symlink("/proc/self/exe").string()));
}

class InstallId : public ::testing::Test {
protected:
    // FileUtils is one shared object, so a path set by a test would carry over into the tests that
    // follow.
    void TearDown() override { engine::FileUtils::getInstance().setWritablePath(""); }

    TempDirectory temp_;
    // Built from temp_, which must therefore stay declared first: members are initialised in order
    // of declaration. The slash at the end is part of how the folder is passed to installId()
    // throughout these tests.
    const std::string folder_ = temp_.path().string() + "/";
};

TEST_F(InstallId, IsMadeOnceAndKeptBesideThePlayerRecord) {
    engine::FileUtils::getInstance().setWritablePath(folder_);
    const std::wstring id = vv_platform_get_device_id();
    // The form that counts as an identifier is exactly 32 hexadecimal digits in lower case; the
    // file holds them with one newline after them.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
    EXPECT_EQ(readFile(temp_ / desktop::kInstallIdFile), vv_wcharToUtf8(id) + "\n");
    EXPECT_EQ(vv_platform_get_device_id(), id);

    // installId() is called directly here, in the same process, so an identifier already given for
    // one folder must not be handed out for another.
    TempDirectory other;  // another installation has another identifier
    EXPECT_NE(desktop::installId(other.path().string() + "/"), vv_wcharToUtf8(id));
}

TEST_F(InstallId, ABrokenFileIsReplaced) {
    // One way of being broken each: nothing at all, the wrong characters, the right length but
    // with capitals, and the right characters but only 16 of them. In each case a new identifier
    // is returned and also written over the bad file.
    for (const char* broken :
         {"", "not an identifier", "0123456789abcdef0123456789ABCDEF", "0123456789abcdef"}) {
        writeFile(temp_ / desktop::kInstallIdFile, broken);
        const std::string id = desktop::installId(folder_);
        EXPECT_EQ(id.size(), 32u) << broken;
        EXPECT_EQ(readFile(temp_ / desktop::kInstallIdFile), id + "\n") << broken;
    }
    // Blanks and line ends around a valid identifier are ignored, so it is kept. The loop above
    // has already asked for this same folder, so this also shows that the file is read again and
    // wins over an earlier answer.
    writeFile(temp_ / desktop::kInstallIdFile, "  0123456789abcdef0123456789abcdef\r\n");  // edited by hand
    EXPECT_EQ(desktop::installId(folder_), "0123456789abcdef0123456789abcdef");
}

TEST_F(InstallId, AnUnwritableFolderStillGivesOneIdentifierPerRun) {
    const std::string missing = folder_ + "no/such/folder/";
    // Nothing can be stored under this path, so the equal second answer must come from the running
    // process and not from a file. The missing folders must not be created on the way either.
    const std::string id = desktop::installId(missing);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(desktop::installId(missing), id);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(DesktopLocale, LocaleNamesSplitIntoLanguageAndCountry) {
    const struct {
        const char* name;
        desktop::LocaleName expected;
    } cases[] = {
        {"zh_CN.UTF-8", {"zh", "CN"}},
        {"pt_BR", {"pt", "BR"}},
        {"de_DE@euro", {"de", "DE"}},
        {"sr_RS.UTF-8@latin", {"sr", "RS"}},
        {"fr", {"fr", ""}},
        {"C", {"en", ""}},
        {"C.UTF-8", {"en", ""}},
        {"POSIX", {"en", ""}},
        {"", {"en", ""}},
    };
    // The encoding after the dot and the modifier after the @ are dropped, as in
    // sr_RS.UTF-8@latin, which gives sr and RS. C, POSIX and an empty name carry no language and
    // count as English without a country.
    for (const auto& c : cases) EXPECT_EQ(desktop::parseLocaleName(c.name), c.expected) << c.name;
}

TEST(DesktopLocale, LanguageAndCountryFollowTheMessagesLocale) {
    const struct {
        std::optional<std::string> all, messages, lang;
        const wchar_t *language, *country;
    } cases[] = {
        {std::nullopt, std::nullopt, "zh_CN.UTF-8", L"zh", L"CN"},
        {std::nullopt, "ja_JP.UTF-8", "zh_CN.UTF-8", L"ja", L"JP"},
        {"de_AT", "ja_JP.UTF-8", "zh_CN.UTF-8", L"de", L"AT"},
        {"", "", "es_MX", L"es", L"MX"},  // empty variables do not count
        {std::nullopt, std::nullopt, std::nullopt, L"en", L""},
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; nullopt stands for a variable that is
    // not set. With de_AT, ja_JP and zh_CN all present the answer is de and AT. The answers must
    // follow the environment at each call, since it changes with every case in one process.
    for (const auto& c : cases) {
        const ScopedEnvironment all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages),
            lang("LANG", c.lang);
        EXPECT_EQ(vv_platform_get_lang(), c.language);
        EXPECT_EQ(vv_platform_get_country(), c.country);
    }
}

TEST(DesktopLocale, TimeZoneDateTimeAndWeekDay) {
    // Fixes the way dates and names are written, month/day/year and English week days, whatever
    // the machine's own locale is.
    const ScopedEnvironment all("LC_ALL", "C.UTF-8");
    const struct {
        const char* zone;
        const char *minutes, *date, *time, *weekDay;
    } cases[] = {
        {"UTC0", "0", "03/05/24", "07:08:09", "Tuesday"},
        {"CST-8", "480", "03/05/24", "15:08:09", "Tuesday"},
        {"<+0530>-5:30", "330", "03/05/24", "12:38:09", "Tuesday"},
        {"HST10", "-600", "03/04/24", "21:08:09", "Monday"},
    };
    // POSIX zone strings count hours west of UTC, the reverse of the minutes returned: CST-8 lies
    // eight hours ahead and gives 480, HST10 gives -600. For HST10, 07:08:09 less ten hours is
    // 21:08:09 on the day before, so date and week day change too. A zone name holding digits or a
    // sign needs the angle brackets.
    for (const auto& c : cases) {
        const ScopedEnvironment tz("TZ", c.zone);
        EXPECT_EQ(desktop::timezoneMinutes(kTuesdayMorning), c.minutes) << c.zone;
        EXPECT_EQ(desktop::localeText(kTuesdayMorning, desktop::LocaleField::Date), c.date) << c.zone;
        EXPECT_EQ(desktop::localeText(kTuesdayMorning, desktop::LocaleField::Time), c.time) << c.zone;
        EXPECT_EQ(desktop::localeText(kTuesdayMorning, desktop::LocaleField::WeekDay), c.weekDay) << c.zone;
    }
    const ScopedEnvironment tz("TZ", "CST-8");
    // The platform calls take the current time, so only the zone has a predictable value; for the
    // rest it is enough that there is some text.
    EXPECT_EQ(vv_platform_get_timezone_minute(), L"480");
    EXPECT_FALSE(vv_platform_get_localedate().empty());
    EXPECT_FALSE(vv_platform_get_localetime().empty());
    EXPECT_FALSE(vv_platform_get_localeweekday().empty());
}

TEST(DesktopLocale, ALocaleThatIsNotInstalledWritesAsC) {
    // No system is expected to have xx_YY, so the formatting has to fall back to the C locale and
    // still give the English name.
    const ScopedEnvironment all("LC_ALL", "xx_YY.UTF-8"), tz("TZ", "UTC0");
    EXPECT_EQ(desktop::localeText(kTuesdayMorning, desktop::LocaleField::WeekDay), "Tuesday");
}

class PicturesFolder : public ::testing::Test {
protected:
    TempDirectory home_;
    // Plain text of home_ for building paths and variables; it depends on home_ being declared
    // before it.
    const std::string home = home_.path().string();
};

TEST_F(PicturesFolder, TheXdgSettingsAreFollowedInOrder) {
    // The wanted entry comes after a comment and another folder's entry, so both must be skipped,
    // and $HOME inside the value must be replaced: the result is the test home plus /Bilder.
    writeFile(home_ / ".config/user-dirs.dirs",
              "# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    writeFile(home_ / "elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
    writeFile(home_ / "relative/user-dirs.dirs", "XDG_PICTURES_DIR=\"Pictures\"\n");
    const struct {
        std::optional<std::string> home, picturesDir, configHome;
        std::string expected;
    } cases[] = {
        {home, "/data/shots", std::nullopt, "/data/shots"},
        {home, std::nullopt, std::nullopt, home + "/Bilder"},
        {home, "relative/shots", std::nullopt, home + "/Bilder"},  // only an absolute setting counts
        {home, std::nullopt, home + "/elsewhere", "/srv/pictures"},
        {home, std::nullopt, home + "/relative", home + "/Pictures"},
        {home, std::nullopt, home + "/nothing", home + "/Pictures"},
        {std::nullopt, std::nullopt, home + "/elsewhere", "/srv/pictures"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    // An absolute XDG_PICTURES_DIR comes first, then the entry in user-dirs.dirs, then Pictures
    // under HOME, and without HOME an empty answer. The file is looked for in XDG_CONFIG_HOME when
    // that is set, otherwise in .config under HOME. That is why the "nothing" case gives Pictures
    // and not Bilder: a set folder without the file does not lead back to .config.
    for (const auto& c : cases) {
        const ScopedEnvironment homeVariable("HOME", c.home), pictures("XDG_PICTURES_DIR", c.picturesDir),
            config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(desktop::picturesFolder(), c.expected) << c.expected;
        // The SD card questions are answered with the pictures folder, and a card exists exactly
        // when that folder is not empty text.
        EXPECT_EQ(vv_androidHasSDCard(), !c.expected.empty());
        EXPECT_EQ(vv_androidGetSDCard(), c.expected);
    }
}

TEST(DesktopAds, ThereAreNoAdNetworks) {
    EXPECT_FALSE(vv_osIsShowingChartboost());
    EXPECT_FALSE(vv_osIsShowingAdmob());
    EXPECT_FALSE(vv_osCanShowCB());
    EXPECT_FALSE(vv_osCanShowAdmob());
    // Showing an ad has no result to check; the calls only have to return.
    vv_osShowCB();
    vv_osShowAdmob();
}

TEST(DesktopReport, EveryQueryHasALine) {
    // Most values differ between machines, so the labels alone are looked for, apart from the
    // system type and the ads line, which are fixed here.
    const std::string report = desktop::describePlatform();
    for (const char* query :
         {"app id: ", "device id: ", "app version: ", "os type: Linux", "language: ", "time zone (minutes): ",
          "locale week day: ", "SD card (pictures folder): ", "ads: Chartboost none, AdMob none"}) {
        EXPECT_NE(report.find(query), std::string::npos) << query << " in\n" << report;
    }
}

// [SECTION] Sharing: the director draws a two-colour scene with the offscreen SDL renderer.
class DesktopShare : public ::testing::Test {
protected:
    static constexpr int kWidth = 48, kHeight = 32;
    const engine::Color4B kLeft{200, 40, 30, 255}, kRight{20, 90, 220, 255};

    // The order matters: the director needs its renderer before the scene runs, and one pass of
    // the main loop draws the frame that the share will capture. The two layers meet at x = 24.
    // The hook collects each box as "title: text" in UTF-8, so the tests can compare it with plain
    // literals.
    void SetUp() override {
        renderer_ = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer_.get());
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kLeft, kWidth / 2.0f, kHeight));
        auto* right = engine::LayerColor::create(kRight, kWidth / 2.0f, kHeight);
        right->setPosition({kWidth / 2.0f, 0});
        scene->addChild(right);
        director->runWithScene(scene);
        director->mainLoop(0);
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back(vv_wcharToUtf8(title) + ": " + vv_wcharToUtf8(text));
        });
    }
    // The hook goes first because it captures this fixture. The director and the cached textures
    // are dropped while the renderer still exists, since the director was given only a bare
    // pointer to it; renderer_ owns it and is released last.
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::Director::resetInstance();
        engine::TextureCache::getInstance().removeAllTextures();
        renderer_.reset();
    }

    std::vector<fs::path> savedPictures() const {
        std::vector<fs::path> found;
        // Iterating over a missing directory throws, and a test that saves nothing may never have
        // made it, so a missing folder counts as no pictures.
        if (fs::exists(folder_.path() / "shots")) {
            for (const auto& entry : fs::directory_iterator(folder_.path() / "shots")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    TempDirectory folder_;
    std::vector<std::string> boxes;
};

TEST_F(DesktopShare, TheScreenshotIsSavedInThePicturesFolderAndTheBoxSaysWhere) {
    const ScopedEnvironment picturesDir("XDG_PICTURES_DIR", folder_ / "shots");  // made when missing
    ::testing::internal::CaptureStderr();
    vv_osShareScreen("\xBF\xEC\xC0\xB4\xCD\xE6!");  // GBK "快来玩!"
    ::testing::internal::GetCapturedStderr();
    const std::vector<fs::path> saved = savedPictures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".jpg");
    ASSERT_EQ(boxes.size(), 1u);
    // The shared text arrives in GBK and must show up converted, followed by a blank line and the
    // full path of the very file found on disk.
    EXPECT_EQ(boxes[0], "Share: 快来玩!\n\nThe screenshot is saved as " + saved[0].string());

    const jpeg_test::Decoded decoded = jpeg_test::decodeJpeg(saved[0]);
    // The picture has the renderer's own size, so it was neither scaled nor cropped.
    ASSERT_EQ(decoded.image.getWidth(), kWidth);
    ASSERT_EQ(decoded.image.getHeight(), kHeight);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_FALSE(decoded.progressive);
    // JPEG at quality 90 keeps flat colours within a few levels away from the edge between them.
    const auto near = [](engine::Color4B a, engine::Color4B b) {
        // The colour channels are widened to int before the subtraction, so a difference may be
        // negative and abs sees its true size.
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    };
    // The samples at x = 4 and x = 43 lie far from the colour edge at 24. JPEG works in blocks of
    // 8 or 16 pixels, and the 16-pixel block holding the edge covers 16 to 31, so neither sample
    // is touched by it.
    EXPECT_TRUE(near(decoded.image.pixelAt(4, 16), kLeft));
    EXPECT_TRUE(near(decoded.image.pixelAt(kWidth - 5, 16), kRight));
}

TEST_F(DesktopShare, WithoutAPicturesFolderTheBoxSaysWhyAndNothingIsWritten) {
    // All three variables must be cleared, because any one of them could still lead to a folder,
    // as the cases of PicturesFolder show.
    const ScopedEnvironment home("HOME", std::nullopt), pictures("XDG_PICTURES_DIR", std::nullopt),
        config("XDG_CONFIG_HOME", std::nullopt);
    ::testing::internal::CaptureStderr();
    vv_osShareScreen("text");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Share: The screenshot was not saved: there is no pictures folder (set HOME or "
              "XDG_PICTURES_DIR).");
}

TEST_F(DesktopShare, AFolderThatCannotBeMadeIsReported) {
    // A regular file stands where a parent folder is needed, so creating shots below it fails
    // whatever rights the user running the test has.
    writeFile(folder_ / "file", "in the way");
    const ScopedEnvironment pictures("XDG_PICTURES_DIR", folder_ / "file/shots");
    ::testing::internal::CaptureStderr();
    vv_osShareScreen("text");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Share: The screenshot was not saved: the folder " + (folder_ / "file/shots") +
                            " cannot be made.");
}

TEST_F(DesktopShare, WithoutAFrameNothingIsSaved) {
    // Without a renderer there is no frame to read back, although the pictures folder itself can
    // be used.
    engine::Director::getInstance()->setRenderer(nullptr);
    const ScopedEnvironment picturesDir("XDG_PICTURES_DIR", folder_ / "shots");
    ::testing::internal::CaptureStderr();
    vv_osShareScreen("text");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the start is compared, because the file name after the folder is not known beforehand;
    // rfind with position 0 matches at the very beginning or not at all.
    EXPECT_EQ(boxes[0].rfind("Share: The screenshot could not be saved as " + (folder_ / "shots/"), 0), 0u)
        << boxes[0];
    EXPECT_TRUE(savedPictures().empty());
}

}  // namespace
