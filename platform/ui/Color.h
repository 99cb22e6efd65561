#pragma once

namespace platform {

/// A linear RGBA colour, each channel nominally in [0, 1].
struct Color {
    /// Channels; alpha defaults to opaque.
    float r = 0, g = 0, b = 0, a = 1;

    /// (1, 1, 1, 1).
    static const Color white;
    /// (0, 0, 0, 1).
    static const Color black;
    /// (1, 0, 0, 1).
    static const Color red;
    /// (0, 1, 0, 1).
    static const Color green;
    /// (1, 0.92, 0.016, 1).
    static const Color yellow;
    /// Fully transparent black.
    static const Color clear;

    /// Equal within 1e-5 per channel (squared difference below 1e-10).
    bool operator==(const Color& o) const {
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace platform
