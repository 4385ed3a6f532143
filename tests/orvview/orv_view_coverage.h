// What the viewer's tests read from a picture of the stage: where the model
// shows, apart from the background and the overlay in the top-left corner.
#pragma once

#include <cstdint>
#include <cstdlib>

// The stage's clear colour, 0.18, 0.2, 0.24 of 255.
constexpr int kStageBackground[3] = {46, 51, 61};
// The overlay's three lines stand in this corner, from the top left.
constexpr int kOverlayWidth = 220;
constexpr int kOverlayHeight = 80;

inline bool isStageBackground(const uint8_t* p) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - kStageBackground[c]) > 2) {
            return false;
        }
    }
    return true;
}

// The model's pixels outside the overlay and their centre, x from the left
// and y from the top as a pointer counts them.
struct OrvViewCoverage {
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;

    // Picture has width, height and at(x, y); bottomUp when its rows are
    // counted from the bottom, as OpenGL reads them.
    template <typename Picture>
    static OrvViewCoverage of(const Picture& picture, bool bottomUp) {
        OrvViewCoverage coverage;
        double sumX = 0.0;
        double sumY = 0.0;
        for (int row = 0; row < picture.height; ++row) {
            const int y = bottomUp ? picture.height - 1 - row : row;
            for (int x = 0; x < picture.width; ++x) {
                if ((x < kOverlayWidth && y < kOverlayHeight) ||
                    isStageBackground(picture.at(x, row))) {
                    continue;
                }
                ++coverage.pixels;
                sumX += x;
                sumY += y;
            }
        }
        if (coverage.pixels > 0) {
            coverage.x = static_cast<float>(sumX / coverage.pixels);
            coverage.y = static_cast<float>(sumY / coverage.pixels);
        }
        return coverage;
    }
};
