// The range's first-person guns from the shipped content: one for each of the twelve range guns,
// drawn from its own template, with the fire mode, rate and scope the range gives its family, its
// model's own shot, carousel pictures of one frame size, and an aim that rests on the board's centre
// at every distance. A bad first-person file stops loading with its place named.
#include "game/modes/range/RangeGunLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/SpriteRenderer.h"
#include "game/guns/GunPictures.h"
#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::RangeRig;
using testsupport::ShippedContent;

// Checks the shipped range guns by starting a real level with each one and comparing the shooter
// it yields with a table written out here. The table is kept apart from the content, so a changed
// fire mode, rate or scope shows up as a difference. A second test fires each gun at two distances
// to check where its aim rests. The last part writes small JSON files into a temporary folder and
// reads the loader's error text.
struct Expected {
    FireType fireType;
    float firerate;
    bool scope;
};

// Works on its own copy of the text, turning "AK47" into "ak47" for the clip names. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Pistols and scoped rifles are named; whatever is not named is expected to be Auto at 0.1 s
// without a scope. A new range gun of another kind needs its own case here.
Expected ExpectedFor(GunType type) {
    switch (type) {
        case GunType::M9:
        case GunType::DE:
        case GunType::ANACONDA:
            return {FireType::Single, 0.3f, false};
        case GunType::AWM:
        case GunType::BARRETTM99:
            return {FireType::Single, 1.2f, true};
        default:
            return {FireType::Auto, 0.1f, false};
    }
}

TEST(RangeGunLibraryTest, EveryRangeGunHasItsOwnFirstPersonGunFireModeAndShot) {
    const std::vector<ShootingRangeContent>& range = ShippedContent().catalogue->ShootingRange().GetListData();
    // Stops an empty or short list from passing the loop below unnoticed.
    ASSERT_EQ(range.size(), 12u);
    RangeRig r;
    // Collects the sprite addresses seen so far. Inserting one a second time returns false, which
    // exposes two guns sharing a picture.
    std::set<const engine::VectorSprite*> pictures;
    for (const ShootingRangeContent& content : range) {
        const std::string name(GunTypeName(content.gunType));
        // These stop the test before the template is dereferenced for its size.
        ASSERT_NE(content.gunPrefab.simulator, nullptr) << name;
        ASSERT_NE(content.template_, nullptr) << name;
        ASSERT_NE(content.spriteIcon, nullptr) << name;
        EXPECT_EQ(content.template_->Size(), GunPictures::kReviewSize) << "one frame size for " << name;
        const GunData* gun = ShippedContent().catalogue->Guns().GetData(content.gunType);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(content.clipGunShoot, gun->gunSound.shoot) << name << " sounds like itself";
        // The clip name follows the model's, so M9 must carry "shot_m9".
        EXPECT_EQ(content.clipGunShoot.Name(), "shot_" + Lower(name));

        r.Start(content);
        PlayerShootingRangeController& shooter = r.Player();
        const Expected expected = ExpectedFor(content.gunType);
        EXPECT_EQ(shooter.fireType, expected.fireType) << name;
        EXPECT_NEAR(shooter.firerate, expected.firerate, 1e-6f) << name;
        EXPECT_EQ(shooter.hasScope, expected.scope) << name;
        // The flag and the component must agree: a PlayerScope is present exactly when a scope is
        // expected.
        EXPECT_EQ(shooter.object().GetComponent<PlayerScope>() != nullptr, expected.scope) << name;
        EXPECT_EQ(shooter.gunClip, content.clipGunShoot);
        const auto* view = shooter.tfView->object().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(pictures.insert(view->sprite).second) << name << " is drawn from its own shapes";
        EXPECT_NE(shooter.fxSmoke.Get(), nullptr) << name;
    }
}

// Before any sway the aim ray goes through the board's centre whatever the distance: the aim point
// and the centre share one screen point, and a shot there scores the full 10.
TEST(RangeGunLibraryTest, EveryGunsAimRestsOnTheBoardsCentreAtEveryDistance) {
    RangeRig r;
    for (const ShootingRangeContent& shipped : ShippedContent().catalogue->ShootingRange().GetListData()) {
        for (const int metres : {10, 100}) {
            const ShootingRangeContent content = RangeRig::WithLevel(shipped.gunType, metres, 30, 5, 0);
            r.Start(content);
            // Compared in screen pixels because the aim point and the board lie at different
            // depths, so their world positions differ even when one ray passes through both. Start
            // has run a single frame, too little for the sway to shift the aim by half a pixel.
            const engine::Vector2 aim = r.OnScreen(r.Player().shootPoint->Position());
            const engine::Vector2 centre = r.OnScreen(r.Board().transform().Position());
            EXPECT_NEAR(aim.x, centre.x, 0.5f) << GunTypeName(shipped.gunType) << " at " << metres << " m";
            EXPECT_NEAR(aim.y, centre.y, 0.5f) << GunTypeName(shipped.gunType) << " at " << metres << " m";
            r.Player().Fire();
            // Exactly one shot also proves that each Start empties the list, since one rig plays
            // all the levels in turn.
            ASSERT_EQ(r.Gameplay().ListHitPoints.size(), 1u);
            EXPECT_GT(r.Gameplay().ListHitPoints[0].point, 9.99f) << GunTypeName(shipped.gunType);
        }
    }
}

struct RangeGunLibraryFileTest : ::testing::Test {
    testsupport::TempDir dir{"armory-range-guns"};
    // Returns an empty string when the file loads and the error text otherwise. Each call
    // overwrites the file of the call before.
    std::string Load(const std::string& text) {
        // An ofstream does not create missing folders.
        std::filesystem::create_directories(dir.path() / "range");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before the loader opens it.
        std::ofstream(dir.path() / RangeGunLibrary::kFile) << text;
        RangeGunLibrary::LoadResult result =
            RangeGunLibrary::Load(dir.path(), *ShippedContent().guns, ShippedContent().sprites);
        return result.Ok() ? std::string() : result.error;
    }
};

TEST_F(RangeGunLibraryFileTest, ABadFileIsReportedWithItsPlace) {
    // The fields of one record without their braces. The valid case and the unknown-gun case share
    // them, so those two differ only in the gun's name.
    const std::string good =
        R"("fireType": "Auto", "firerate": 0.1, "length": 6, "position": [1, 0, 2], "rotation": [0, 80, 0])";
    // Proves the shared fields load, so the AK74 failure below can come only from the name.
    EXPECT_EQ(Load(R"({"guns": {"AK47": {)" + good + "}}}"), "");
    const struct {
        std::string text;
        std::string ends;
    } cases[] = {
        {"{\"guns\": {\"AK74\": {" + good + "}}}", "guns.AK74: no gun model is called \"AK74\""},
        {R"({"guns": {"AK47": {"fireType": "None", "firerate": 0.1, "length": 6, "position": [1, 0], "rotation": 0}}})",
         "guns.AK47.fireType: expected \"Single\" or \"Auto\", found \"None\""},
        {R"({"guns": {"AK47": {"fireType": "Auto", "firerate": 0, "length": 6, "position": [1, 0], "rotation": 0}}})",
         "guns.AK47.firerate: must be above 0"},
        {R"({"guns": {"AK47": {"fireType": "Auto", "firerate": 0.1, "position": [1, 0], "rotation": 0}}})",
         "guns.AK47.length: missing"},
        {R"({"gun": {}})", "guns: missing"},
    };
    for (const auto& c : cases) {
        const std::string error = Load(c.text);
        // Both parts are searched for anywhere in the message, so other text around the file name
        // and the place does not matter.
        EXPECT_NE(error.find(RangeGunLibrary::kFile), std::string::npos) << error;
        EXPECT_NE(error.find(c.ends), std::string::npos) << error << "\nwanted: " << c.ends;
    }
}

}  // namespace
