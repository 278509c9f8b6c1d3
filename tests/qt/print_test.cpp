// Printing on Qt: an article of the test volume printed through our page-setup dialog (driven by
// the test hook, never shown) to a PDF file, whose pages are rendered with pdftoppm and checked by
// their pixels: everything inside the margins, Hebrew lines ending at the right margin at the
// line pitch of the chosen size, the header mark at the top right, the footer text at the left
// and the page number at the right. The PDF and the page images are kept as artefacts.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "content/article_format.h"
#include "content/records.h"
#include "export/print.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/printing.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_surface.h"
#include "platform/registry.h"
#include "platform/surface.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"
#include "view/layout.h"
#include "view/text_view.h"

namespace tavrel {
namespace {

constexpr int kDpi = 100;    // pdftoppm's rendering resolution
constexpr int kPageW = 827;  // A4 at 100 DPI
constexpr int kPageH = 1169;
constexpr int kMargin = 100;  // one inch
constexpr int kFontSize = 14;

bool Ink(QRgb c) {
    return qGray(c) < 160;
}

// The ink bounding box of a region, or a null rect.
QRect InkBox(const QImage& img, QRect region) {
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    region = region.intersected(img.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (Ink(img.pixel(x, y))) {
                l = std::min(l, x), r = std::max(r, x);
                t = std::min(t, y), b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// Ink pixels per row of a region.
std::vector<int> RowProfile(const QImage& img, int top, int bottom) {
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) n += Ink(img.pixel(x, y)) ? 1 : 0;
        rows.push_back(n);
    }
    return rows;
}

// The period (in rows) in [lo, hi] at which the profile best matches itself.
int Period(const std::vector<int>& p, int lo, int hi) {
    int best = lo;
    double bestScore = -1;
    for (int d = lo; d <= hi; ++d) {
        double score = 0;
        for (std::size_t i = 0; i + d < p.size(); ++i) score += double(p[i]) * p[i + d];
        score /= double(p.size() - d);
        if (score > bestScore) bestScore = score, best = d;
    }
    return best;
}

QString ArtefactDir() {
    const QString dir = QString::fromUtf8(TAVREL_ARTEFACT_DIR);
    QDir().mkpath(dir);
    return dir;
}

class QtPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        ForgetLastSetupBlock();
        g_app.font = {u"David CLM", kFontSize, 1488};
        ASSERT_TRUE(temp_.isValid());
        pdf_ = temp_.filePath(QStringLiteral("article.pdf"));
    }
    void TearDown() override {
        qt::SetPageSetupHook({});
        DestroyTextView(view_, true);
        qt::DestroySurface(dc_);
        FreeConvBuffer();
        ForgetLastSetupBlock();
    }

    void OpenArticle(int article) {
        dc_ = qt::CreateImageSurface(QSize(500, 400), 1.0, 96);
        Rect area{10, 10, 490, 390};
        view_ = CreateTextView(dc_, &area, g_app.font, 100);
        ASSERT_NE(view_, nullptr);
        std::uint32_t err = 0;
        std::uint8_t* text = LoadRecord(article, &err);
        ASSERT_NE(text, nullptr) << "record error " << err;
        ASSERT_EQ(LayoutText(view_, text, true), 0);
    }

    // The dialog's answer: a PDF file on A4 with one-inch margins, then OK.
    void AnswerPdf(const QString& file) {
        qt::SetPageSetupHook([file](QDialog* box) {
            auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
            auto* name = box->findChild<QLineEdit*>(QStringLiteral("file"));
            auto* paper = box->findChild<QComboBox*>(QStringLiteral("paper"));
            ASSERT_TRUE(destination && name && paper);
            destination->setCurrentIndex(destination->count() - 1);  // "Print to PDF file"
            ASSERT_EQ(destination->currentText(), QStringLiteral("Print to PDF file"));
            name->setText(file);
            paper->setCurrentIndex(paper->findData(static_cast<int>(QPageSize::A4)));
            for (const char* m : {"marginLeft", "marginTop", "marginRight", "marginBottom"})
                box->findChild<QSpinBox*>(QString::fromLatin1(m))->setValue(1000);
            box->adjustSize();
            box->grab().save(ArtefactDir() + QStringLiteral("/print-setup-dialog.png"));
            box->accept();
        });
    }

    int PageCount() {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf_});
        if (!info.waitForFinished(30000)) return -1;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        return -1;
    }

    // Page `n` rendered at 100 DPI, kept as an artefact.
    QImage Page(int n) {
        const QString prefix = temp_.filePath(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(n),
                      QStringLiteral("-l"), QString::number(n), pdf_, prefix});
        if (!render.waitForFinished(60000) || render.exitCode() != 0) return QImage();
        QImage img(prefix + QStringLiteral(".png"));
        img.save(ArtefactDir() + QStringLiteral("/print-page-%1.png").arg(n));
        return img;
    }

    // pdftotext of page `n` in its reading order, without the embedding marks it puts around
    // runs of the other direction; one string per line.
    QStringList PageText(int n) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                    QString::number(n), pdf_, QStringLiteral("-")});
        if (!text.waitForFinished(30000) || text.exitCode() != 0) return {};
        QString all = QString::fromUtf8(text.readAllStandardOutput());
        all.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
        QStringList lines;
        for (const QString& line : all.split('\n'))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        return lines;
    }

    QTemporaryDir temp_;
    QString pdf_;
    SurfaceHandle dc_ = nullptr;
    TextView* view_ = nullptr;
};

TEST_F(QtPrintTest, ArticlePrintsToPdfPagesWithHeaderFooterAndPageNumbers) {
    OpenArticle(6);
    AnswerPdf(pdf_);
    PrintArticle(view_);
    ASSERT_TRUE(QFile::exists(pdf_));
    QFile::remove(ArtefactDir() + QStringLiteral("/print.pdf"));
    QFile::copy(pdf_, ArtefactDir() + QStringLiteral("/print.pdf"));
    const int pages = PageCount();
    ASSERT_GE(pages, 2) << "the article spans pages";

    // The line pitch of the chosen face and size, and the 8-point band height, in page pixels.
    auto lineHeight = [](int points) {
        SurfaceHandle probe = qt::CreateImageSurface(QSize(10, 10), 1.0, 1200);
        FontHandle font = CreateFont(u"David CLM", -MulDiv(points, 1200, 72), kFontWeightNormal);
        FontHandle old = SelectFont(probe, font);
        TextMetrics tm{};
        GetTextMetrics(probe, &tm);
        SelectFont(probe, old);
        DeleteFont(font);
        qt::DestroySurface(probe);
        return tm.tmHeight * double(kDpi) / 1200;
    };
    const double pitch = lineHeight(kFontSize);
    const int band = int(lineHeight(8));  // the header and footer bands, a little inside
    ASSERT_GT(band, 6);

    QImage first, firstFooter, firstHeader;
    for (int n : {1, 2, pages}) {
        SCOPED_TRACE(n);
        const QImage img = Page(n);
        ASSERT_FALSE(img.isNull());
        ASSERT_NEAR(img.width(), kPageW, 1);
        ASSERT_NEAR(img.height(), kPageH, 1);

        // Nothing outside the margins: nothing cut at an edge.
        const QRect all = InkBox(img, img.rect());
        ASSERT_FALSE(all.isNull());
        EXPECT_GE(all.left(), kMargin - 2);
        EXPECT_GE(all.top(), kMargin - 2);
        EXPECT_LE(all.right(), kPageW - kMargin + 1);
        EXPECT_LE(all.bottom(), kPageH - kMargin + 1);

        // Header band: the mark alone, at the right.
        const QRect header = InkBox(img, QRect(0, kMargin, kPageW, band));
        ASSERT_FALSE(header.isNull()) << "the header mark";
        EXPECT_GE(header.right(), kPageW - kMargin - 3);
        EXPECT_GT(header.left(), kPageW - kMargin - 40) << "a short mark at the right end";

        // Footer band: the text from the left margin, the page number up to the right margin.
        const QRect footerBand(0, img.height() - kMargin - band, kPageW, band);
        const QRect footer = InkBox(img, footerBand);
        ASSERT_FALSE(footer.isNull()) << "the footer";
        EXPECT_LE(footer.left(), kMargin + 3);
        EXPECT_GE(footer.right(), kPageW - kMargin - 3);
        const QRect number = InkBox(img, QRect(kPageW / 2, footerBand.top(), kPageW / 2, band));
        ASSERT_FALSE(number.isNull()) << "the page number";
        EXPECT_GT(number.left(), kPageW - kMargin - 80);

        // Body: Hebrew lines end at the right margin, with a ragged left side, at the pitch of
        // the chosen size.
        const int bodyTop = kMargin + band + 1, bodyBottom = img.height() - kMargin - band - 1;
        int lines = 0, rightAligned = 0, ragged = 0;
        for (int y = bodyTop; y < bodyBottom;) {
            // One text line: a run of rows with ink.
            int end = y;
            while (end < bodyBottom && !InkBox(img, QRect(0, end, kPageW, 1)).isNull()) ++end;
            if (end == y) {
                ++y;
                continue;
            }
            const QRect line = InkBox(img, QRect(0, y, kPageW, end - y));
            ++lines;
            if (line.right() >= kPageW - kMargin - 4) ++rightAligned;
            if (line.left() > kMargin + 60) ++ragged;
            y = end;
        }
        ASSERT_GT(lines, 0);
        EXPECT_GT(rightAligned, lines * 2 / 3) << "most lines end at the right margin";
        if (n != pages) {
            EXPECT_GT(ragged, 0) << "short lines stop short of the left margin";
            const int found = Period(RowProfile(img, bodyTop, bodyBottom), int(pitch * 0.7),
                                     int(pitch * 1.5) + 1);
            EXPECT_NEAR(found, pitch, 1.0) << "line pitch of " << kFontSize << " points";
        }

        // The footer text and the mark are the same on every page; the page number is not.
        const QImage footerLeft = img.copy(0, footerBand.top(), kPageW / 2, band);
        const QImage footerRight = img.copy(kPageW / 2, footerBand.top(), kPageW / 2, band);
        const QImage headerImg = img.copy(0, kMargin, kPageW, band);
        if (n == 1) {
            first = footerRight;
            firstFooter = footerLeft;
            firstHeader = headerImg;
        } else {
            EXPECT_EQ(footerLeft, firstFooter);
            EXPECT_EQ(headerImg, firstHeader);
            EXPECT_NE(footerRight, first) << "page " << n << " has its own number";
        }
    }
}

// The glyphs reach the PDF as text in the embedded face: pdftotext reads each page in reading
// order, the mark first, the Hebrew lines right to left with their letters, then the footer.
TEST_F(QtPrintTest, TextLayerReadsInReadingOrder) {
    OpenArticle(6);
    AnswerPdf(pdf_);
    PrintArticle(view_);
    ASSERT_TRUE(QFile::exists(pdf_));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf_});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(fontList.contains(QStringLiteral("DavidCLM"))) << fontList.toStdString();
    EXPECT_TRUE(fontList.contains(QRegularExpression(QStringLiteral("yes +(yes|no) +yes"))))
        << "embedded, with a Unicode map";

    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        const QStringList lines = PageText(n);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines.front(), QStringLiteral("בס\"ד")) << "the mark";
        EXPECT_TRUE(lines.contains(QStringLiteral("Page %1").arg(n)));
        EXPECT_TRUE(lines.filter(QStringLiteral("www.korvane.example -- Tavrel - 33")).size() == 1)
            << "the footer";
    }
    const QStringList first = PageText(1);
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first[1], QStringLiteral("המאמר הארוך")) << "the title, right to left";
    EXPECT_EQ(first[2], QStringLiteral("מאמר ארוך לבדיקת הגלילה והמהירות"));
    EXPECT_TRUE(first[3].startsWith(QStringLiteral("תורה הערה דעת בינה")))
        << first[3].toStdString();
}

// A PDF that cannot be written to its end (a full disk) is reported, and neither a partial file
// nor the job's scratch file is left; a file of that name from before stays as it was.
TEST_F(QtPrintTest, FullDiskLeavesNoPartialPdf) {
    AnswerPdf(pdf_);
    PageSetup setup{};
    setup.margins = {1000, 1000, 1000, 1000};
    ASSERT_TRUE(PageSetupDialog(&setup));
    {
        QFile old(pdf_);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    PrintJobHandle job = OpenPrintJob(setup.setupOut, setup.setupOutSize, u"test", nullptr);
    RtFree(setup.setupOut);
    ASSERT_NE(job, nullptr);
    SurfaceHandle dc = PrintJobSurface(job);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4000;  // bytes a file may grow to
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FontHandle font = CreateFont(u"David CLM", -200, kFontWeightNormal);
    FontHandle kept = SelectFont(dc, font);
    bool next = true;
    for (int page = 0; page < 3 && next; ++page) {
        for (int row = 0; row < 20; ++row)
            DrawText(dc, u"\u05D0\u05D1\u05D2 abc 123", 11,
                     Rect{0, row * 250, 8000, row * 250 + 250}, kDtSingleLine);
        next = NextPrintPage(job);
    }
    SelectFont(dc, kept);
    const bool ended = ClosePrintJob(job, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    DeleteFont(font);

    EXPECT_FALSE(ended) << "the document could not be completed";
    QFile old(pdf_);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("article.pdf")});
}

TEST_F(QtPrintTest, ChoicesComeBackAndACancelPrintsNothing) {
    OpenArticle(1);
    AnswerPdf(pdf_);
    PrintArticle(view_);
    ASSERT_TRUE(QFile::exists(pdf_));
    EXPECT_EQ(PageCount(), 1);

    // The stored block opens the next dialog on the same PDF file; a cancel writes nothing.
    const QString other = temp_.filePath(QStringLiteral("other.pdf"));
    QString offeredFile, offeredDestination;
    int offeredTop = 0;
    qt::SetPageSetupHook([&](QDialog* box) {
        offeredFile = box->findChild<QLineEdit*>(QStringLiteral("file"))->text();
        offeredDestination =
            box->findChild<QComboBox*>(QStringLiteral("destination"))->currentText();
        offeredTop = box->findChild<QSpinBox*>(QStringLiteral("marginTop"))->value();
        box->findChild<QLineEdit*>(QStringLiteral("file"))->setText(other);
        box->reject();
    });
    PrintArticle(view_);
    EXPECT_EQ(offeredFile, pdf_);
    EXPECT_EQ(offeredDestination, QStringLiteral("Print to PDF file"));
    EXPECT_EQ(offeredTop, 1000);
    EXPECT_FALSE(QFile::exists(other));
}

// What OK does with margins at the edge of an inch of text, on US Letter (8.5 x 11 inches, a PDF
// page has no unprintable edge): too little room keeps the dialog open, says why and leaves every
// choice as the user made it; the same dialog then closes on margins that fit.
TEST_F(QtPrintTest, MarginsThatLeaveLessThanAnInchAreRefused) {
    struct Row {
        const char* name;
        PrintMargins margins;  // left, top, right, bottom
        const char* problem;   // empty: OK closes the dialog
    } rows[] = {
        {"an inch across, exactly", {3750, 1000, 3750, 1000}, ""},
        {"a thousandth less across",
         {3750, 1000, 3751, 1000},
         "The left and right margins leave only 0.999 inch across the page"},
        {"wider than the page",
         {4000, 1000, 5000, 1000},
         "The left and right margins leave no room across the page"},
        {"an inch down, exactly", {1000, 5000, 1000, 5000}, ""},
        {"half an inch down",
         {1000, 5500, 1000, 5000},
         "The top and bottom margins leave only 0.500 inch down the page"},
        {"taller than the page",
         {1000, 5500, 1000, 5500},
         "The top and bottom margins leave no room down the page"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool firstAccepted = false;
        QString problem, keptFile, keptPaper;
        int keptTop = 0;
        qt::SetPageSetupHook([&](QDialog* box) {
            auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
            auto* paper = box->findChild<QComboBox*>(QStringLiteral("paper"));
            auto* label = box->findChild<QLabel*>(QStringLiteral("problem"));
            ASSERT_TRUE(destination && paper && label);
            destination->setCurrentIndex(destination->count() - 1);
            box->findChild<QLineEdit*>(QStringLiteral("file"))->setText(pdf_);
            paper->setCurrentIndex(paper->findData(static_cast<int>(QPageSize::Letter)));
            auto margin = [box](const char* name) {
                return box->findChild<QSpinBox*>(QString::fromLatin1(name));
            };
            margin("marginLeft")->setValue(r.margins.left);
            margin("marginTop")->setValue(r.margins.top);
            margin("marginRight")->setValue(r.margins.right);
            margin("marginBottom")->setValue(r.margins.bottom);
            box->accept();
            firstAccepted = box->result() == QDialog::Accepted;
            problem = label->isHidden() ? QString() : label->text();
            keptFile = box->findChild<QLineEdit*>(QStringLiteral("file"))->text();
            keptPaper = paper->currentText();
            keptTop = margin("marginTop")->value();
            if (firstAccepted) return;
            // The user mends the margins across and down; the dialog closes.
            margin("marginRight")->setValue(1000);
            margin("marginBottom")->setValue(1000);
            EXPECT_TRUE(label->isHidden()) << "the reason goes once the margins fit";
            box->accept();
        });
        PageSetup setup{};
        setup.margins = {1000, 1000, 1000, 1000};
        ASSERT_TRUE(PageSetupDialog(&setup));
        RtFree(setup.setupOut);
        const bool refused = *r.problem != 0;
        EXPECT_EQ(firstAccepted, !refused);
        if (refused) {
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(r.problem))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(QStringLiteral("at least an inch")));
            EXPECT_EQ(keptFile, pdf_);
            EXPECT_EQ(keptPaper, QPageSize::name(QPageSize::Letter));
            EXPECT_EQ(keptTop, r.margins.top);
            EXPECT_EQ(setup.margins.left, r.margins.left) << "the left margin as the user left it";
            EXPECT_EQ(setup.margins.right, 1000);
        } else {
            EXPECT_TRUE(problem.isEmpty());
            EXPECT_EQ(setup.margins.right, r.margins.right);
            EXPECT_EQ(setup.margins.bottom, r.margins.bottom);
        }
    }
}

// A PDF file in a folder that is not there: OK keeps the dialog open and says why; a folder that
// goes away between the dialog and the print makes the document refuse to start, with the reason.
TEST_F(QtPrintTest, PdfFileThatCannotBeWrittenIsRefusedWithTheReason) {
    const QString folder = temp_.filePath(QStringLiteral("not here"));
    const QString missing = folder + QStringLiteral("/article.pdf");
    const QString plainFile = temp_.filePath(QStringLiteral("plain"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Row {
        const char* name;
        QString file;
        QString problem;
    } rows[] = {
        {"no such folder", missing,
         QStringLiteral("\"%1\" could not be written: the folder \"%2\" does not exist.")
             .arg(missing, folder)},
        {"a file where the folder should be", plainFile + QStringLiteral("/article.pdf"),
         QStringLiteral("\"%1/article.pdf\" could not be written: \"%1\" is not a folder.")
             .arg(plainFile)},
        {"a folder of the file's name", temp_.path(),
         QStringLiteral("\"%1\" could not be written: a folder of that name is there.")
             .arg(temp_.path())},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QString problem;
        bool firstAccepted = true;
        qt::SetPageSetupHook([&](QDialog* box) {
            auto* destination = box->findChild<QComboBox*>(QStringLiteral("destination"));
            destination->setCurrentIndex(destination->count() - 1);
            auto* name = box->findChild<QLineEdit*>(QStringLiteral("file"));
            name->setText(r.file);
            box->accept();
            firstAccepted = box->result() == QDialog::Accepted;
            auto* label = box->findChild<QLabel*>(QStringLiteral("problem"));
            problem = label->isHidden() ? QString() : label->text();
            EXPECT_EQ(name->text(), r.file) << "the name stays for the user to mend";
            name->setText(pdf_);
            box->accept();
        });
        PageSetup setup{};
        setup.margins = {1000, 1000, 1000, 1000};
        ASSERT_TRUE(PageSetupDialog(&setup));
        RtFree(setup.setupOut);
        EXPECT_FALSE(firstAccepted);
        EXPECT_EQ(problem, r.problem);
    }

    // The dialog saw the folder; it is gone when the document starts.
    ASSERT_TRUE(QDir().mkpath(folder));
    AnswerPdf(missing);
    PageSetup setup{};
    setup.margins = {1000, 1000, 1000, 1000};
    ASSERT_TRUE(PageSetupDialog(&setup));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    PrintProblem why;
    EXPECT_EQ(OpenPrintJob(setup.setupOut, setup.setupOutSize, u"test", &why), nullptr);
    RtFree(setup.setupOut);
    EXPECT_EQ(why.failure, PrintFailure::NotWritten);
    EXPECT_EQ(QString::fromStdString(why.file), missing);
    EXPECT_EQ(QString::fromStdString(why.reason),
              QStringLiteral("the folder \"%1\" does not exist").arg(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The set-up block the dialog gives back, and damaged or foreign versions of it: the dialog then
// opens on the defaults and no printer is made from them.
TEST_F(QtPrintTest, DamagedSetupBlocksFallBackToTheDefaults) {
    AnswerPdf(pdf_);
    PageSetup setup{};
    setup.margins = {1000, 1000, 1000, 1000};
    ASSERT_TRUE(PageSetupDialog(&setup));
    ASSERT_NE(setup.setupOut, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(setup.setupOut);
    const std::vector<std::uint8_t> good(bytes, bytes + setup.setupOutSize);
    RtFree(setup.setupOut);
    ASSERT_GE(good.size(), 20u);
    EXPECT_EQ(std::string(good.begin(), good.begin() + 4), "TVPS");

    PrintJobHandle job = OpenPrintJob(good.data(), std::uint32_t(good.size()), u"test", nullptr);
    ASSERT_NE(job, nullptr) << "the block as given back makes a printer";
    EXPECT_EQ(GetDeviceCaps(PrintJobSurface(job), DeviceCap::LogPixelsX), 1200);
    AbortPrintJob(job);

    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    struct Row {
        const char* name;
        std::vector<std::uint8_t> block;
    } rows[] = {
        {"empty", {}},
        {"foreign magic", changed(0, 'X')},
        {"another version", changed(4, 2)},
        {"unknown destination", changed(6, 2)},
        {"a printer without a name", changed(6, 0)},
        {"paper of zero width",
         [&] {
             std::vector<std::uint8_t> b = good;
             std::fill(b.begin() + 8, b.begin() + 12, 0);
             return b;
         }()},
        {"printer name longer than the block", changed(16, 0xFF)},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"a byte too many",
         [&] {
             std::vector<std::uint8_t> b = good;
             b.push_back(0);
             return b;
         }()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(OpenPrintJob(r.block.data(), std::uint32_t(r.block.size()), u"test", nullptr),
                  nullptr);
        QString offered;
        qt::SetPageSetupHook([&](QDialog* box) {
            offered = box->findChild<QLineEdit*>(QStringLiteral("file"))->text();
            box->reject();
        });
        PageSetup again{};
        again.setupIn = r.block.data();
        again.setupInSize = std::uint32_t(r.block.size());
        EXPECT_FALSE(PageSetupDialog(&again));
        EXPECT_EQ(PageSetupError(), 0u) << "a cancel";
        EXPECT_TRUE(offered.endsWith(QStringLiteral("Tavrel - 33.pdf"))) << offered.toStdString();
    }
}

}  // namespace
}  // namespace tavrel
