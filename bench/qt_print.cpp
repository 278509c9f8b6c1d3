// Benchmark: the Print command printing article 36 of the shipped volume to a PDF file (A4,
// one-inch margins, David CLM 14 points, Unicode letter base), beside QTextDocument::print of the
// same paragraphs (right to left, right-aligned, each in the font of its key, a blank line after
// the paragraphs the reader follows with a gap row) to the same kind of PDF printer, in the same
// run. The anchor's page is the same: A4 less one-inch margins, and no margin of the document's
// own (QTextDocument::print otherwise adds 2 cm inside the printer's margins). Both report the
// PDF's size and page count as counters.
//
// Goal: the reader's time at most Qt's, its file at most twice Qt's size.
//
//   measured (one machine, shared)          reader            QTextDocument::print
//   pages recorded and replayed (before)    3661 ms, 8.29 MB   185 ms, 131 kB (26 pages)
//   glyphs drawn onto the printer (after)     58 ms, 110 kB    191 ms, 131 kB (26 pages)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "export/print.h"
#include "platform/qt/qt_printing.h"
#include "qt_view_common.h"

namespace tavrel {
namespace {

constexpr int kArticle = 36;

QTemporaryDir& Temp() {
    static QTemporaryDir dir;
    return dir;
}

std::uint8_t* Article() {
    static std::uint8_t* text = [] {
        ClearAppState();
        g_app.font = {u"David CLM", 14, 1488};
        std::uint32_t err = 0;
        return LoadRecord(kArticle, &err);
    }();
    return text;
}

int Pages(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000)) return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

void Report(benchmark::State& state, const QString& pdf) {
    state.counters["bytes"] = static_cast<double>(QFileInfo(pdf).size());
    state.counters["pages"] = Pages(pdf);
}

void BM_PrintArticle_Pdf(benchmark::State& state) {
    std::uint8_t* text = Article();
    if (text == nullptr) {
        state.SkipWithError("no article 36 in the linked volume");
        return;
    }
    const QString pdf = Temp().filePath(QStringLiteral("reader.pdf"));
    qt::SetPageSetupHook([pdf](QDialog* box) {
        auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
        destination->setCurrentIndex(destination->count() - 1);
        box->findChild<QLineEdit*>(QStringLiteral("file"))->setText(pdf);
        auto* paper = box->findChild<QComboBox*>(QStringLiteral("paper"));
        paper->setCurrentIndex(paper->findData(static_cast<int>(QPageSize::A4)));
        for (const char* m : {"marginLeft", "marginTop", "marginRight", "marginBottom"})
            box->findChild<QSpinBox*>(QString::fromLatin1(m))->setValue(1000);
        box->accept();
    });
    SurfaceHandle dc = qt::CreateImageSurface(QSize(500, 400), 1.0, 96);
    Rect area{10, 10, 490, 390};
    TextView* view = CreateTextView(dc, &area, g_app.font, 100);
    LayoutText(view, text, false);
    for (auto _ : state) PrintArticle(view);
    Report(state, pdf);
    qt::SetPageSetupHook({});
    view->text = nullptr;  // the article stays this file's
    DestroyTextView(view, true);
    qt::DestroySurface(dc);
}
BENCHMARK(BM_PrintArticle_Pdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QTextDocument_PrintPdf(benchmark::State& state) {
    std::uint8_t* text = Article();
    if (text == nullptr) {
        state.SkipWithError("no article 36 in the linked volume");
        return;
    }
    const auto paragraphs = bench::Paragraphs(text);
    const auto fonts = bench::FontsByKey(g_app.font);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    bool first = true;
    for (const bench::Paragraph& p : paragraphs) {
        QTextBlockFormat block;
        block.setLayoutDirection(Qt::RightToLeft);
        block.setAlignment(Qt::AlignRight);
        block.setRightMargin(p.indent);
        QTextCharFormat chars;
        QFont font = fonts[p.attr & 0x1F];
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);  // the view's fonts are 96 DPI pixels
        chars.setFont(font);
        if (p.attr & 0x80) block.setBottomMargin(QFontMetricsF(font).height());
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(p.text, chars);
    }
    // The page body in the document's units (96 DPI pixels): A4 less one inch each side.
    doc.setDocumentMargin(0);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    doc.setPageSize(QSizeF((a4.width() - 2) * 96, (a4.height() - 2) * 96));
    const QString pdf = Temp().filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
        doc.print(&printer);
    }
    Report(state, pdf);
}
BENCHMARK(BM_QTextDocument_PrintPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings the Print command writes go to a folder of the run's own.
    if (!tavrel::Temp().isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", tavrel::Temp().filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", tavrel::Temp().path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
