// readings: prints the generated part of the reading-calendar article (volume/36.txt) in the
// volume markup: for each Hebrew year whose summer falls in the Gregorian years asked for, the
// Sabbaths that read a portion of Numbers in either custom, then the same Sabbaths gathered by
// portion. Everything comes from the reader's own calendar (src/libhebcal), so the article and
// the This Week command can never disagree.
//
//   readings [FIRST_YEAR LAST_YEAR]     Gregorian years, default 2027 2066
//
// Output is UTF-8, Hebrew in logical order; tools/readings/make-36.sh wraps it in the article's
// hand-written head and tail.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "libhebcal/hebcal.h"
#include "libhebcal/sedra.h"

namespace {

using tavrel::CalendarDate;

constexpr std::int32_t kHebrewYearOffset =
    3760;  // Hebrew year of a Gregorian summer, minus that year
constexpr std::int32_t kFirstNumbersPortion = 33;  // Bamidbar
constexpr std::int32_t kLastNumbersPortion = 42;   // Masei

// Every portion of the cycle, by number (0 Bereshit ... 53 Vezot Haberakha).
const char* const kPortionNames[54] = {
    "בראשית",  "נח",      "לך לך", "וירא",    "חיי שרה",  "תולדות",    "ויצא",  "וישלח",
    "וישב",    "מקץ",     "ויגש",  "ויחי",    "שמות",     "וארא",      "בא",    "בשלח",
    "יתרו",    "משפטים",  "תרומה", "תצוה",    "כי תשא",   "ויקהל",     "פקודי", "ויקרא",
    "צו",      "שמיני",   "תזריע", "מצורע",   "אחרי מות", "קדושים",    "אמור",  "בהר",
    "בחוקותי", "במדבר",   "נשא",   "בהעלותך", "שלח",      "קורח",      "חוקת",  "בלק",
    "פנחס",    "מטות",    "מסעי",  "דברים",   "ואתחנן",   "עקב",       "ראה",   "שופטים",
    "כי תצא",  "כי תבוא", "נצבים", "וילך",    "האזינו",   "וזאת הברכה"};
const char* const kGregorianMonths[] = {"בינואר",  "בפברואר",  "במרץ",    "באפריל",
                                        "במאי",    "ביוני",    "ביולי",   "באוגוסט",
                                        "בספטמבר", "באוקטובר", "בנובמבר", "בדצמבר"};
const char* const kWeekdays[] = {"ראשון", "שני", "שלישי", "רביעי", "חמישי", "שישי", "שבת"};

bool IsNumbersEntry(std::int32_t entry) {
    return (entry >= kFirstNumbersPortion && entry <= kLastNumbersPortion) || entry == -38 ||
           entry == -41;
}

// Hebrew numeral of 1..999, with geresh after a single letter and gershayim before the last of
// several; 15 and 16 are written 9+6 and 9+7.
std::string HebrewNumeral(int n) {
    static const char* const hundreds[] = {"", "ק", "ר", "ש", "ת", "תק", "תר", "תש", "תת", "תתק"};
    static const char* const tens[] = {"", "י", "כ", "ל", "מ", "נ", "ס", "ע", "פ", "צ"};
    static const char* const units[] = {"", "א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט"};
    std::vector<std::string> letters;
    auto push = [&letters](const char* s) {
        // Each Hebrew letter is two bytes of UTF-8.
        for (const char* p = s; *p; p += 2) letters.emplace_back(p, 2);
    };
    push(hundreds[(n / 100) % 10]);
    int rest = n % 100;
    if (rest == 15 || rest == 16) {
        push("ט");
        push(units[rest - 9]);
    } else {
        push(tens[rest / 10]);
        push(units[rest % 10]);
    }
    std::string out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters.size() > 1 && i + 1 == letters.size()) out += '"';
        out += letters[i];
    }
    if (letters.size() == 1) out += '\'';
    return out;
}

std::string HebrewYearName(std::int32_t year) {
    return HebrewNumeral(year / 1000) + HebrewNumeral(year % 1000);
}

std::string HebrewMonthName(std::int32_t month, std::int32_t year) {
    static const char* const names[] = {"",     "ניסן",  "אייר", "סיוון", "תמוז", "אב",  "אלול",
                                        "תשרי", "חשוון", "כסלו", "טבת",   "שבט",  "אדר", "אדר ב'"};
    if (month == 12 && tavrel::HebrewLeapYear(year)) return "אדר א'";
    return names[month];
}

std::string HebrewDate(std::int32_t day) {
    const CalendarDate h = tavrel::AbsoluteToHebrew(day);
    return HebrewNumeral(h.day) + " ב" + HebrewMonthName(h.month, h.year);
}

std::string GregorianDate(std::int32_t day) {
    const CalendarDate g = tavrel::AbsoluteToGregorian(day);
    return std::to_string(g.day) + " " + kGregorianMonths[g.month - 1] + " " +
           std::to_string(g.year);
}

std::string EntryName(std::int32_t entry, std::int32_t day) {
    if (entry >= 0) return kPortionNames[entry];
    if (entry != tavrel::kFestivalSabbath) {
        return std::string(kPortionNames[-entry]) + " ו" + kPortionNames[-entry + 1];
    }
    const CalendarDate h = tavrel::AbsoluteToHebrew(day);
    if (h.month == 3 && h.day == 6) return "חג השבועות, בלי פרשת השבוע";
    if (h.month == 3 && h.day == 7) return "יום טוב שני של שבועות, בלי פרשת השבוע";
    return "יום טוב, בלי פרשת השבוע";
}

struct Sabbath {
    std::int32_t day;
    std::int32_t israel;  // the week-sequence entry in each custom
    std::int32_t diaspora;
};

struct Year {
    std::int32_t hebrewYear;
    std::vector<Sabbath> sabbaths;
};

std::int32_t Entry(const char* program, bool israel, std::int32_t year, std::int32_t day) {
    tavrel::PortionState state;
    tavrel::InitPortionState(state, program);
    state.israel = israel;
    tavrel::SetupPortionYear(state, year);
    return tavrel::WeekEntry(state, day);
}

// The Sabbaths of `year` from the first to the last that reads Numbers in either custom, festival
// Sabbaths between them included; they all lie between 1 Iyar and 10 Av.
Year CollectYear(const char* program, std::int32_t year) {
    Year y{year, {}};
    const std::int32_t from = tavrel::HebrewToAbsolute({2, 1, year});
    const std::int32_t to = tavrel::HebrewToAbsolute({5, 10, year});
    std::size_t keep = 0;
    for (std::int32_t s = tavrel::DayOnOrBefore(tavrel::kSaturday, from + 6); s <= to; s += 7) {
        const Sabbath sab{s, Entry(program, true, year, s), Entry(program, false, year, s)};
        const bool numbers = IsNumbersEntry(sab.israel) || IsNumbersEntry(sab.diaspora);
        if (numbers || !y.sabbaths.empty()) y.sabbaths.push_back(sab);
        if (numbers) keep = y.sabbaths.size();
    }
    y.sabbaths.resize(keep);
    return y;
}

std::string YearSummary(const Year& y) {
    const std::int32_t days = tavrel::DaysInHebrewYear(y.hebrewYear);
    const bool leap = tavrel::HebrewLeapYear(y.hebrewYear);
    const std::int32_t roshHashana = tavrel::HebrewToAbsolute({7, 1, y.hebrewYear});
    const char* length = tavrel::ShortKislev(y.hebrewYear)    ? "חסרה"
                         : tavrel::LongCheshvan(y.hebrewYear) ? "שלמה"
                                                              : "כסדרה";
    bool chukatBalakAbroad = false, matotMaseiIsrael = false, matotMaseiAbroad = false;
    for (const Sabbath& s : y.sabbaths) {
        chukatBalakAbroad |= s.diaspora == -38;
        matotMaseiIsrael |= s.israel == -41;
        matotMaseiAbroad |= s.diaspora == -41;
    }
    // Short sentences, one fact each: the same kind of year comes back again and again, and a
    // long sentence said the same way every time would only repeat itself down the table.
    std::string out = std::string(leap ? "שנה מעוברת" : "שנה פשוטה") + " " + length + ", בת " +
                      std::to_string(days) + " ימים. ";
    const std::int32_t shavuot = tavrel::HebrewToAbsolute({3, 6, y.hebrewYear});
    out += std::string("ראש השנה חל בה ביום ") + kWeekdays[roshHashana % 7] +
           ", וחג השבועות ביום " + kWeekdays[shavuot % 7] + ", " + GregorianDate(shavuot) + ". ";
    out += chukatBalakAbroad ? "בחוץ לארץ מחוברות בה חוקת ובלק."
                             : "חוקת ובלק נקראות בה בנפרד בכל מקום.";
    if (matotMaseiIsrael && matotMaseiAbroad) {
        out += " מטות ומסעי מחוברות בה בכל מקום.";
    } else if (matotMaseiAbroad) {
        out += " מטות ומסעי מחוברות בחוץ לארץ, ובארץ ישראל הן נקראות בשתי שבתות.";
    } else if (matotMaseiIsrael) {
        out += " מטות ומסעי מחוברות בארץ ישראל, ובחוץ לארץ הן נקראות בשתי שבתות.";
    } else {
        out += " מטות ומסעי נקראות בה בשתי שבתות בכל מקום.";
    }
    return out;
}

// What else marks the Sabbath in the calendar of these months: Rosh Chodesh on the day itself, the
// Sabbath that announces the new month, and the fast of 17 Tammuz, which a Sabbath pushes to
// Sunday.
std::string CalendarMarks(std::int32_t day) {
    const CalendarDate h = tavrel::AbsoluteToHebrew(day);
    std::string out;
    auto add = [&out](const std::string& mark) { out += (out.empty() ? "" : "; ") + mark; };
    const std::int32_t lastOfMonth = tavrel::DaysInHebrewMonth(h.month, h.year);
    const std::int32_t next =
        h.month == 13 || (h.month == 12 && !tavrel::HebrewLeapYear(h.year)) ? 1 : h.month + 1;
    if (h.day == 1) {
        const bool secondDay =
            h.month != 7 &&
            tavrel::DaysInHebrewMonth(
                h.month == 1 ? (tavrel::HebrewLeapYear(h.year) ? 13 : 12) : h.month - 1, h.year) ==
                30;
        add("ראש חודש " + HebrewMonthName(h.month, h.year) + (secondDay ? ", היום השני" : ""));
    }
    if (h.day == 30) add("ראש חודש " + HebrewMonthName(next, h.year) + ", היום הראשון");
    // The announcing Sabbath is the last one before the first day of Rosh Chodesh, which is the
    // 30th of this month when it has one, else the 1st of the next.
    const std::int32_t firstDayOfNext = day - h.day + lastOfMonth + 1 - (lastOfMonth == 30 ? 1 : 0);
    if (h.day != 30 && firstDayOfNext > day && firstDayOfNext <= day + 7) {
        add("שבת מברכים חודש " + HebrewMonthName(next, h.year));
    }
    if (h.month == 4 && h.day == 17) add("שבעה עשר בתמוז חל בשבת, והצום נדחה ליום ראשון");
    return out;
}

void PrintSabbathLine(const Sabbath& s) {
    std::string line = "@note " + GregorianDate(s.day) + ", " + HebrewDate(s.day) + ": ";
    if (s.israel == s.diaspora) {
        line += EntryName(s.israel, s.day);
    } else {
        line += "בארץ ישראל " + EntryName(s.israel, s.day) + ". בחוץ לארץ " +
                EntryName(s.diaspora, s.day);
    }
    const std::string marks = CalendarMarks(s.day);
    if (!marks.empty()) line += ". " + marks;
    std::printf("%s\n", line.c_str());
}

// The entries that count as reading portion `p`: the portion alone or a double holding it.
bool Reads(std::int32_t entry, std::int32_t p) {
    if (entry == p) return true;
    return entry < 0 && entry != tavrel::kFestivalSabbath && (-entry == p || -entry + 1 == p);
}

// How entry `entry` reads portion `p`: alone, or with its partner in a double portion.
std::string Form(std::int32_t entry, std::int32_t p) {
    if (entry >= 0) return "לבדה";
    const std::int32_t partner = p == -entry ? -entry + 1 : -entry;
    return std::string("יחד עם ") + kPortionNames[partner];
}

void PrintByPortion(const std::vector<Year>& years, std::int32_t p) {
    std::printf("@title פרשת %s\n", kPortionNames[p]);
    for (const Year& y : years) {
        for (const Sabbath& s : y.sabbaths) {
            const bool inIsrael = Reads(s.israel, p), abroad = Reads(s.diaspora, p);
            if (!inIsrael && !abroad) continue;
            std::string line = "@note " + GregorianDate(s.day) + ", " + HebrewDate(s.day) + " " +
                               HebrewYearName(y.hebrewYear);
            if (inIsrael && abroad) {
                if (s.israel != s.diaspora) {
                    line +=
                        ": בארץ ישראל " + Form(s.israel, p) + "; בחוץ לארץ " + Form(s.diaspora, p);
                } else if (s.israel < 0) {
                    line += ", " + Form(s.israel, p);
                }
            } else if (inIsrael) {
                line += ": בארץ ישראל בלבד";
                if (s.israel < 0) line += ", " + Form(s.israel, p);
            } else {
                line += ": בחוץ לארץ בלבד";
                if (s.diaspora < 0) line += ", " + Form(s.diaspora, p);
            }
            std::printf("%s\n", line.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t first = 2027, last = 2066;
    if (argc == 3) {
        first = std::atoi(argv[1]);
        last = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [FIRST_YEAR LAST_YEAR]\n", argv[0]);
        return 2;
    }
    if (first < 1900 || last < first || last > 9999) {
        std::fprintf(stderr, "%s: years must run forward from 1900\n", argv[0]);
        return 2;
    }
    std::vector<Year> years;
    for (std::int32_t g = first; g <= last; ++g)
        years.push_back(CollectYear(argv[0], g + kHebrewYearOffset));

    std::printf("@title לוח השנים\n");
    // One rule between neighbours, none after the last: the half that follows opens with its own
    // full-width rule (the portions here, the hand-written tail after them).
    for (std::size_t i = 0; i < years.size(); ++i) {
        const Year& y = years[i];
        if (i > 0) std::printf("@rule 24\n");
        const CalendarDate g = tavrel::AbsoluteToGregorian(y.sabbaths.front().day);
        std::printf("@item B9 00 שנת %s (%d)\n", HebrewYearName(y.hebrewYear).c_str(), g.year);
        std::printf("%s\n", YearSummary(y).c_str());
        for (const Sabbath& s : y.sabbaths) PrintSabbathLine(s);
    }
    std::printf("@rule 100\n");
    std::printf("@title לוח הפרשות\n");
    std::printf("אותן שבתות, לפי הפרשות: לכל פרשה, כל השבתות שבהן היא נקראת בשנים שבלוח.\n");
    for (std::int32_t p = kFirstNumbersPortion; p <= kLastNumbersPortion; ++p) {
        if (p > kFirstNumbersPortion) std::printf("@rule 74\n");
        PrintByPortion(years, p);
    }
    return 0;
}
