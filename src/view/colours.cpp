// The two colour schemes of the page.
#include "view/colours.h"

#include <cmath>
#include <utility>

#include "platform/appearance.h"
#include "settings/app_state.h"

namespace tavrel {

// The reader's colours, with two changes that make every part readable: the title box's text is
// a deeper red (pure red on yellow is 3.7:1, this is 5.6:1), and the yellow search highlight gets
// a dark amber edge, as yellow alone hardly stands off white (1.07:1).
const ColourScheme kLightColours = {
    .page = Rgb(255, 255, 255),
    .text = Rgb(0, 0, 0),
    .large = Rgb(0, 0, 255),
    .small = Rgb(0, 0, 128),
    .linkBox = Rgb(0, 0, 0),
    .focusRing = Rgb(255, 0, 0),
    .markText = Rgb(0, 0, 255),
    .markGround = Rgb(255, 255, 0),
    .markEdge = Rgb(150, 100, 0),
    .titleText = Rgb(200, 0, 0),
    .titleGround = Rgb(255, 255, 0),
    .titleFrame = {Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 255)},
};

// The same parts light on the ground of a dark desktop's text views; the highlight and the title
// box keep their yellow, which stands out on dark as it does on white.
const ColourScheme kDarkColours = {
    .page = Rgb(30, 30, 30),
    .text = Rgb(230, 230, 230),
    .large = Rgb(130, 177, 255),
    .small = Rgb(180, 205, 250),
    .linkBox = Rgb(150, 150, 150),
    .focusRing = Rgb(255, 100, 100),
    .markText = Rgb(0, 0, 160),
    .markGround = Rgb(255, 230, 80),
    .markEdge = Rgb(255, 230, 80),
    .titleText = Rgb(200, 0, 0),
    .titleGround = Rgb(255, 255, 0),
    .titleFrame = {Rgb(255, 0, 0), Rgb(30, 30, 30), Rgb(130, 177, 255)},
};

const ColourScheme& SchemeFor(std::uint32_t choice, bool desktopDark) {
    switch (choice) {
        case kPageLight:
            return kLightColours;
        case kPageDark:
            return kDarkColours;
        default:
            return desktopDark ? kDarkColours : kLightColours;
    }
}

const ColourScheme& ScreenColours() {
    return SchemeFor(g_app.PageColours, DesktopIsDark());
}

namespace {
double Channel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(ColorRef c) {
    return 0.2126 * Channel(c & 0xFF) + 0.7152 * Channel((c >> 8) & 0xFF) +
           0.0722 * Channel((c >> 16) & 0xFF);
}
}  // namespace

double ContrastRatio(ColorRef a, ColorRef b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

}  // namespace tavrel
