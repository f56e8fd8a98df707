#pragma once
// A colour as three doubles from 0 to 1.

struct VtGraphic_Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    static VtGraphic_Color Make(double r, double g, double b) { return VtGraphic_Color{r, g, b}; }
};

inline constexpr VtGraphic_Color kWhite{1.0, 1.0, 1.0};
