// A contact sheet: PNG pictures scaled into a grid on one PNG, each with its caption drawn
// under it by the caller's pictures (the sheet adds none), for looking at many at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

struct ContactSheet {
    int columns = 4;
    int cellWidth = 640;  // pixels each picture is scaled into, keeping its proportions
    int cellHeight = 360;
    int gap = 8;
};

// Writes `pictures` (PNG files, row by row) into `out`; the problem in a sentence on failure.
[[nodiscard]] std::optional<std::string> WriteContactSheet(const std::vector<std::string>& pictures,
                                                           const ContactSheet& layout, const std::string& out);

}  // namespace engine::sdl
