// Printing family on QPrinter: our page-setup dialog, the set-up block, and the printer steps
// under the print job (platform/shared/print/) whose pages only reach the printer once they are
// ended.
//
// Sections: the set-up block (layout and parser); the page-setup dialog's controls; print jobs.
//
// Pages: the reader begins a page before it knows whether anything will go on it, and the last
// page of every job stays empty and is never ended. QPrinter cannot take a page back, so a page
// begins on the printer only when the first thing is drawn on it (or when it is ended blank): the
// surface draws straight onto the printer, and glyphs reach it as text in the embedded font. A
// page begun and never ended prints only what was drawn on it; the reader draws nothing on it. A
// job without a page begun prints nothing and writes no PDF file.
//
// A PDF is written to a fresh file beside the one asked for and renamed over it only once it is
// complete, so a job that fails or is aborted part way (a full disk) leaves no partial file and
// the earlier file of that name as it was.
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/memory.h"
#include "platform/printing.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_translate.h"
#include "platform/qt/qt_window.h"
#include "platform/shared/print/printer_steps.h"

namespace tavrel {
namespace {

// The page-setup dialog's own texts in the interface's language (English without a translation).
QString PrintingText(const char* text) {
    return QCoreApplication::translate(qt::kPrintingContext, text);
}

// ---- the set-up block ---------------------------------------------------------------------------
//
// The block stored as DevMode: the choices of the page-setup dialog other than the margins. All
// numbers little-endian; the block is exactly as long as its fields.
//
//   offset   size  field
//   0        4     magic "TVPS"
//   4        2     version, 1
//   6        2     destination: 0 = an installed printer, 1 = a PDF file
//   8        4     paper width, thousandths of an inch, portrait (1000 .. 100000)
//   12       4     paper height, thousandths of an inch (1000 .. 100000)
//   16       2     n: printer name length in UTF-16 units (0 .. 256; at least 1 for a printer)
//   18       2n    printer name, UTF-16LE, no terminator
//   18+2n    2     m: PDF file name length in UTF-16 units (0 .. 4096)
//   20+2n    2m    PDF file name, UTF-16LE, no terminator
//
// A block that is too short, too long, of another magic or version, or with a field out of range
// is not ours: the dialog then starts from the defaults and no printer is made from it.

constexpr char kMagic[4] = {'T', 'V', 'P', 'S'};
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kMaxPrinterName = 256;
constexpr std::uint16_t kMaxFileName = 4096;
constexpr std::uint32_t kMinPaper = 1000, kMaxPaper = 100000;

struct Choices {
    bool pdf = true;
    QString printer;
    QString file;
    QPageSize paper;
};

class Reader {
  public:
    Reader(const void* data, std::uint32_t size)
        : p_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}
    bool Bytes(void* out, std::uint32_t n) {
        if (size_ - pos_ < n) return false;
        std::memcpy(out, p_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool U16(std::uint16_t* v) {
        std::uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        *v = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(std::uint32_t* v) {
        std::uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    }
    bool Text(std::uint16_t units, QString* out) {
        if ((size_ - pos_) / 2 < units) return false;
        QString s(units, QChar(0));
        for (std::uint16_t i = 0; i < units; ++i) {
            std::uint16_t u = 0;
            U16(&u);
            s[i] = QChar(u);
        }
        *out = s;
        return true;
    }
    bool AtEnd() const { return pos_ == size_; }

  private:
    const std::uint8_t* p_;
    std::uint32_t size_;
    std::uint32_t pos_ = 0;
};

bool ParseBlock(const void* data, std::uint32_t size, Choices* out) {
    Reader r(data, size);
    char magic[4];
    std::uint16_t version, destination, n, m;
    std::uint32_t width, height;
    Choices c;
    if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return false;
    if (!r.U16(&version) || version != kVersion) return false;
    if (!r.U16(&destination) || destination > 1) return false;
    if (!r.U32(&width) || !r.U32(&height)) return false;
    if (width < kMinPaper || width > kMaxPaper || height < kMinPaper || height > kMaxPaper)
        return false;
    if (!r.U16(&n) || n > kMaxPrinterName || !r.Text(n, &c.printer)) return false;
    if (!r.U16(&m) || m > kMaxFileName || !r.Text(m, &c.file)) return false;
    if (!r.AtEnd()) return false;
    c.pdf = destination == 1;
    if (!c.pdf && c.printer.isEmpty()) return false;
    c.paper = QPageSize(QSizeF(width / 1000.0, height / 1000.0), QPageSize::Inch);
    *out = c;
    return true;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<std::uint8_t>& out, const QString& s, std::uint16_t max) {
    const auto units = static_cast<std::uint16_t>(qMin<qsizetype>(s.size(), max));
    PutU16(out, units);
    for (std::uint16_t i = 0; i < units; ++i) PutU16(out, s[i].unicode());
}

std::vector<std::uint8_t> BuildBlock(const Choices& c) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutU16(out, kVersion);
    PutU16(out, c.pdf ? 1 : 0);
    const QSizeF inches = c.paper.size(QPageSize::Inch);
    auto mils = [](qreal v) {
        return static_cast<std::uint32_t>(qBound<qreal>(kMinPaper, qRound(v * 1000.0), kMaxPaper));
    };
    PutU32(out, mils(inches.width()));
    PutU32(out, mils(inches.height()));
    PutText(out, c.pdf ? QString() : c.printer, kMaxPrinterName);
    PutText(out, c.file, kMaxFileName);
    return out;
}

QPageSize DefaultPaper() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

Choices Defaults() {
    Choices c;
    c.printer = QPrinterInfo::defaultPrinterName();
    if (c.printer.isEmpty() && !QPrinterInfo::availablePrinterNames().isEmpty())
        c.printer = QPrinterInfo::availablePrinterNames().front();
    c.pdf = c.printer.isEmpty();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    c.file = QDir(folder).filePath(QStringLiteral("Tavrel - 33.pdf"));
    c.paper = DefaultPaper();
    if (!c.pdf) {
        const QPageSize own = QPrinterInfo::printerInfo(c.printer).defaultPageSize();
        if (own.isValid()) c.paper = own;
    }
    return c;
}

// The printer the choices name, on their paper, portrait; null when it cannot be had. A PDF page
// has no unprintable edge; a printer keeps the edge its driver reports.
std::unique_ptr<QPrinter> MakePrinter(const Choices& c) {
    std::unique_ptr<QPrinter> printer;
    if (c.pdf) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(c.printer);
        if (info.isNull()) return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!printer->isValid()) return nullptr;
    }
    printer->setPageSize(c.paper);
    printer->setPageOrientation(QPageLayout::Portrait);
    if (c.pdf) printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    return printer;
}

QString Quoted(const QString& name) {
    return QLatin1Char('"') + QDir::toNativeSeparators(name) + QLatin1Char('"');
}

// Why a new file of this name could not be written, in words for the user; empty when nothing
// stands in the way that can be seen before trying.
QString WriteProblem(const QString& file) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(folderName.constData(), &st) != 0) {
        if (errno == ENOENT)
            return QStringLiteral("the folder %1 does not exist").arg(Quoted(folder));
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 is not a folder").arg(Quoted(folder));
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written to (%2)")
            .arg(Quoted(folder), QString::fromLocal8Bit(std::strerror(errno)));
    if (info.isDir()) return QStringLiteral("a folder of that name is there");
    if (info.exists() && !info.isFile()) return QStringLiteral("it is not a regular file");
    if (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return QStringLiteral("the file there cannot be replaced (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

QString WriteProblemText(const QString& file, const QString& reason) {
    return QStringLiteral("%1 could not be written: %2.").arg(Quoted(file), reason);
}

// ---- the page-setup dialog ----------------------------------------------------------------------

const QPageSize::PageSizeId kPapers[] = {
    QPageSize::A4, QPageSize::Letter, QPageSize::Legal,     QPageSize::A3,
    QPageSize::A5, QPageSize::B5,     QPageSize::Executive, QPageSize::Tabloid,
};

// The controls of the page-setup dialog, filling the shell the program made: the reader's handlers
// decide what OK does (Problem says why the choices cannot print); the panel only keeps the
// controls and the shown reason up to date.
class PageSetupPanel : public QWidget {
  public:
    PageSetupPanel(QDialog* dialog, const Choices& c, const PrintMargins& m) : QWidget(dialog) {
        setObjectName(QString::fromLatin1(kPanelName));
        // The caption in the printing texts' own context, as the rest of the dialog.
        dialog->setWindowTitle(PrintingText("Page Setup"));
        auto* form = new QFormLayout;

        destination_ = new QComboBox(this);
        destination_->setObjectName(QStringLiteral("destination"));
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            destination_->addItem(name, name);
        destination_->addItem(PrintingText("Print to PDF file"), QString());
        const int printerIndex = c.pdf ? -1 : destination_->findData(c.printer);
        destination_->setCurrentIndex(printerIndex >= 0 ? printerIndex : destination_->count() - 1);
        form->addRow(PrintingText("&Printer:"), destination_);

        file_ = new QLineEdit(c.file, this);
        file_->setObjectName(QStringLiteral("file"));
        file_->setMinimumWidth(320);
        auto* browse = new QPushButton(PrintingText("Bro&wse..."), this);
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(file_, 1);
        fileRow->addWidget(browse);
        auto* fileLabel = new QLabel(PrintingText("PDF &file:"), this);
        fileLabel->setBuddy(file_);
        form->addRow(fileLabel, fileRow);

        paper_ = new QComboBox(this);
        paper_->setObjectName(QStringLiteral("paper"));
        for (QPageSize::PageSizeId id : kPapers)
            paper_->addItem(QPageSize::name(id), static_cast<int>(id));
        int paperIndex = paper_->findData(static_cast<int>(c.paper.id()));
        if (paperIndex < 0 && c.paper.isValid()) {
            paper_->addItem(c.paper.name(), static_cast<int>(QPageSize::Custom));
            custom_ = c.paper;
            paperIndex = paper_->count() - 1;
        }
        paper_->setCurrentIndex(paperIndex >= 0 ? paperIndex : 0);
        form->addRow(PrintingText("P&aper:"), paper_);

        auto margin = [&](const char* name, const QString& label, std::int32_t value) {
            auto* box = new QSpinBox(this);
            box->setObjectName(QString::fromLatin1(name));
            box->setRange(0, 20000);
            box->setSingleStep(125);
            box->setValue(value);
            form->addRow(label, box);
            return box;
        };
        left_ = margin("marginLeft", PrintingText("&Left margin (1/1000 inch):"), m.left);
        top_ = margin("marginTop", PrintingText("&Top margin (1/1000 inch):"), m.top);
        right_ = margin("marginRight", PrintingText("&Right margin (1/1000 inch):"), m.right);
        bottom_ = margin("marginBottom", PrintingText("&Bottom margin (1/1000 inch):"), m.bottom);

        // Why OK did not close the dialog; shown only then, and kept up to date until it is met.
        problem_ = new QLabel(this);
        problem_->setObjectName(QStringLiteral("problem"));
        problem_->setWordWrap(true);
        problem_->setTextFormat(Qt::PlainText);
        problem_->hide();

        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(form);
        layout->addWidget(problem_);
        layout->addWidget(buttons_);
        auto* outer = new QVBoxLayout(dialog);
        outer->addWidget(this);

        connect(buttons_, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons_, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString name =
                QFileDialog::getSaveFileName(this, PrintingText("Print to PDF file"), file_->text(),
                                             PrintingText("PDF files (*.pdf)"));
            if (!name.isEmpty()) file_->setText(name);
        });
        connect(destination_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
        connect(file_, &QLineEdit::textChanged, this, [this] { Update(); });
        connect(paper_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
        for (QSpinBox* box : {left_, top_, right_, bottom_})
            connect(box, &QSpinBox::valueChanged, this, [this] { Update(); });
        Update();
    }

    static constexpr const char* kPanelName = "pageSetup";

    // A PDF needs a file name, and OK waits for one.
    bool Incomplete() const { return IsPdf() && file_->text().trimmed().isEmpty(); }
    void ShowProblem(const QString& problem) {
        problem_->setText(problem);
        problem_->show();
    }

    Choices Chosen() const {
        Choices c;
        c.pdf = IsPdf();
        c.printer = c.pdf ? QString() : destination_->currentData().toString();
        c.file = file_->text().trimmed();
        const auto id = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
        c.paper = id == QPageSize::Custom ? custom_ : QPageSize(id);
        return c;
    }
    PrintMargins Margins() const {
        return {left_->value(), top_->value(), right_->value(), bottom_->value()};
    }

    // Why the choices cannot print, or empty. The text needs an inch each way: narrower margins
    // than that print a handful of letters a line over hundreds of pages, or nothing at all.
    QString Problem() const;

  private:
    bool IsPdf() const { return destination_->currentData().toString().isEmpty(); }
    void Update() {
        file_->setEnabled(IsPdf());
        buttons_->button(QDialogButtonBox::Ok)
            ->setEnabled(!IsPdf() || !file_->text().trimmed().isEmpty());
        if (!problem_->isHidden()) {
            const QString problem = Problem();
            problem_->setText(problem);
            problem_->setVisible(!problem.isEmpty());
        }
    }

    QComboBox* destination_;
    QLineEdit* file_;
    QComboBox* paper_;
    QSpinBox *left_, *top_, *right_, *bottom_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
    QPageSize custom_;
};

QString PageSetupPanel::Problem() const {
    const Choices c = Chosen();
    const std::unique_ptr<QPrinter> printer = MakePrinter(c);
    const QSizeF printable = printer ? printer->pageLayout().paintRect(QPageLayout::Inch).size()
                                     : c.paper.size(QPageSize::Inch);
    const PrintMargins m = Margins();
    const qreal across = printable.width() - (m.left + m.right) / 1000.0;
    const qreal down = printable.height() - (m.top + m.bottom) / 1000.0;
    auto room = [](qreal inches) {
        return inches <= 0 ? QStringLiteral("no room")
                           : QStringLiteral("only %1 inch").arg(inches, 0, 'f', 3);
    };
    if (across < 1.0)
        return QStringLiteral(
                   "The left and right margins leave %1 across the page for the text, "
                   "which needs at least an inch. Make them smaller.")
            .arg(room(across));
    if (down < 1.0)
        return QStringLiteral(
                   "The top and bottom margins leave %1 down the page for the text, "
                   "which needs at least an inch. Make them smaller.")
            .arg(room(down));
    if (c.pdf) {
        const QString reason = WriteProblem(c.file);
        if (!reason.isEmpty()) return WriteProblemText(c.file, reason);
    }
    return QString();
}

PageSetupPanel* PanelOf(WindowHandle dialog) {
    QWidget* shell = qt::WidgetOf(dialog);
    return shell ? dynamic_cast<PageSetupPanel*>(
                       shell->findChild<QWidget*>(QString::fromLatin1(PageSetupPanel::kPanelName)))
                 : nullptr;
}

// ---- print jobs ---------------------------------------------------------------------------------

struct Job {
    std::unique_ptr<QPrinter> printer;
    bool pdf = false;
    QString file;     // the PDF file asked for
    QString partial;  // the file the PDF is written to until it is complete, in the same folder
    int dpi = 0;
    QPainter output;  // onto the printer, from the first page that is drawn on or ended
    SurfaceHandle dc = nullptr;
    bool started = false, ended = false, aborted = false;
    bool pageOpen = false;   // between StartPrintPage and EndPrintPage
    bool pageBegun = false;  // the open page has been begun on the printer
    bool failed = false;     // the printer refused a page: the document cannot be completed
    int pagesOut = 0;
    QString problem;  // why the PDF file could not be written, once a step failed for it
};

std::unordered_map<SurfaceHandle, std::unique_ptr<Job>>& Jobs() {
    static std::unordered_map<SurfaceHandle, std::unique_ptr<Job>> jobs;
    return jobs;
}
Job* JobOf(SurfaceHandle dc) {
    auto it = Jobs().find(dc);
    return it == Jobs().end() ? nullptr : it->second.get();
}

// The painter for drawing on the open page, beginning that page on the printer first; null (the
// drawing is dropped) outside a page or when the printer refused it.
QPainter* BeginPage(Job& job) {
    if (!job.pageOpen || job.failed) return nullptr;
    if (job.pageBegun) return &job.output;
    const bool ok =
        job.pagesOut == 0 ? job.output.begin(job.printer.get()) : job.printer->newPage();
    if (!ok || job.printer->printerState() == QPrinter::Error) {
        job.failed = true;
        return nullptr;
    }
    job.pageBegun = true;
    ++job.pagesOut;
    return &job.output;
}

// A fresh file for the PDF beside the one asked for, with the permissions a new file gets; empty
// when the folder cannot take it, with the reason in `problem`.
QString MakePartialFile(const QString& file, QString* problem) {
    *problem = WriteProblem(file);
    if (!problem->isEmpty()) return QString();
    const QFileInfo info(file);
    QTemporaryFile partial(
        QDir(info.absolutePath())
            .filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    partial.setAutoRemove(false);
    if (!partial.open()) {
        *problem = partial.errorString();
        if (problem->isEmpty()) *problem = QStringLiteral("no file can be made in its folder");
        return QString();
    }
    const QString name = partial.fileName();
    partial.close();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(name).constData(), 0666 & ~mask);
    return name;
}

// Whether the PDF file was written to its end: the writer puts the end-of-file marker last, so a
// disk that filled up on the way leaves it out.
bool PdfComplete(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
    f.seek(f.size() - 16);
    return f.read(16).contains("%%EOF");
}

void RemovePartial(Job& job) {
    if (!job.partial.isEmpty()) QFile::remove(job.partial);
    job.partial.clear();
}

}  // namespace

std::uint32_t FillPageSetup(WindowHandle dialog, const PageSetup& setup) {
    auto* shell = qobject_cast<QDialog*>(qt::WidgetOf(dialog));
    if (shell == nullptr || PanelOf(dialog) != nullptr) return kCdErrInitialization;
    Choices choices;
    if (!ParseBlock(setup.setupIn, setup.setupInSize, &choices)) choices = Defaults();
    new PageSetupPanel(shell, choices, setup.margins);
    return 0;
}

PageSetupCheck CheckPageSetup(WindowHandle dialog, std::u16string* reason) {
    const PageSetupPanel* panel = PanelOf(dialog);
    if (panel == nullptr || panel->Incomplete()) return PageSetupCheck::Incomplete;
    const QString problem = panel->Problem();
    if (problem.isEmpty()) return PageSetupCheck::Ready;
    if (reason) *reason = problem.toStdU16String();
    return PageSetupCheck::Refused;
}

void ShowPageSetupProblem(WindowHandle dialog, const std::u16string& reason) {
    if (PageSetupPanel* panel = PanelOf(dialog))
        panel->ShowProblem(QString::fromStdU16String(reason));
}

bool ReadPageSetup(WindowHandle dialog, PageSetup* setup) {
    const PageSetupPanel* panel = PanelOf(dialog);
    if (panel == nullptr || setup == nullptr) return false;
    const std::vector<std::uint8_t> block = BuildBlock(panel->Chosen());
    void* out = RtAlloc(block.size());
    if (out == nullptr) return false;
    std::memcpy(out, block.data(), block.size());
    setup->setupOut = out;
    setup->setupOutSize = static_cast<std::uint32_t>(block.size());
    setup->margins = panel->Margins();
    return true;
}

namespace printer {

SurfaceHandle CreatePrinterSurface(const void* setup, std::uint32_t size) {
    Choices c;
    if (!ParseBlock(setup, size, &c)) return nullptr;
    if (c.pdf && c.file.isEmpty()) return nullptr;
    auto job = std::make_unique<Job>();
    job->printer = MakePrinter(c);
    if (!job->printer) return nullptr;
    job->pdf = c.pdf;
    job->file = c.file;
    job->dpi = job->printer->resolution();
    if (job->dpi <= 0) return nullptr;
    const QSize drawable = job->printer->pageLayout().paintRectPixels(job->dpi).size();
    Job* raw = job.get();
    job->dc =
        qt::CreatePageSurface([raw] { return BeginPage(*raw); }, job->dpi, job->dpi, drawable);
    if (job->dc == nullptr) return nullptr;
    SurfaceHandle dc = job->dc;
    Jobs()[dc] = std::move(job);
    return dc;
}

int StartPrintDocument(SurfaceHandle dc, const char16_t* documentName) {
    Job* job = JobOf(dc);
    if (job == nullptr || job->started) return 0;
    if (job->pdf) {
        job->partial = MakePartialFile(job->file, &job->problem);
        if (job->partial.isEmpty()) return 0;
        job->printer->setOutputFileName(job->partial);
    } else if (!job->printer->isValid()) {
        return 0;
    }
    job->printer->setDocName(documentName ? QString::fromUtf16(documentName) : QString());
    job->started = true;
    return 1;
}

int StartPrintPage(SurfaceHandle dc) {
    Job* job = JobOf(dc);
    if (job == nullptr || !job->started || job->ended || job->aborted || job->pageOpen ||
        job->failed)
        return 0;
    job->pageOpen = true;
    job->pageBegun = false;
    return 1;
}

int EndPrintPage(SurfaceHandle dc) {
    Job* job = JobOf(dc);
    if (job == nullptr || !job->pageOpen) return 0;
    // A page nothing was drawn on still prints, blank.
    const bool ok = BeginPage(*job) != nullptr;
    job->pageOpen = false;
    job->pageBegun = false;
    return ok ? 1 : 0;
}

int EndPrintDocument(SurfaceHandle dc) {
    Job* job = JobOf(dc);
    if (job == nullptr || !job->started || job->ended || job->aborted) return 0;
    job->pageOpen = false;
    job->ended = true;
    if (!job->output.isActive()) {
        // Nothing was printed: no file is written.
        RemovePartial(*job);
        return 1;
    }
    bool ok = job->output.end() && !job->failed && job->printer->printerState() != QPrinter::Error;
    if (job->pdf) {
        if (!ok || !PdfComplete(job->partial)) {
            ok = false;
            job->problem = QStringLiteral("not all of it reached the disk (is it full?)");
        }
        if (ok && std::rename(QFile::encodeName(job->partial).constData(),
                              QFile::encodeName(job->file).constData()) != 0) {
            ok = false;
            job->problem = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (ok) job->partial.clear();
        RemovePartial(*job);
    }
    return ok ? 1 : 0;
}

bool GetPrintOutputProblem(SurfaceHandle dc, PrintProblem* problem) {
    const Job* job = JobOf(dc);
    if (job == nullptr || job->problem.isEmpty()) return false;
    if (problem)
        *problem = {PrintFailure::NotWritten, job->file.toStdString(), job->problem.toStdString()};
    return true;
}

void AbortPrintDocument(SurfaceHandle dc) {
    Job* job = JobOf(dc);
    if (job == nullptr || !job->started || job->ended || job->aborted) return;
    job->pageOpen = false;
    job->aborted = true;
    if (job->output.isActive()) {
        if (!job->pdf) job->printer->abort();
        if (job->output.isActive()) job->output.end();
    }
    RemovePartial(*job);
}

void DeletePrinterSurface(SurfaceHandle dc) {
    Job* job = JobOf(dc);
    if (job == nullptr) return;
    if (job->started && !job->ended) AbortPrintDocument(dc);
    RemovePartial(*job);
    qt::DestroySurface(dc);
    Jobs().erase(dc);
}

}  // namespace printer

}  // namespace tavrel
