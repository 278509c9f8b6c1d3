// Find All over the shipped volume: the whole list for the volume's most common word (every
// match found and its row made: each article with matches laid out at 800 px, the lines
// converted), and a pattern that is nowhere. Both with the article texts kept from an earlier
// search, as from the second search of a session.
//
// Anchors (bench_search, same run): the bare decode of the 47 records (LoadRecord and free), and
// the whole-volume Search Again miss. Goals: the common word's list in at most 5 ms; the miss no
// slower than Search Again's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

#include "content/records.h"
#include "platform/fake/fake.h"
#include "search/find_all.h"
#include "settings/app_state.h"
#include "view/text_view.h"

namespace tavrel {
extern const RecordTable kVolumeRecords;
}

namespace tavrel {
namespace {

// The Hebrew word of at least three letters found in the most articles (of those, the most
// frequent), whole words only.
std::string MostCommonWord() {
    std::map<std::string, std::pair<int, int>> counts;  // articles, occurrences
    for (int a = 1; a <= 47; ++a) {
        const auto* text = reinterpret_cast<const char*>(KeptRecordText(a, nullptr));
        if (text == nullptr) continue;
        std::map<std::string, int> here;
        std::string word;
        for (const char* p = text;; ++p) {
            if (*p >= 0x61 && *p <= 0x7B) {
                word += *p;
                continue;
            }
            if (word.size() >= 3 && word.size() <= 33) ++here[word];
            word.clear();
            if (p[0] == 0 && p[1] == 0) break;
        }
        for (const auto& [w, n] : here) ++counts[w].first, counts[w].second += n;
    }
    std::string best;
    std::pair<int, int> most{0, 0};
    for (const auto& [w, n] : counts)
        if (n > most) best = w, most = n;
    return best;
}

void FindAllOver(benchmark::State& state, const std::string& pattern, bool rows) {
    ClearAppState();
    g_app.font = {u"David CLM", 16, 1488};
    fake::SetRecords(kVolumeRecords);
    SurfaceHandle dc = fake::CreateSurface();
    const Rect area{0, 0, 800, 600};
    TextView* like = CreateTextView(dc, &area, g_app.font, 0);
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::strncpy(g_app.SearchString, pattern.c_str(), sizeof g_app.SearchString - 1);
    FindAllMatches();  // the texts kept, as after a first search
    std::size_t found = 0, listed = 0;
    for (auto _ : state) {
        const FoundMatches matches = FindAllMatches();
        found = matches.matches.size();
        if (rows) listed = BuildResultRows(matches, like, nullptr).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["matches"] = static_cast<double>(found);
    state.counters["rows"] = static_cast<double>(listed);
    state.counters["articles"] = static_cast<double>(FindAllMatches().articles);
    DestroyTextView(like, true);
    ClearAppState();
}

void BM_FindAllCommonWord(benchmark::State& state) {
    fake::SetRecords(kVolumeRecords);
    const std::string word = MostCommonWord();
    if (word.empty()) {
        state.SkipWithError("no word in the volume");
        return;
    }
    FindAllOver(state, word, true);
    state.SetLabel("the whole list: matches and rows");
}

void BM_FindAllMiss(benchmark::State& state) {
    FindAllOver(state, "qwvuts", true);  // the miss of bench_search
    state.SetLabel("a pattern that is nowhere");
}

BENCHMARK(BM_FindAllCommonWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAllMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
