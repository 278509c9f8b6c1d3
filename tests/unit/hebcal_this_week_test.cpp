// This Week: the article of a week under either custom, the custom from the time zone and the
// registry, and SelectArticle at start-up, on a chosen article and on the This Week command.
#include <gtest/gtest.h>

#include <string>

#include "content/articles.h"
#include "libhebcal/hebcal.h"
#include "libhebcal/this_week.h"
#include "platform/fake/fake.h"
#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

// The application state, clock, time zone and registry are shared by the whole process. They are
// reset before and after a test, so neither an earlier test nor a later one sees values set here.
class HebcalThisWeek : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ClearAppState();
        fake::ResetClock();
        fake::ResetTimeZone();
        fake::ResetRegistry();
    }
};

// The custom is read from the start of the standard time name, so these two strings are enough to
// switch between Israel and the diaspora.
constexpr const char16_t* kIsrael = u"Israel Standard Time";
constexpr const char16_t* kDiaspora = u"Eastern Standard Time";

// A day counts for the Sabbath on or after it: Tuesday 3 July 2007 uses 7 July, Saturday 19 May
// uses itself, and Sunday 20 May already uses the 26th. A festival Sabbath takes the next portion
// read, and 0 means the week has no article.
TEST_F(HebcalThisWeek, ArticleOfTheComingSabbath) {
    struct Row {
        const char* name;
        const char16_t* zone;
        CalendarDate today;
        std::uint16_t article;
    } rows[] = {
        {"Tuesday before Pinchas", kDiaspora, {7, 3, 2007}, 26},
        {"Sunday before Matot-Masei", kDiaspora, {7, 8, 2007}, 29},
        {"Bamidbar on the Sabbath itself", kDiaspora, {5, 19, 2007}, 4},
        {"Sunday after Bamidbar: the next week", kDiaspora, {5, 20, 2007}, 9},
        {"Shavuot Sabbath gives Naso", kDiaspora, {5, 30, 2020}, 9},
        {"Chukat-Balak", kDiaspora, {7, 4, 2020}, 20},
        {"Friday before Chukat-Balak", kDiaspora, {7, 3, 2020}, 20},
        {"Israel: Naso", kIsrael, {5, 30, 2020}, 9},
        {"Israel: Balak", kIsrael, {7, 4, 2020}, 24},
        {"Israel: Matot alone", kIsrael, {7, 23, 2022}, 29},
        {"Israel: Masei alone", kIsrael, {7, 30, 2022}, 31},
        {"the same Sabbath abroad: Matot-Masei", kDiaspora, {7, 30, 2022}, 29},
        {"Tishrei: no article", kDiaspora, {10, 10, 2024}, 0},
        {"Vayakhel-Pekudei: a double portion without an article", kDiaspora, {3, 21, 2020}, 0},
        {"Devarim, right after Numbers", kDiaspora, {7, 29, 2023}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // WeekArticle finds the custom by itself, so the zone has to be set before the call. The
        // date is passed in and does not come from the clock.
        fake::SetStandardTimeName(r.zone);
        EXPECT_EQ(WeekArticle(GregorianToAbsolute(r.today)), r.article);
    }
}

// 4 July 2020 reads Chukat with Balak in the diaspora (article 20) and Balak in Israel (24).
TEST_F(HebcalThisWeek, CustomFromTimeZoneNameAndRegistry) {
    // The two sources are joined by "or": a zone name starting with Israel or Jerusalem in any
    // ASCII case, or a registry value of 1, is enough. So the value 0 under an Israeli zone still
    // gives true, and a missing value under another zone gives false.
    struct Row {
        const char* name;
        std::u16string zone;
        // Wider than the registry's 32 bits and signed, so -1 can mean absent without taking the
        // place of a real value.
        std::int64_t israelValue;  // -1 = no Israel value
        bool israel;
    } rows[] = {
        {"Windows name of Asia/Jerusalem", u"Israel Standard Time", -1, true},
        {"lower case", u"israel standard time", -1, true},
        {"the prefix alone", u"ISRAEL", -1, true},
        {"Jerusalem", u"Jerusalem Standard Time", -1, true},
        {"Jerusalem, mixed case", u"jERUSALEM", -1, true},
        {"another zone", u"GMT Standard Time", -1, false},
        {"the word further on", u"Standard Time of Israel", -1, false},
        {"a leading blank", u" Israel Standard Time", -1, false},
        {"too short", u"Isra", -1, false},
        {"empty name", u"", -1, false},
        {"a dotted capital I is not folded", u"\u0130srael Standard Time", -1, false},
        {"Israel value set under another zone", u"GMT Standard Time", 1, true},
        {"Israel value 0", u"GMT Standard Time", 0, false},
        {"Israel value 0 does not undo the zone", u"Israel Standard Time", 0, true},
    };
    const std::int32_t day = GregorianToAbsolute({7, 4, 2020});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Without this the value written for one row would still be there for the next rows that
        // expect none.
        fake::ResetRegistry();
        // Zero is written as a real value, which makes it a different case from no value at all.
        if (r.israelValue >= 0) {
            fake::SetRegistryDword(kMakerKey, u"Israel", static_cast<std::uint32_t>(r.israelValue));
        }
        fake::SetStandardTimeName(r.zone);
        EXPECT_EQ(LocalIsraelCustom(), r.israel);
        // Checks that WeekArticle follows the same decision, on a Sabbath whose article differs
        // between the customs.
        EXPECT_EQ(WeekArticle(day), r.israel ? 24 : 20);
    }
}

// Article 0 asks for this week's article and another number names one. Without force, as at
// start-up, a chosen article stays. The position survives only if the lesson stays the same: 4 to
// 26 drops row 12 to 0, while 26 to 26 keeps it.
TEST_F(HebcalThisWeek, SelectArticle) {
    // The flag that marks an article as picked by the user, on top of the defaults. Naming an
    // article sets it, even if that article is already open, and a forced return to this week
    // clears it.
    constexpr std::uint32_t kChosen = kDefaultFlags | kFlagChosenArticle;
    struct Row {
        const char* name;
        CalendarDate today;  // diaspora; 3 July 2007 is Pinchas week (article 26)
        // Lesson 0 is the state before the first start. It does not match an article, so the
        // week's article is opened at row 0.
        std::uint16_t lesson, position;
        std::uint32_t flags;
        std::uint16_t article;
        bool force;
        std::uint16_t expectLesson, expectPosition;
        std::uint32_t expectFlags;
    } rows[] = {
        {"start-up keeps a chosen article",
         {7, 3, 2007},
         14,
         33,
         kChosen,
         0,
         false,
         14,
         33,
         kChosen},
        {"start-up, same week: same position",
         {7, 3, 2007},
         26,
         12,
         kDefaultFlags,
         0,
         false,
         26,
         12,
         kDefaultFlags},
        {"start-up, new week: row 0",
         {7, 3, 2007},
         4,
         12,
         kDefaultFlags,
         0,
         false,
         26,
         0,
         kDefaultFlags},
        {"first start (Lesson 0)", {7, 3, 2007}, 0, 0, 0, 0, false, 26, 0, 0},
        {"This Week from a chosen article",
         {7, 3, 2007},
         14,
         33,
         kChosen,
         0,
         true,
         26,
         0,
         kDefaultFlags},
        {"This Week on the week's article keeps the row",
         {7, 3, 2007},
         26,
         9,
         kChosen,
         0,
         true,
         26,
         9,
         kDefaultFlags},
        {"This Week in a week without an article",
         {10, 10, 2024},
         5,
         7,
         kChosen,
         0,
         true,
         1,
         0,
         kDefaultFlags},
        {"another article", {7, 3, 2007}, 26, 12, kDefaultFlags, 31, true, 31, 0, kChosen},
        {"the same article keeps the row",
         {7, 3, 2007},
         31,
         12,
         kDefaultFlags,
         31,
         true,
         31,
         12,
         kChosen},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The diaspora zone is set here because the expected articles depend on the custom as well
        // as on the date.
        fake::SetStandardTimeName(kDiaspora);
        fake::SetLocalDate(r.today.year, r.today.month, r.today.day);
        // Lesson, position and flags are all overwritten for each row, so the result of the
        // previous call does not carry over.
        g_app.Lesson = r.lesson;
        g_app.LastPosition = r.position;
        g_app.Flags = r.flags;
        // In a week without an article, such as 10 October 2024, the week gives 0 and the call has
        // to open article 1 at row 0 instead.
        SelectArticle(r.article, r.force);
        EXPECT_EQ(g_app.Lesson, r.expectLesson);
        EXPECT_EQ(g_app.LastPosition, r.expectPosition);
        // The first-start row begins with flags 0 and expects 0, so selecting an article must not
        // add the default flags on its own.
        EXPECT_EQ(g_app.Flags, r.expectFlags);
    }
}

}  // namespace
}  // namespace tavrel
