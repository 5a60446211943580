// Composing a contact sheet with SDL's surfaces.
#include "engine/sdl/SdlContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine::sdl {

// Lays the pictures out on one RGBA surface and saves it as a PNG. Each picture in turn is loaded,
// scaled to fit its cell, centred and blitted, then freed before the next is loaded. The first
// failure ends the loop and skips the save, so `out` is written only once every picture has been
// placed.
std::optional<std::string> WriteContactSheet(const std::vector<std::string>& pictures, const ContactSheet& layout,
                                             const std::string& out) {
    if (pictures.empty() || layout.columns < 1) {
        return "a contact sheet needs pictures and at least one column";
    }
    const int count = static_cast<int>(pictures.size());
    // Rounds up so a part-filled last row still gets its height: 5 pictures in 4 columns make (5 +
    // 3) / 4 = 2 rows.
    const int rows = (count + layout.columns - 1) / layout.columns;
    const int width = layout.columns * (layout.cellWidth + layout.gap) + layout.gap;
    const int height = rows * (layout.cellHeight + layout.gap) + layout.gap;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (sheet == nullptr) {
        return std::string("the contact sheet cannot be made: ") + SDL_GetError();
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 12, 13, 15, 255));
    std::optional<std::string> problem;
    for (int i = 0; i < count && !problem; ++i) {
        SDL_Surface* picture = IMG_Load(pictures[static_cast<std::size_t>(i)].c_str());
        if (picture == nullptr) {
            problem = "the picture " + pictures[static_cast<std::size_t>(i)] + " cannot be read: " + IMG_GetError();
            break;
        }
        // The smaller ratio keeps both sides inside the cell: 1000x1000 in a 640x360 cell takes
        // 0.36 and becomes 360x360, with (640 - 360) / 2 = 140 pixels free on either side.
        const float scale = std::min(static_cast<float>(layout.cellWidth) / static_cast<float>(picture->w),
                                     static_cast<float>(layout.cellHeight) / static_cast<float>(picture->h));
        SDL_Rect target;
        target.w = static_cast<int>(static_cast<float>(picture->w) * scale);
        target.h = static_cast<int>(static_cast<float>(picture->h) * scale);
        target.x = layout.gap + (i % layout.columns) * (layout.cellWidth + layout.gap) + (layout.cellWidth - target.w) / 2;
        target.y = layout.gap + (i / layout.columns) * (layout.cellHeight + layout.gap) + (layout.cellHeight - target.h) / 2;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(picture);
        if (converted == nullptr || SDL_BlitScaled(converted, nullptr, sheet, &target) != 0) {
            problem = "the picture " + pictures[static_cast<std::size_t>(i)] + " cannot be placed: " + SDL_GetError();
        }
        SDL_FreeSurface(converted);
    }
    if (!problem && IMG_SavePNG(sheet, out.c_str()) != 0) {
        problem = "the contact sheet " + out + " cannot be written: " + IMG_GetError();
    }
    // Loop failures set `problem` instead of returning, so they reach this too.
    SDL_FreeSurface(sheet);
    return problem;
}

}  // namespace engine::sdl
