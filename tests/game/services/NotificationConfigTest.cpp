// The notification configuration: the shipped file loads, and a bad one is reported with the
// file, the JSON path and the problem.
#include "game/services/NotificationConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/JsonRecord.h"

namespace {

std::filesystem::path ContentFolder() {
    // Four steps up lead from this source file through services, game and tests to the folder that
    // holds "content". Moving the file to another depth breaks the path, and the source tree has
    // to be present when the test runs.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

TEST(NotificationConfigTest, TheShippedFileHasEveryScheduledKindAndEnoughBodies) {
    const auto loaded = NotificationConfig::Load(ContentFolder());
    // The configuration is dereferenced below, so a failed load must end the test here, with its
    // message printed.
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    for (const NotiType kind : {NotiType::DAILY_12_AM, NotiType::DAILY_9_PM, NotiType::WEEKEND_11AM,
                                NotiType::WEEKEND_15PM, NotiType::WEEKEND_19PM, NotiType::WEEKEND_22PM}) {
        const NotificationConfig::NotiData* entry = loaded.config->FindByType(kind);
        ASSERT_NE(entry, nullptr) << NotiTypeName(kind);
        EXPECT_FALSE(entry->ChannelID().empty());
        EXPECT_FALSE(entry->SmallIconName().empty());
        EXPECT_FALSE(entry->LargeIconName().empty());
    }
    EXPECT_GE(loaded.contents.size(), 8u);
    // A kind may exist without an entry in the file; the lookup then gives null instead of some
    // other entry.
    EXPECT_EQ(loaded.config->FindByType(NotiType::OFFLINE_3_DAY), nullptr);
}

// An empty list gives null, and of entries 1 and 2, which share a kind, entry 1 wins. Parse
// refuses such a pair, so the test builds the list by hand.
TEST(NotificationConfigTest, FindByTypeGivesTheFirstEntryOfTheKind) {
    NotificationConfig config;
    EXPECT_EQ(config.FindByType(NotiType::DAILY_9_PM), nullptr);
    config.dataList.resize(3);
    config.dataList[0].notiType = NotiType::DAILY_12_AM;
    config.dataList[1].notiType = NotiType::DAILY_9_PM;
    config.dataList[1].channelID = "first";
    config.dataList[2].notiType = NotiType::DAILY_9_PM;
    EXPECT_EQ(config.FindByType(NotiType::DAILY_9_PM)->channelID, "first");
}

// The shipped file with one value replaced by text at a JSON pointer.
std::string ShippedWith(const std::string& pointer, const std::string& replacement) {
    std::string error;
    auto json = *engine::ParseJson(testsupport::ReadFile(ContentFolder() / NotificationConfig::kFile), error);
    const nlohmann::json::json_pointer at(pointer);
    if (replacement == "<remove>") {
        // Erasing goes through the parent: for "/dataList/4/smallIconName" the member
        // smallIconName is removed from entry 4.
        json[at.parent_pointer()].erase(at.back());
    } else {
        // The replacement is parsed as JSON, so a string needs quotes of its own. Assigning to a
        // member that does not exist adds it, which is how the unknown "colour" gets in.
        json[at] = engine::OrderedJson::parse(replacement);
    }
    return json.dump();
}

TEST(NotificationConfigTest, ABadFileNamesTheFileThePathAndTheProblem) {
    struct Case {
        std::string pointer;
        std::string replacement;
        std::string expected;  // after "notifications.json: "
    };
    for (const Case& c : {
             // These cases lean on the order of the shipped file. Giving entry 1 the kind 1 is a
             // duplicate only because entry 0 is DAILY_12_AM, so reordering the entries breaks the
             // expected message.
             Case{"/dataList/2/notiType", "12", "dataList[2].notiType: 12 is not a notification kind"},
             Case{"/dataList/2/notiType", "0", "dataList[2].notiType: 0 is not a notification kind"},
             Case{"/dataList/1/notiType", "1", "dataList[1].notiType: DAILY_12_AM has an entry already"},
             Case{"/dataList/0/channelID", "\"\"", "dataList[0].channelID: must not be empty"},
             Case{"/dataList/4/smallIconName", "<remove>", "dataList[4].smallIconName: missing"},
             Case{"/dataList/3/virationPattern/1", "\"long\"",
                  "dataList[3].virationPattern[1]: expected an integer, found a string"},
             Case{"/dataList/0/colour", "\"red\"", "dataList[0].colour: unknown member"},
             Case{"/dataList", "[]", "dataList: no entry for DAILY_12_AM"},
             Case{"/contents", "[]", "contents: needs at least one body"},
             Case{"/contents/3", "7", "contents[3]: expected a string, found an integer"},
         }) {
        SCOPED_TRACE(c.pointer + " = " + c.replacement);
        // Parse takes the text directly; its second argument is just the file name to put at the
        // front of messages.
        const auto loaded = NotificationConfig::Parse(ShippedWith(c.pointer, c.replacement), "notifications.json");
        EXPECT_FALSE(loaded.Ok());
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the message may go on after the expected part.
        EXPECT_EQ(loaded.error.rfind("notifications.json: " + c.expected, 0), 0u) << loaded.error;
    }
}

TEST(NotificationConfigTest, AFileThatIsNotJsonOrMissingIsReported) {
    const testsupport::TempDir dir;
    const auto missing = NotificationConfig::Load(dir.path());
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("notifications.json"), std::string::npos) << missing.error;

    // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
    // before Load reads it.
    std::ofstream(dir.path() / NotificationConfig::kFile) << "{\"dataList\": [";
    const auto broken = NotificationConfig::Load(dir.path());
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.error.find("notifications.json: (top): not JSON"), std::string::npos) << broken.error;
}

}  // namespace
