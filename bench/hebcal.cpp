// WeekArticle for one day: what start-up and the This Week command pay, from a date to an
// article number (Hebrew date, year form, portion, article table, time-zone name and, outside
// Israel's zone, the registry value).
//
// Baseline: libhdate's lookup of the same Sabbath's portion (hdate_set_gdate, which converts the
// date and classifies the year, then hdate_get_parasha).
#include <benchmark/benchmark.h>
#include <hdate.h>

#include "libhebcal/hebcal.h"
#include "libhebcal/this_week.h"
#include "platform/fake/fake.h"

namespace tavrel {
namespace {

// Tuesday 3 July 2007; the coming Sabbath reads Pinchas.
const std::int32_t kToday = GregorianToAbsolute({7, 3, 2007});

void BM_WeekArticle(benchmark::State& state) {
    fake::SetStandardTimeName(state.range(0) != 0 ? u"Israel Standard Time"
                                                  : u"Eastern Standard Time");
    for (auto _ : state) {
        std::int32_t day = kToday;
        benchmark::DoNotOptimize(day);
        benchmark::DoNotOptimize(WeekArticle(day));
    }
    state.SetLabel(state.range(0) != 0 ? "Israel zone" : "other zone, registry read");
    fake::ResetTimeZone();
}

void BM_LibhdateParasha(benchmark::State& state) {
    const CalendarDate sabbath = AbsoluteToGregorian(DayOnOrBefore(kSaturday, kToday + 6));
    hdate_struct h;
    for (auto _ : state) {
        int day = sabbath.day;
        benchmark::DoNotOptimize(day);
        hdate_set_gdate(&h, day, sabbath.month, sabbath.year);
        benchmark::DoNotOptimize(hdate_get_parasha(&h, 1));
    }
    state.SetLabel("baseline: libhdate");
}

BENCHMARK(BM_WeekArticle)->Arg(1)->Arg(0);
BENCHMARK(BM_LibhdateParasha);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
