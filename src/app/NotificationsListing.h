// `armory --notifications`: the notifications still pending in the data folder's schedule.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>

namespace app {

// Prints the notifications of dataFolder's schedule that are still ahead of now (the machine's
// time when empty), in time order, one a line:
//   2026-12-30 21:00 DAILY_9_PM <title>: <body>
// in local time. No schedule file prints nothing. Returns the exit code: 0, or 1 after a message
// on std::cerr when the file cannot be read.
int PrintNotifications(const std::filesystem::path& dataFolder,
                       std::optional<std::chrono::system_clock::time_point> now, std::ostream& out);

}  // namespace app
