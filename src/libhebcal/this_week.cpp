// This week's article. See this_week.h.
#include "libhebcal/this_week.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "libhebcal/hebcal.h"
#include "libhebcal/sedra.h"
#include "platform/time_zone.h"
#include "settings/settings_store.h"

namespace tavrel {

const std::uint8_t kPortionArticles[54] = {
    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    4,   // 33 Bamidbar
    9,   // 34 Naso
    11,  // 35 Behaalotecha
    14,  // 36 Shelach
    17,  // 37 Korach
    20,  // 38 Chukat
    24,  // 39 Balak
    26,  // 40 Pinchas
    29,  // 41 Matot
    31,  // 42 Masei
    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

const DoublePortionArticle kDoublePortionArticles[8] = {
    {21, 0},   // Vayakhel with Pekudei
    {26, 0},   // Tazria with Metzora
    {28, 0},   // Acharei Mot with Kedoshim
    {31, 0},   // Behar with Bechukotai
    {38, 20},  // Chukat with Balak
    {41, 29},  // Matot with Masei
    {50, 0},   // Nitzavim with Vayelech
    {0, 0},
};

namespace {

// True when `text` starts with `prefix`, the letters A to Z compared without regard to case and
// every other unit exactly.
bool StartsWithIgnoringCase(const std::u16string& text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    auto fold = [](char16_t c) -> char16_t {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold(text[i]) != fold(prefix[i])) return false;
    }
    return true;
}

// The name the process was started by (argv[0]); the calendar's error report names it.
const char* ProgramName() {
    const char* name = program_invocation_name;
    return name != nullptr && name[0] != '\0' ? name : "tavrel-33";
}

}  // namespace

bool LocalIsraelCustom() {
    const std::u16string zone = GetStandardTimeName();
    if (StartsWithIgnoringCase(zone, u"Israel") || StartsWithIgnoringCase(zone, u"Jerusalem")) {
        return true;
    }
    return ReadKeyDword(kMakerKey, u"Israel", 0) != 0;
}

std::uint16_t WeekArticle(std::int32_t today) {
    const std::int32_t sabbath = DayOnOrBefore(kSaturday, today + 6);
    const CalendarDate hebrew = AbsoluteToHebrew(sabbath);
    PortionState state;
    InitPortionState(state, ProgramName());
    state.israel = LocalIsraelCustom();
    SetupPortionYear(state, hebrew.year);
    const std::int32_t portion = PortionOf(state, sabbath);
    if (portion >= 0) return kPortionArticles[portion];
    for (const DoublePortionArticle* pair = kDoublePortionArticles; pair->code != 0; ++pair) {
        if (pair->code == -portion) return pair->article;
    }
    return 0;
}

}  // namespace tavrel
