// The heartbeat against a real HTTP server on 127.0.0.1 (tests/engine/test_http_server.h), driven by the
// director's frame loop as in the game: the request's body and order, each kind of answer of the server
// and what it leaves in the ad settings and their stored block, hostile servers that must change nothing,
// and the halt order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../engine/temp_directory.h"
#include "../engine/test_http_server.h"
#include "Classes/vvos/AdInfo.h"
#include "Classes/vvos/Heartbeat.h"
#include "Classes/vvos/OnlineSettings.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "framework/core/DataStore.h"
#include "framework/util/OsServices.h"

namespace {

using namespace std::chrono_literals;
using namespace testhttp;

// A stored block that a test can recognise: every field set to something other than the defaults.
VV_AD_INFO::Block storedMarker() {
    VV_AD_INFO marker;
    marker.serverAd = true;
    marker.secBetweenAd = 77;
    marker.chartboostPercent = 11;
    marker.chartboostEnable = 0;
    marker.admobPercent = 22;
    marker.admobEnable = 0;
    marker.bootHappyTime = 99;
    return marker.toBlock();
}

std::string storedBlock() {
    // The buffer is larger than a block, and the string is built with the length that vv_dataLoad
    // returns. A block holds zero bytes (the marker's bytes 1 to 3, for example), so building the
    // string from the bare pointer would cut it short at the first of them.
    char buffer[64] = {};
    const int n = vv_dataLoad(VV_AD_INFO::kStoreKey, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Turns a block into the same form as storedBlock(), so the two compare byte for byte and a
// mismatch is printed by gtest.
std::string asString(const VV_AD_INFO::Block& block) {
    return std::string(block.begin(), block.end());
}

// Gives each test a store in a temporary directory that holds the marker, and an in-memory
// VV_AD_INFO loaded from it. Memory and store thus begin equal, and a test can tell which of the
// two an answer has changed. The ad info, promotions, settings, director and client are
// process-wide, so they are reset here and do not leak from one test to the next.
class Heartbeat : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(temp.path().string() + "/");
        // Dropping the instance makes the next use open a store under the path just set; an
        // instance left from before would still belong to the old directory.
        engine::KeyValueStore::destroyInstance();
        vv_osSetLogSink([](const wchar_t*) {});
        const VV_AD_INFO::Block marker = storedMarker();
        vv_dataSave(VV_AD_INFO::kStoreKey, marker.data(), VV_AD_INFO::kBlockSize);
        // Brings the shared instance to the marker's values, whatever an earlier test or case left
        // in it.
        VV_AD_INFO::getInstance()->load();
        vv_adPromotions().clear();
        vv_onlineSettings() = VVOnlineSettings{};
        // Room for a loaded test machine; the hostile servers' test shortens them.
        vv_onlineSettings().readTimeout = 5;
        vv_onlineSettings().connectTimeout = 5;
    }
    void TearDown() override {
        // The client goes first, while the director whose frames drive the requests still exists;
        // the store and the path it was opened under follow.
        engine::HttpClient::destroyInstance();
        engine::Director::resetInstance();
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath("");
        vv_osSetLogSink(nullptr);
        vv_onlineSettings() = VVOnlineSettings{};
    }

    // Sends the heartbeat to the server and runs frames (1/60 s each) until the request has ended; the
    // number of frames run says the loop never stood still meanwhile.
    unsigned beatAgainst(const TestServer& server, std::chrono::seconds limit = 10s) {
        // The address comes from the running server, so it has to be set after the server is built
        // and before the heartbeat is sent.
        vv_onlineSettings().heartbeatUrl = server.url("/beat");
        vv_httpSendHeartBeat();
        engine::Director* director = engine::Director::getInstance();
        // The steady clock keeps the limit right even if the system time is changed during the
        // run.
        const auto end = std::chrono::steady_clock::now() + limit;
        unsigned frames = 0;
        while (engine::HttpClient::getInstance()->pendingCount() > 0 &&
               std::chrono::steady_clock::now() < end) {
            // Each pass gives the engine 1/60 s but sleeps for about 1 ms, so engine time can run
            // up to some sixteen times faster than real time. The limit above counts real time, as
            // the server's own pauses do.
            director->mainLoop(1.0f / 60);
            ++frames;
            std::this_thread::sleep_for(1ms);
        }
        // The loop also ends when the limit runs out, so a request that hangs is reported here as
        // a failure and does not block the test run.
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u) << "the request never ended";
        return frames;
    }

    // Lives as long as the test object, so tests that call SetUp and TearDown for each case go on
    // using the same directory, and the marker is written again over the previous case's block.
    TempDirectory temp;
};

// The fields are given as b, a and a GBK key, and come out sorted by their bytes: a, b, then 0xBC.
// Text is converted from GBK to UTF-8 before the escaping, so D6 D0 becomes %E4%B8%AD. A space
// becomes %20 and not a plus sign, ~ is escaped while $-._!'()* stay as they are, and an empty
// value keeps its equals sign.
TEST(HeartbeatRequest, FieldsGoInKeyOrderThroughTheUrlEncoding) {
    const VVHttpFields fields{{"b", "\xD6\xD0\xCE\xC4 a&b=c"},  // GBK "中文 a&b=c"
                              {"a", "$-._!'()*~"},
                              {"\xBC\xFC", ""}};  // GBK "键"
    EXPECT_EQ(vv_httpFormBody(fields), "a=$-._!'()*%7E&b=%E4%B8%AD%E6%96%87%20a%26b%3Dc&%E9%94%AE=");
    // Comparing the whole list pins both the set of fields and their order; a field that is added,
    // renamed or dropped fails here.
    std::vector<std::string> keys;
    for (const auto& [key, value] : vv_httpHeartBeatFields()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "app_id", "app_title", "app_version", "device_id", "device_manufacturer",
                        "device_model", "exe_file", "os_country", "os_lang", "os_localedate", "os_localetime",
                        "os_localeweekday", "os_timezone", "os_type", "os_version", "vv_major", "vv_minor"}));
    EXPECT_EQ(vv_httpHeartBeatFields().at("vv_major"), "3");
    EXPECT_EQ(vv_httpHeartBeatFields().at("vv_minor"), "406");
}

// The rules, case by case: a leading UTF-8 byte order mark is dropped; the first equals sign
// splits the line, so a=b=c gives b=c; the first of two equal keys is kept; only the newline ends
// a line, so a CR stays in the value; a line without an equals sign is a key with an empty value.
// The text after the last newline counts as a line too, which is why a closing newline, or an
// empty body, yields an empty key.
TEST(HeartbeatResponse, LinesParseAsTheServerWroteThem) {
    const struct {
        std::string body;
        VVHttpFields fields;
    } cases[] = {
        {"\xEF\xBB\xBFk=v", {{"k", "v"}}},
        {"a=b=c\na=x", {{"a", "b=c"}}},
        {"k=v\r\nalone\n", {{"k", "v\r"}, {"alone", ""}, {"", ""}}},
        {"name=\xE6\xB8\xB8\xE6\x88\x8F", {{"name", "\xD3\xCE\xCF\xB7"}}},  // UTF-8 "游戏" -> GBK
        {"", {{"", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(vv_httpParseResponse(c.body), c.fields) << c.body;
}

// Sends three promotions of which the middle one has an empty promote_1_nobtn. The list closes the
// gap, so c is found at index 1 and not at 2.
TEST_F(Heartbeat, AGoodAnswerSetsAndStoresTheSettingsAndPromotions) {
    TestServer server(
        answer(200,
               "server_ad=true\nsec_between_ad=12\nv2_chartboost_percent=30\nv2_chartboost_enable=1\n"
               "v2_admob_percent=70\nv2_admob_enable=1\nboothappytime=5\npromote_infos_size=3\n"
               "promote_0_appid=a\npromote_0_yesbtn=Y\npromote_0_nobtn=N\npromote_0_title=T\n"
               "promote_0_text=X\npromote_0_url=https://a.example/\n"
               "promote_1_appid=b\npromote_1_yesbtn=Y\npromote_1_nobtn=\npromote_1_title=T\n"
               "promote_1_text=X\npromote_1_url=https://b.example/\n"
               "promote_2_appid=c\npromote_2_yesbtn=Y\npromote_2_nobtn=N\npromote_2_title=T\n"
               "promote_2_text=X\npromote_2_url=https://c.example/\n"));
    EXPECT_GT(beatAgainst(server), 0u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, vv_httpFormBody(vv_httpHeartBeatFields()));
    const VV_AD_INFO* info = VV_AD_INFO::getInstance();
    EXPECT_TRUE(info->serverAd);
    EXPECT_EQ(info->secBetweenAd, 12);
    EXPECT_EQ(info->chartboostPercent, 30);
    EXPECT_EQ(info->admobPercent, 70);
    EXPECT_EQ(info->bootHappyTime, 5);
    ASSERT_EQ(vv_adPromotions().size(), 2u);  // the one without a "no" caption is skipped
    EXPECT_EQ(vv_adPromotions()[0].appid, "a");
    EXPECT_EQ(vv_adPromotions()[1].appid, "c");
    // The stored block must match memory after the answer was applied, which fails if the block is
    // written before the last field is set.
    EXPECT_EQ(storedBlock(), asString(info->toBlock()));
    engine::KeyValueStore::destroyInstance();  // what was stored survives a reopen
    // A separate object reads the block, so the 12 can only come from the store and not from the
    // shared instance's memory.
    VV_AD_INFO reloaded;
    reloaded.load();
    EXPECT_EQ(reloaded.secBetweenAd, 12);
}

// Each answer is applied over the stored marker; "stored" tells whether the block was rewritten.
TEST_F(Heartbeat, EveryAnswerCaseOfTheServer) {
    // 40 and 300 are the default values. An answer without an exact server_ad=true therefore does
    // not keep the marker's 77 and 99 in memory: it puts the defaults there with ads off. The
    // block is rewritten only when ads are on and promote_infos_size is above 0, even if no
    // promotion turns out complete. With a count of 0 or none, the new values last only as long as
    // the process.
    const struct {
        const char* name;
        std::string body;
        bool serverAd;
        int secBetweenAd, bootHappyTime;
        std::size_t promotions;
        bool stored;
    } cases[] = {
        {"no server_ad: ads off", "sec_between_ad=5\n", false, 40, 300, 0, false},
        {"server_ad with a CR", "server_ad=true\r\nsec_between_ad=5\n", false, 40, 300, 0, false},
        {"not exactly true", "server_ad=TRUE\n", false, 40, 300, 0, false},
        {"true without a count: memory only", "server_ad=true\nsec_between_ad=5\n", true, 5, 0, 0, false},
        {"missing numbers read as 0", "server_ad=true\npromote_infos_size=0\n", true, 0, 0, 0, false},
        {"atoi of junk", "server_ad=true\nsec_between_ad=12abc\nboothappytime=x9\n", true, 12, 0, 0, false},
        {"first key wins", "server_ad=true\nsec_between_ad=7\nsec_between_ad=8\n", true, 7, 0, 0, false},
        {"incomplete promotions are skipped, still stored",
         "server_ad=true\nsec_between_ad=9\npromote_infos_size=2\npromote_0_appid=a\n", true, 9, 0, 0, true},
        {"a forged count costs nothing", "server_ad=true\npromote_infos_size=2000000000\n", true, 0, 0, 0,
         true},
    };
    for (const auto& c : cases) {
        // gtest has already run SetUp once and will run TearDown once more after the loop, so both
        // must bear being repeated. Running them for each case puts the marker back, without which
        // a case would be judged against the block of the one before.
        SetUp();
        TestServer server(answer(200, c.body));
        beatAgainst(server);
        const VV_AD_INFO* info = VV_AD_INFO::getInstance();
        EXPECT_EQ(info->serverAd, c.serverAd) << c.name;
        EXPECT_EQ(info->secBetweenAd, c.secBetweenAd) << c.name;
        EXPECT_EQ(info->bootHappyTime, c.bootHappyTime) << c.name;
        EXPECT_EQ(vv_adPromotions().size(), c.promotions) << c.name;
        // Where nothing may be stored, the marker must still be there byte for byte; where the
        // block is rewritten, it must equal what memory holds now.
        EXPECT_EQ(storedBlock(), c.stored ? asString(info->toBlock()) : asString(storedMarker())) << c.name;
        TearDown();
    }
}

// A server that misbehaves changes nothing, crashes nothing and hangs nothing; the frames keep coming.
TEST_F(Heartbeat, HostileServersChangeNothing) {
    // Repeatable noise, so a failure can be reproduced: the first bytes are 13, 180 and 91. As 167
    // is odd, each run of 256 bytes holds every byte value once, including zero, newline and the
    // equals sign.
    const std::string garbage = [] {
        std::string bytes(4096, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 167 + 13) & 0xFF);
        return bytes;
    }();
    const struct {
        const char* name;
        TestServer::Handler handler;
        bool garbled;  // the answer arrives (2xx) but is nonsense: only the in-memory settings may move
    } cases[] = {
        {"garbage bytes", answer(200, garbage), true},
        {"a 100 MB answer",
         [](int fd, const ReceivedRequest&, const std::atomic<bool>& stopping) {
             // 104857600 is 100 times 1 << 20, so the chunks below add up to exactly the announced
             // length. The handler leaves early when a send fails or the server is stopping.
             sendAll(fd, responseHead(200, "Content-Length: 104857600\r\n"));
             const std::string chunk(1 << 20, 'x');
             for (int i = 0; i < 100 && !stopping; ++i) {
                 if (!sendAll(fd, chunk)) return;
             }
         },
         false},
        {"a byte a second",
         [](int fd, const ReceivedRequest&, const std::atomic<bool>& stopping) {
             sendAll(fd, responseHead(200, "Content-Length: 100\r\n"));
             // At one byte a second the body would need 100 seconds, far beyond the 10 seconds
             // beatAgainst allows, so the request can only end in time if the client gives up. The
             // second is slept in slices of 10 ms so that the handler notices soon when the server
             // stops.
             for (int i = 0; i < 100 && !stopping; ++i) {
                 if (!sendAll(fd, "s")) return;
                 for (int k = 0; k < 100 && !stopping; ++k) std::this_thread::sleep_for(10ms);
             }
         },
         false},
        {"accepts and never answers",
         [](int, const ReceivedRequest&, const std::atomic<bool>& stopping) {
             while (!stopping) std::this_thread::sleep_for(10ms);
         },
         false},
        {"closes mid-body",
         [](int fd, const ReceivedRequest&, const std::atomic<bool>&) {
             // The part that arrives holds a complete server_ad=true line. If the cut-off body
             // were applied, secBetweenAd would leave the marker's 77, and the comparison with the
             // marker below would show it.
             sendAll(fd, responseHead(200, "Content-Length: 1000\r\n") + "server_ad=true\nsec_bet");
         },
         false},
        {"a redirect",
         [](int fd, const ReceivedRequest&, const std::atomic<bool>&) {
             // If the 302 were taken for an answer, its empty body would have no server_ad and
             // would turn the ads off in memory.
             sendAll(fd, responseHead(302, "Location: http://127.0.0.1:1/\r\nContent-Length: 0\r\n"));
         },
         false},
        {"a 500", answer(500, "server_ad=true\nsec_between_ad=1\npromote_infos_size=1\n"), false},
    };
    for (const auto& c : cases) {
        SetUp();
        // Short time-outs, so the slow and silent servers are given up on quickly.
        vv_onlineSettings().readTimeout = 1;
        vv_onlineSettings().connectTimeout = 2;
        {
            // The inner block ends the server before the checks, so its handler is no longer at
            // work while the results are read.
            TestServer server(c.handler);
            EXPECT_GT(beatAgainst(server), 0u) << c.name;
        }
        const VV_AD_INFO* info = VV_AD_INFO::getInstance();
        // Holds for the garbage too: it is parsed as an answer, but without server_ad=true and a
        // count nothing is written to the store.
        EXPECT_EQ(storedBlock(), asString(storedMarker())) << c.name;
        if (!c.garbled) {
            EXPECT_EQ(asString(info->toBlock()), asString(storedMarker())) << c.name;
        }
        EXPECT_TRUE(vv_adPromotions().empty()) << c.name;
        TearDown();
    }
}

TEST_F(Heartbeat, NoAddressOrAnUnsafeOneSendsNothing) {
    TestServer server(answer(200, "server_ad=false\n"));
    for (const char* url : {"", "http://example.com/beat", "ftp://127.0.0.1/beat", "file:///etc/passwd",
                            "http://127.0.0.1.example.com/"}) {
        vv_onlineSettings().heartbeatUrl = url;
        vv_httpSendHeartBeat();
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

// The same answer also carries server_ad=false, which by itself would turn the ads off. The marker
// still being in memory shows that a halt order makes the rest of the answer be ignored.
TEST_F(Heartbeat, AHaltOrderSavesThenEndsTheLoopAfterItsDelay) {
    TestServer server(answer(200, vv_httpHaltKey() + "=now\nserver_ad=false\n"));
    int saved = 0;
    // The hook must run while the loop is still alive, and exactly once, since it is the last
    // chance to save.
    vv_httpSetBeforeHalt([&] {
        EXPECT_FALSE(engine::Director::getInstance()->isEnded());
        ++saved;
    });
    beatAgainst(server);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(asString(VV_AD_INFO::getInstance()->toBlock()), asString(storedMarker()));  // untouched
    // The call waits 5 to 10 seconds under its key.
    float waited = 0;
    // Time advances in steps of half a second, so the end may be seen up to one step late: a delay
    // of 10 seconds may show at 10.5. The cap of 11 stops the loop if the halt never comes.
    while (!director->isEnded() && waited < 11) {
        director->mainLoop(0.5f);
        waited += 0.5f;
    }
    EXPECT_TRUE(director->isEnded());
    EXPECT_GE(waited, 5.0f);
    EXPECT_LE(waited, 10.5f);
    EXPECT_EQ(saved, 1);
    // The hook refers to the local variable saved, so it must be removed before the test returns.
    vv_httpSetBeforeHalt(nullptr);
}

TEST_F(Heartbeat, AHaltOrderOfFalseIsNoOrder) {
    TestServer server(answer(200, vv_httpHaltKey() + "=" + vv_httpHaltFalse() + "\nserver_ad=false\n"));
    beatAgainst(server);
    EXPECT_FALSE(VV_AD_INFO::getInstance()->serverAd);  // the rest of the answer was applied
    // 30 steps of 0.5 s make 15 seconds, more than the longest halt delay of 10, so a halt that
    // had been scheduled by mistake would show.
    for (int i = 0; i < 30; ++i) engine::Director::getInstance()->mainLoop(0.5f);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

// 27 and 29 are the nearest wrong lengths on either side of the block's size. The bytes are all 5
// and the fields are set away from their defaults first, so neither a partly read block nor a load
// that does nothing could pass.
TEST_F(Heartbeat, AStoredBlockOfTheWrongLengthGivesTheDefaults) {
    for (int length : {0, 27, 29, 100}) {
        const std::string bytes(static_cast<std::size_t>(length), '\x05');
        vv_dataSave(VV_AD_INFO::kStoreKey, bytes.data(), length);
        VV_AD_INFO info;
        info.serverAd = false;
        info.secBetweenAd = 1;
        info.load();
        EXPECT_TRUE(info.serverAd) << length;
        EXPECT_EQ(info.secBetweenAd, 40) << length;
        EXPECT_EQ(info.bootHappyTime, 300) << length;
    }
    const VV_AD_INFO::Block marker = storedMarker();
    // serverAd takes four bytes, 1 0 0 0, so secBetweenAd starts at byte 4. The three bytes
    // combined with OR are 0 only if each of them is.
    EXPECT_EQ(marker[0], 1);
    EXPECT_EQ(marker[1] | marker[2] | marker[3], 0);
    EXPECT_EQ(marker[4], 77);  // little-endian
}

}  // namespace
