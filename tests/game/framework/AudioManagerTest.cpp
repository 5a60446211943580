// The audio manager in a scene with a real profile: sources per sound, their recycling once a
// frame, and which flag silences which sound.
#include "game/framework/AudioManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "TestSupport.h"
#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/framework/AudioAsset.h"

namespace {

// Makes a clip of zero samples whose length is seconds times the sample rate, with a fraction of a
// sample cut off. Only the length matters to the tests, since it decides when a source has played
// out.
engine::AudioClip Silence(const char* name, double seconds) {
    return engine::AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate)), 1);
}

// A scene with a started manager, its music source and a loaded profile. The order of the members
// counts: the store is opened on the directory and the writer, so both come before it, and the
// runtime, which keeps a pointer to the store, is destroyed ahead of it.
struct AudioManagerTest : ::testing::Test {
    testsupport::TempDir dir;
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir.path(), writer).store;
    engine::Runtime rt;
    engine::AudioClip music = Silence("music", 1.0);
    engine::AudioClip click = Silence("click", 0.1);
    engine::AudioClip warning = Silence("warning", 0.3);
    // Has no record in the asset, so it can only be played by handing the clip itself to
    // PlaySound.
    engine::AudioClip gunshot = Silence("gunshot", 0.2);
    AudioAsset asset;
    AudioManager* manager = nullptr;
    DataUser* user = nullptr;

    AudioManagerTest() {
        // Comes before any component is made, so that a profile read during creation or start
        // already finds the store.
        rt.SetPrefs(&*store);
        asset.audioDataSet = {{AudioType::BG_MUSIC, music}, {AudioType::CLICK, click}, {AudioType::WARNING, warning}};
        engine::Scene& scene = rt.scene();
        // Between BeginBuild and EndBuild the components are made and wired. Their creation
        // handlers then see the data list, the asset and the music source in place.
        scene.BeginBuild();
        engine::SceneObject& data = scene.CreateObject("DataManager");
        auto& dataManager = data.AddComponent<DataManager>();
        user = &data.AddComponent<DataUser>();
        dataManager.gameDatasList = {user};
        engine::SceneObject& audio = scene.CreateObject("AudioManager");
        manager = &audio.AddComponent<AudioManager>();
        manager->audioAsset = &asset;
        manager->musicSource = &scene.CreateObject("music", &audio.transform()).AddComponent<engine::AudioSource>();
        scene.EndBuild();
        rt.RunFrames(1);  // the manager starts
    }

    // The source used last, or null when no sound has been given one yet. Tests compare these
    // pointers to tell a reused source from a new one.
    [[nodiscard]] engine::AudioSource* LastSound() const { return manager->soundSource.Get(); }
};

// The fixture's single frame has already run the manager's start, so the music is expected to play
// without any call from the test: looped and at half volume.
TEST_F(AudioManagerTest, StartsTheBackgroundMusicOnceAndSurvivesLoads) {
    EXPECT_TRUE(manager->isInit);
    EXPECT_TRUE(manager->object().SurvivesLoad());
    engine::AudioSource& source = *manager->musicSource;
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.clip(), music);
    EXPECT_TRUE(source.loop());
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);

    // A type without a clip stops the music.
    manager->PlayMusic(AudioType::WIN, 1.0f, true);
    EXPECT_FALSE(source.IsPlaying());
}

// No frame runs after this manager is added, so it has not started. It has an asset with all three
// clips, which leaves the missing start as the reason why no call gets a source.
TEST_F(AudioManagerTest, NothingPlaysBeforeTheManagerStarts) {
    auto& late = rt.scene().CreateObject("LateAudio").AddComponent<AudioManager>();
    late.audioAsset = &asset;
    late.PlaySound(AudioType::CLICK);
    late.PlayOnceShot(AudioType::WARNING);
    late.PlayMusic(AudioType::BG_MUSIC, 1.0f, true);
    EXPECT_FALSE(late.soundSource);
    EXPECT_FALSE(late.musicSource);
}

// One call goes by type, the other by clip, with no frame between them. The first sound is still
// playing, so the second must not cut it off by taking its source.
TEST_F(AudioManagerTest, SoundsOfOneFrameGetSourcesOfTheirOwn) {
    manager->PlaySound(AudioType::CLICK);
    engine::AudioSource* first = LastSound();
    manager->PlaySound(gunshot);
    engine::AudioSource* second = LastSound();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(second->clip(), gunshot);
    EXPECT_FALSE(second->loop());
    // New sources hang under the manager's object, which survives scene loads, and so they stay
    // with it.
    EXPECT_EQ(second->transform().Parent(), &manager->transform());
}

TEST_F(AudioManagerTest, StoppedSourceIsReusedOnlyFromTheNextFrame) {
    manager->PlaySound(AudioType::CLICK);
    engine::AudioSource* first = LastSound();
    first->Stop();
    // This frame's check already ran: the stopped source is still counted in use.
    manager->PlaySound(AudioType::CLICK);
    engine::AudioSource* second = LastSound();
    EXPECT_NE(second, first);
    // Until the next check the stopped source keeps its active object; only then is it put away
    // for reuse.
    EXPECT_TRUE(first->object().ActiveSelf());

    // The frame's check frees the first source, and the next click takes it. The second is one
    // frame into a clip of 0.1 s, about six frames, and still plays, which makes two in use.
    rt.RunFrames(1);
    manager->PlaySound(AudioType::CLICK);
    EXPECT_EQ(LastSound(), first);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 2U);

    // A clip that ran out by time frees its source the same way.
    rt.RunFrames(10);
    manager->PlaySound(gunshot);
    manager->PlaySound(gunshot);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 2U);
    EXPECT_EQ(manager->audioSourcePool->IdleCount(), 0U);
}

// The profile's flag is asked before a source is taken, for both forms of PlaySound, so a silenced
// sound leaves the pool untouched. PlayOnceShot does not ask it and gets a source even though none
// was there before.
TEST_F(AudioManagerTest, TheProfileSilencesSoundsButNotTheWarningOrTheMusic) {
    user->SetSound(false);
    manager->PlaySound(AudioType::CLICK);
    manager->PlaySound(gunshot);
    EXPECT_FALSE(manager->soundSource);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 0U);

    manager->PlayOnceShot(AudioType::WARNING);
    ASSERT_NE(LastSound(), nullptr);
    EXPECT_TRUE(LastSound()->IsPlaying());
    EXPECT_TRUE(manager->musicSource->IsPlaying());
    EXPECT_FALSE(manager->musicSource->mute());
}

TEST_F(AudioManagerTest, TheManagersOwnFlagSilencesTheWarning) {
    manager->PlaySound(AudioType::CLICK);
    engine::AudioSource* source = LastSound();
    manager->PlayOnceShot(AudioType::WARNING);
    EXPECT_EQ(LastSound(), source) << "the one-shot goes on the last sound source";
    EXPECT_EQ(source->clip(), click) << "and leaves its clip alone";

    // The manager's flag is separate from the profile's, which is still on here. It also acts at
    // once on the source in use, by pausing it.
    manager->SetSound(false);
    EXPECT_TRUE(source->IsPaused());
    // Half a second, longer than the click and the 0.3 s warning, before the warning is asked for
    // again under the flag.
    rt.RunFrames(30);
    manager->PlayOnceShot(AudioType::WARNING);
    EXPECT_FALSE(source->IsPlaying());
}

// The loading scene: the audio manager is up, Home and its data manager are not.
struct AudioManagerLoadingSceneTest : ::testing::Test {
    testsupport::TempDir dir;
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir.path(), writer).store;
    engine::Runtime rt;
    engine::AudioClip click = Silence("click", 0.1);
    AudioAsset asset;
    AudioManager* manager = nullptr;

    AudioManagerLoadingSceneTest() {
        rt.SetPrefs(&*store);
        asset.audioDataSet = {{AudioType::CLICK, click}};
        // Built without a build scope: the asset is set after the component is added, which is
        // early enough because the manager only starts in the frame below. Without that frame
        // every click would be refused for lack of a start, whatever the profile says.
        manager = &rt.scene().CreateObject("AudioManager").AddComponent<AudioManager>();
        manager->audioAsset = &asset;
        rt.RunFrames(1);
    }

    // Clears the last source first, so one left from an earlier case can't pass for success. A
    // refused click leaves it empty.
    [[nodiscard]] bool ClickPlays() {
        manager->soundSource.Reset();
        manager->PlaySound(AudioType::CLICK);
        return manager->soundSource != nullptr;
    }
};

TEST_F(AudioManagerLoadingSceneTest, TheStoredProfileDecidesAndNoDataManagerIsMade) {
    struct Case {
        const char* what;
        std::optional<bool> storedSound;  // a stored profile with this setting; none: nothing stored
        const char* rawValue;             // stored as it is instead, when set
        bool plays;
    };
    const Case cases[] = {
        {"first start: the profile to come has the sound on", std::nullopt, nullptr, true},
        {"sound switched off in an earlier run", false, nullptr, false},
        {"sound left on", true, nullptr, true},
        {"an unreadable profile will be made fresh, sound on", std::nullopt, "not a profile", true},
    };
    for (const Case& c : cases) {
        // The cases share one store, and a profile left from the case before would decide this
        // one.
        store->DeleteAll();
        if (c.storedSound.has_value()) {
            DataSaveUser saved;
            saved.isSoundOn = *c.storedSound;
            // Static, so the profile is written under the key the audio manager reads without a
            // data manager being made for it.
            DataManager::SaveData("DataUser", saved);
        } else if (c.rawValue != nullptr) {
            store->SetString("DataUser", c.rawValue);
        }
        EXPECT_EQ(ClickPlays(), c.plays) << c.what;
        if (c.rawValue != nullptr) {
            EXPECT_EQ(store->GetString("DataUser"), c.rawValue) << "reading is not the start-up load's repair";
            EXPECT_FALSE(store->HasKey("DataUser.corrupt"));
        }
    }
    // Asked after all cases: neither a registered data manager nor a temporary one under its
    // fallback name may come from merely reading the flag.
    EXPECT_EQ(DataManager::Registered(), nullptr);
    EXPECT_EQ(rt.scene().Find("Temp Instance of DataManager"), nullptr);
}

TEST(AudioAssetTest, FirstRecordOfATypeWins) {
    const engine::AudioClip first = Silence("first", 0.1);
    const engine::AudioClip second = Silence("second", 0.1);
    AudioAsset asset;
    asset.audioDataSet = {{AudioType::CLICK, first}, {AudioType::CLICK, second}};
    // Builds the lookup from the list, so it comes after the records are set and before the first
    // GetClip. A later record of the same type does not replace the earlier one, and a type
    // without a record gives an empty clip.
    asset.InitDic();
    EXPECT_EQ(asset.GetClip(AudioType::CLICK), first);
    EXPECT_FALSE(asset.GetClip(AudioType::WIN));
}

}  // namespace
