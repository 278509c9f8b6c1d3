// Opening an article (its record loaded and laid out, the view drawn with its noted passages) with
// 1,000 notes in the volume's notes file, beside the same opening without a notes file. Goal: the
// notes cost at most 1 ms more. Two spreads: the notes shared out over the 47 articles (about 21
// in the one opened), and all 1,000 in the opened article (the worst case).
//
// The notes file is a real SQLite database in a temporary folder; the surface is the fake's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/article_format.h"
#include "content/records.h"
#include "notes/notes.h"
#include "notes/notes_json.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/notes_store.h"
#include "settings/app_state.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
extern const RecordTable kVolumeRecords;
}

namespace tavrel {
namespace {

constexpr std::uint16_t kOpened = 36;
constexpr int kNotes = 1000;

// Notes on passages of `article`: the first twenty characters of successive text items.
void AddNotesOn(NotesStore* store, std::uint16_t article, int count) {
    std::uint8_t* text = LoadRecord(article, nullptr);
    if (text == nullptr) return;
    std::vector<ReadingRange> ranges;
    std::size_t pos = 0;
    ArticleItem item;
    while (NextItem(text, pos, item))
        if (!IsSpecialItem(item.attr) && item.length > 0) {
            const auto start = static_cast<std::uint16_t>(item.text - text);
            ranges.push_back({start, static_cast<std::uint16_t>(
                                         start + std::min<std::size_t>(item.length, 20))});
        }
    std::vector<NoteRecord> notes;
    for (int i = 0; i < count && !ranges.empty(); ++i) {
        NoteRecord n;
        n.article = article;
        const ReadingRange r = ranges[static_cast<std::size_t>(i) % ranges.size()];
        if (!AnchorOf(text, r, &n)) continue;
        n.passage = ToUtf8(PassageText(text, r));
        notes.push_back(n);
        notes.back().body = "A note of a few words on this passage.";
        notes.back().created = notes.back().modified = 1700000000 + i;
    }
    AddNotes(store, &notes);
    RtFree(text);
}

class Reader {
  public:
    // spread 0: no notes file; 1: the notes over every article; 2: all in the opened article.
    explicit Reader(int spread) {
        fake::Reset();
        ClearAppState();
        fake::SetRecords(kVolumeRecords);
        g_app.font = {u"David CLM", 12, 1488};
        g_app.Flags = kDefaultFlags | kFlagChosenArticle;
        g_app.Lesson = kOpened;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrel-bench-notes-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        const std::string path = dir_ + "/notes.sqlite";
        if (spread != 0) {
            NotesOpen status;
            NotesStore* store = OpenNotesStore(path, true, &status);
            if (spread == 1) {
                for (int i = 0; i < kNotes; ++i)
                    AddNotesOn(store, static_cast<std::uint16_t>(1 + i % 47), 1);
            } else {
                AddNotesOn(store, kOpened, kNotes);
            }
            CloseNotesStore(store);
        }
        fake::SetNotesFilePath(spread != 0 ? path : dir_ + "/none/notes.sqlite");
        dc_ = fake::CreateSurface();
        const Rect area{10, 37, 790, 590};
        g_app.view = CreateTextView(dc_, &area, g_app.font, 100);
        StartNotes(nullptr);
    }
    ~Reader() {
        StopNotes();
        DestroyTextView(g_app.view, true);
        g_app.view = nullptr;
        fake::DestroySurface(dc_);
        FreeConvBuffer();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // What a switch to the article does to the view: load, lay out, draw (the notes asked for).
    void Open() {
        SwitchArticle(kOpened, nullptr, 0, false);
        InvalidatePassageMarks();  // the same article again: its notes are asked for again
        RenderView(g_app.view, true);
    }
    std::size_t Marks() const { return PassageMarks().size(); }

  private:
    std::string dir_;
    SurfaceHandle dc_ = nullptr;
};

void BM_OpenArticle(benchmark::State& state) {
    Reader reader(static_cast<int>(state.range(0)));
    reader.Open();
    const std::size_t marks = reader.Marks();
    for (auto _ : state) {
        reader.Open();
        benchmark::ClobberMemory();
    }
    state.counters["marks"] = static_cast<double>(marks);
    if (state.range(0) != 0 && marks == 0) state.SkipWithError("no note was drawn");
}
BENCHMARK(BM_OpenArticle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrel

BENCHMARK_MAIN();
