// The read-only configuration of local notifications: for each kind, the channel it is posted
// on and how it looks. Loaded with the notification bodies from content/notifications.json,
//
//   {"dataList": [{"channelID": ..., "channelName": ..., "channelDes": ..., "smallIconName": ...,
//                  "largeIconName": ..., "notiType": 2, ...optional fields below...}, ...],
//    "contents": ["a body", ...]}
//
// and checked while loading: a bad file stops start-up with one message naming the file, the
// JSON path and the problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/services/NotiType.h"

class NotificationConfig {
public:
    class NotiData {
    public:
        std::string channelID;
        std::string channelName;
        std::string channelDes;
        bool canShowBadge = false;
        bool canBypassDnd = false;
        bool enableLights = false;
        bool enableVibration = false;
        std::vector<std::int64_t> virationPattern;
        int explicitID = 0;
        std::string title;
        std::string content;
        std::string group;
        std::string smallIconName;
        std::string largeIconName;
        ::NotiType notiType = ::NotiType::NONE;

        [[nodiscard]] std::string& ChannelID() { return channelID; }
        [[nodiscard]] const std::string& ChannelID() const { return channelID; }
        [[nodiscard]] std::string& ChannelName() { return channelName; }
        [[nodiscard]] const std::string& ChannelName() const { return channelName; }
        [[nodiscard]] std::string& ChannelDes() { return channelDes; }
        [[nodiscard]] const std::string& ChannelDes() const { return channelDes; }
        [[nodiscard]] std::string& Title() { return title; }
        [[nodiscard]] const std::string& Title() const { return title; }
        [[nodiscard]] std::string& Content() { return content; }
        [[nodiscard]] const std::string& Content() const { return content; }
        [[nodiscard]] std::string& Group() { return group; }
        [[nodiscard]] const std::string& Group() const { return group; }
        [[nodiscard]] std::string& SmallIconName() { return smallIconName; }
        [[nodiscard]] const std::string& SmallIconName() const { return smallIconName; }
        [[nodiscard]] std::string& LargeIconName() { return largeIconName; }
        [[nodiscard]] const std::string& LargeIconName() const { return largeIconName; }
        [[nodiscard]] ::NotiType& NotiType() { return notiType; }
        [[nodiscard]] ::NotiType NotiType() const { return notiType; }
    };

    struct LoadResult {
        std::unique_ptr<NotificationConfig> config;
        std::vector<std::string> contents;  // the notification bodies
        // "<file>: <JSON path>: <problem>" for the first fault found; empty on success.
        std::string error;
        [[nodiscard]] bool Ok() const { return config != nullptr; }
    };

    static constexpr const char* kFile = "notifications.json";

    // Reads kFile under contentFolder. Every kind the monthly calendar schedules must have an
    // entry, no kind may have two, and there must be at least one body.
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& contentFolder);
    // The same checks on text already read; file names the source in the message.
    [[nodiscard]] static LoadResult Parse(const std::string& text, const std::string& file);

    // The first entry of that kind, or null.
    [[nodiscard]] const NotiData* FindByType(::NotiType type) const;

    std::vector<NotiData> dataList;
};
