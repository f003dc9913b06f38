// VVParticle: copies of a file's prototype carry the file's settings (both emitter modes), share its
// texture and go their own way; the file is parsed once (a second create works after the file is
// gone); failures are not cached; a finished copy leaves its parent by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../engine/render_fixture.h"
#include "../engine/temp_directory.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using engine::Director;
using engine::ParticleSystem;

const std::string kData = PROJECT_TEST_DATA_DIR "/framework/effects";

class Particles : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(kData);
    }
    void TearDown() override {
        Director::resetInstance();
        engine::FileUtils::getInstance().setResourceRoot("");
        RenderTest::TearDown();
    }

    // The file copied into the temp folder with its texture; the absolute path of the copy.
    std::string copyOfSpark(const std::string& name) {
        std::filesystem::copy_file(kData + "/spark.plist", temp / name);
        std::filesystem::copy_file(kData + "/spark.png", temp / "spark.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return temp / name;
    }

    TempDirectory temp;
};

TEST_F(Particles, CopiesCarryTheFilesSettingsInBothModesAndGoTheirOwnWay) {
    for (const char* file : {"spark.plist", "ring.plist"}) {
        SCOPED_TRACE(file);
        ParticleSystem* parsed = ParticleSystem::create(file);  // the engine's own reading, for reference
        ASSERT_NE(parsed, nullptr);
        VVParticle* first = VVParticle::create(file);
        VVParticle* second = VVParticle::create(file);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        for (VVParticle* copy : {first, second}) {
            EXPECT_EQ(copy->getSettings(), parsed->getSettings());
            EXPECT_EQ(copy->getFileName(), file);
            ASSERT_NE(copy->getTexture(), nullptr);
            // Not the designer's source position (30, 40): the copy waits at the centre to be placed.
            EXPECT_EQ(copy->getPosition(), vv_vsAt(0.5f, 0.5f));
            EXPECT_TRUE(copy->isAutoRemoveOnFinish());
            EXPECT_TRUE(copy->isActive());
            EXPECT_EQ(copy->getParticleCount(), 0);
        }
        EXPECT_EQ(first->getTexture(), second->getTexture());  // shared, not loaded again

        // Changing and running one copy leaves the other and the prototype as they were.
        first->setStartColor({0, 0, 1, 1});
        first->setTotalParticles(3);
        for (int frame = 0; frame < 6; ++frame) first->update(1 / 60.0f);
        EXPECT_EQ(first->getParticleCount(), 3);
        EXPECT_EQ(second->getParticleCount(), 0);
        EXPECT_EQ(second->getSettings(), parsed->getSettings());
        VVParticle* third = VVParticle::create(file);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->getSettings(), parsed->getSettings());
        // A copy of a copy is a copy too.
        VVParticle* again = second->cloneAndAutoRelease();
        EXPECT_EQ(again->getSettings(), parsed->getSettings());
        EXPECT_EQ(again->getTexture(), second->getTexture());
    }
}

TEST_F(Particles, TheFileIsParsedOnceSoLaterCopiesNeedItNoMore) {
    const std::string file = copyOfSpark("once.plist");
    VVParticle* first = VVParticle::create(file);
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(file);
    std::filesystem::remove(temp / "spark.png");
    VVParticle* second = VVParticle::create(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getSettings(), first->getSettings());
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // The cache is keyed by the name as passed: a second spelling is a second parse, which fails now.
    EXPECT_EQ(VVParticle::create(temp.path().string() + "/./once.plist"), nullptr);
}

TEST_F(Particles, AFileThatCannotBeLoadedGivesNullEachTimeAndIsTriedAgain) {
    const std::string missing = temp / "later.plist";
    EXPECT_EQ(VVParticle::create(missing), nullptr);
    EXPECT_EQ(VVParticle::create(missing), nullptr);
    copyOfSpark("later.plist");
    EXPECT_NE(VVParticle::create(missing), nullptr);  // the failure was not cached

    const std::string broken = temp / "broken.plist";
    writeFile(broken, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>angle</key>");
    EXPECT_EQ(VVParticle::create(broken), nullptr);
    EXPECT_EQ(VVParticle::create(broken), nullptr);
}

TEST_F(Particles, AFinishedCopyLeavesItsParentAndAnEndlessOneStays) {
    Director* director = Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    VVParticle* burst = VVParticle::create("spark.plist");  // 0.1 s of emission, particles live 0.5 s
    VVParticle* ring = VVParticle::create("ring.plist");    // endless
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(ring, nullptr);
    scene->addChild(burst, 0, 1);
    scene->addChild(ring, 0, 2);
    for (int frame = 0; frame < 30; ++frame) director->mainLoop(1 / 60.0f);
    EXPECT_NE(scene->getChildByTag(1), nullptr);  // its particles still live
    for (int frame = 0; frame < 12; ++frame) director->mainLoop(1 / 60.0f);
    EXPECT_EQ(scene->getChildByTag(1), nullptr);
    EXPECT_NE(scene->getChildByTag(2), nullptr);
}

}  // namespace
