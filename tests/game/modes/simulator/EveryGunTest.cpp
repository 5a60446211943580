// Every gun model of the shipped content, put on screen as the gun list's play button does and
// handled by the simulator screen's buttons alone: loaded and readied, fired to an empty magazine
// (the counter at 0, the gun hidden, the completion popup up), given back by OK, and reloaded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GunDrill.h"
#include "game/modes/simulator/SimulatorRig.h"

namespace {

// The models whose templates the game ships.
const std::set<GunType>& Modelled() {
    // Built on the first call and shared by the tests below. A model that gains or loses its
    // template has to be changed here too: one test compares this list with the catalogue, the
    // other skips what it lacks.
    static const std::set<GunType> models = {
        GunType::M9,   GunType::DE,          GunType::DEABSTRACT, GunType::ANACONDA,
        GunType::UZI,  GunType::MP5,         GunType::UMP9,  GunType::VECTOR,     GunType::VECTORZODIAC,
        GunType::M4A1, GunType::M4A1PALADIN, GunType::AK47,  GunType::AK47LAVA,   GunType::SCARL,
        GunType::SCARLEGYPT, GunType::XM8,   GunType::XM8COMICS, GunType::AWM,    GunType::AWMHALLOWEEN,
        GunType::BARRETTM99, GunType::BARRETTM99JUSTICE, GunType::M2MACHINE, GunType::M2DIABLO,
    };
    return models;
}

TEST(EveryGunTest, TheModelsWithTemplatesAreTheOnesShipped) {
    const app::LoadedContent& content = testsupport::ShippedContent();
    for (const GunData& data : content.catalogue->Guns().dataList) {
        const bool shipped = Modelled().count(data.gunType) != 0;
        // Checked in both directions: a listed model without a simulator template fails, and so
        // does a template whose model is not listed.
        EXPECT_EQ(data.gunPrefab.simulator != nullptr, shipped) << GunTypeName(data.gunType);
        if (shipped) {
            // The two pictures are asked only of listed models; the others may still be without
            // them.
            EXPECT_NE(data.spriteReview, nullptr) << GunTypeName(data.gunType);
            EXPECT_NE(data.spriteTutorial, nullptr) << GunTypeName(data.gunType);
        }
    }
}

// The parameter is a plain int cast to GunType, so the range given at the end must cover the
// enumerators as consecutive values from 0.
class EveryGunByButtons : public ::testing::TestWithParam<int> {
protected:
    [[nodiscard]] GunType Model() const { return static_cast<GunType>(GetParam()); }
};

TEST_P(EveryGunByButtons, FromEmptyToAnEmptiedMagazineAndBackFull) {
    testsupport::SimulatorRig rig;
    const GunData data = testsupport::GunDataOf(Model());
    if (Modelled().count(Model()) == 0) {
        // GTEST_SKIP leaves the test body, so a model without a template is reported as skipped
        // and is never spawned.
        GTEST_SKIP() << "no template yet";
    }
    GunBase& gun = rig.Spawn(data);
    ScreenNormalModeSimulator& screen = rig.Screen();
    const auto tap = [&](const engine::Ref<engine::Button>& button) { rig.TapWidget(button->object()); };
    // The drill acts on the gun only through these four callbacks, each a tap on the screen. They
    // are matched by position: reload, reload part, lock, shoot. They capture by reference, so the
    // rig and screen must outlive the drill.
    app::GunDrill drill(gun, rig.rt,
                        {[&] { tap(screen.btnReload); }, [&] { tap(screen.btnReloadPart); }, [&] { tap(screen.btnLock); },
                         [&] { rig.TapWidget(screen.btnShoot->object()); }});

    EXPECT_EQ(screen.tmpBulletCount->text, "0");
    drill.Ready();
    const int full = data.gunConfig.maxBullet;
    // The shot count below is compared with a full magazine, so the test stops here if loading
    // fell short.
    ASSERT_EQ(gun.bulletCount, full) << GunTypeName(Model());
    EXPECT_EQ(screen.tmpBulletCount->text, std::to_string(full));

    // Empty() returns a count that must equal maxBullet, so a shot lost or fired twice on the way
    // to 0 is caught.
    EXPECT_EQ(drill.Empty(), full) << GunTypeName(Model());
    EXPECT_EQ(screen.tmpBulletCount->text, "0");
    EXPECT_FALSE(gun.object().ActiveSelf());
    // The OK button tapped next belongs to this popup, so going on without it would make no sense.
    ASSERT_TRUE(rig.rt.ui().IsShown(rig.Complete().object()));

    rig.TapWidget(rig.Complete().btnOk->object());
    rig.rt.RunFrames(1);
    EXPECT_TRUE(gun.object().ActiveSelf());
    // The gun comes back from the popup needing to be readied again, and a second full load shows
    // that emptying it left nothing stuck.
    drill.Ready();
    EXPECT_EQ(gun.bulletCount, full);
    EXPECT_TRUE(drill.Fire()) << GunTypeName(Model()) << " fires again after the reload";
}

// Range leaves out its end value, so the parameters run from 0 to kGunTypeCount - 1, one test for
// each.
INSTANTIATE_TEST_SUITE_P(AllModels, EveryGunByButtons, ::testing::Range(0, kGunTypeCount),
                         [](const ::testing::TestParamInfo<int>& model) {
                             // The model's name becomes part of the test's name. GoogleTest needs
                             // these to be unique and made of letters, digits and underscores, so
                             // GunTypeName has to keep to that.
                             return std::string(GunTypeName(static_cast<GunType>(model.param)));
                         });

}  // namespace
