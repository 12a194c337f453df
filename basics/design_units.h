#pragma once

namespace cuiling {

// A position in twips (15 to the pixel): the grid the windows' layouts and the table's motion use.
struct Twips {
    int left = 0;
    int top = 0;

    bool operator==(const Twips&) const = default;
};

inline constexpr int twipsPerPixel = 15;

// The pixel nearest to a twip position (halves round away from zero).
constexpr int twipsToPixels(int twips) {
    const int half = twipsPerPixel / 2;
    return (twips >= 0 ? twips + half : twips - half) / twipsPerPixel;
}

} // namespace cuiling
