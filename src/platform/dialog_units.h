// Dialog units, for every dialog family: sizes in the layouts (resources/dialog_layout.h) are
// counted in quarters of the dialog font's average character width across and eighths of its
// height down. These are the only conversions to pixels.
#pragma once

namespace tavrel {

// The dialog base units of a dialog's font: average character width and character height in
// pixels.
struct DialogBaseUnits {
    int bx, by;
};

// value * numerator / denominator, rounded half away from zero (the units are never negative).
constexpr int ScaleRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

constexpr int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return ScaleRounded(units, base.bx, 4);
}
constexpr int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return ScaleRounded(units, base.by, 8);
}

}  // namespace tavrel
