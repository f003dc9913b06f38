// Purchases and claims survive the game being killed: a child process buys gold in a loop (or claims a
// sign-in day) and is killed with SIGKILL at chosen points; the store's file it leaves is then read
// back. The record is never torn (it is 988 bytes and its gold is the sum of some first purchases) and
// holds at least every purchase the child had finished when it was killed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <numeric>
#include <vector>

#include "Classes/PageDiamondShop.h"
#include "Classes/PageGoldShop.h"
#include "economy_fixture.h"
#include "engine/services/FileUtils.h"

namespace {

using namespace economy_test;

constexpr int kProductValues[] = {12, 32, 64, 108};

class KilledGame : public EconomyScreen {
protected:
    void SetUp() override {
        EconomyScreen::SetUp();
        original_ = engine::FileUtils::getInstance().getWritablePath();
    }
    void TearDown() override {
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath(original_);
        PageData::getInstance()->load();
        EconomyScreen::TearDown();
    }
    // Forks a child that starts from a fresh record in folder and runs work, which reports each finished
    // step on the pipe; the parent reads `steps` reports, kills the child at once and reaps it.
    void runAndKill(const std::string& folder, int steps, const std::function<void(int fd)>& work) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            engine::KeyValueStore::destroyInstance();
            engine::FileUtils::getInstance().setWritablePath(folder);
            PageData::getInstance()->reset();
            work(pipeFds[1]);
            for (;;) pause();  // killed here at the latest
        }
        close(pipeFds[1]);
        int report = 0;
        for (int read_ = 0; read_ < steps; ++read_) ASSERT_EQ(read(pipeFds[0], &report, sizeof report), 4);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    static StoredRecord recordIn(const std::string& folder) {
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath(folder);
        return storedRecord();
    }
    static void reportStep(int fd, int step) {
        if (write(fd, &step, sizeof step) != sizeof step) _exit(3);
    }

    std::string original_;
    TempDirectory stores_;
};

TEST_F(KilledGame, APurchaseLoopKilledAtAnyPointLeavesAWholeRecordWithEveryFinishedPurchase) {
    for (int killAfter : {1, 2, 5, 9, 17, 30}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " purchases");
        const std::string folder = stores_ / ("buy" + std::to_string(killAfter));
        runAndKill(folder, killAfter, [](int fd) {
            PageGoldShop* shop = PageGoldShop::create();
            for (int step = 1;; ++step) {
                shop->buyProduct((step - 1) % 4);
                reportStep(fd, step);
            }
        });
        const StoredRecord record = recordIn(folder);
        ASSERT_TRUE(record.present) << "988 bytes in the store";
        // The gold is 10 plus the first n purchases, for some n at least killAfter.
        int gold = 10, n = 0;
        while (gold < record.gold()) gold += kProductValues[n++ % 4];
        EXPECT_EQ(gold, record.gold()) << "not the sum of whole purchases";
        EXPECT_GE(n, killAfter);
        EXPECT_EQ(record.lives(), 5);
        EXPECT_EQ(record.diamonds(), 50);
    }
}

TEST_F(KilledGame, AClaimKilledRightAfterIsKept) {
    const std::string folder = stores_ / "claim";
    gameclock::setNow(1750000000);
    runAndKill(folder, 1, [](int fd) {
        PageDiamondShop* shop = PageDiamondShop::create();
        shop->Signs(dynamic_cast<VVMenu*>(shop->content->getChildByTag(2)->getChildByTag(2)));
        reportStep(fd, 1);
    });
    const StoredRecord record = recordIn(folder);
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.diamonds(), 60);
    EXPECT_EQ(record.signCount(), 1);
    EXPECT_EQ(record.bytes[981], 1) << "day 1 claimed";
}

}  // namespace
