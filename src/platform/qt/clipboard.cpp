// Clipboard family on Qt's clipboard (QClipboard, the desktop's CLIPBOARD selection).
//
// Formats become MIME types: Unicode text is text/plain (Qt carries it as UTF-8); the named
// format "Rich Text Format" is text/rtf, also offered as text/richtext and application/rtf, which
// some word processors look for, and read back from whichever of them is there. Any other name is
// carried under Qt's MIME name for a Windows clipboard format.
//
// Qt has no open/close: a session collects what it sets in a new QMimeData, which replaces the
// clipboard's content when the session closes (and an emptied session with nothing set clears
// it). Blocks read in a session are copies that live until the session ends.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace tavrel {

struct ClipBlock {
    QByteArray bytes;
};

namespace {

const QStringList& RtfMimeTypes() {
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                                   QStringLiteral("application/rtf")};
    return types;
}

struct Session {
    bool open = false;
    bool emptied = false;
    std::unique_ptr<QMimeData> pending;
    std::vector<std::unique_ptr<ClipBlock>> reads;  // blocks handed out by GetClipboardData
};
Session& S() {
    static Session s;
    return s;
}

// Registered names by number, from 0xC000 as the system numbers them.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
std::string Lower(const char* s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
bool IsRtf(ClipFormat format) {
    return format == RegisterClipboardFormat("Rich Text Format");
}
QString MimeOfName(ClipFormat format) {
    const std::size_t i = format - 0xC000;
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"")
        .arg(QString::fromStdString(Names()[i]));
}
bool IsRegistered(ClipFormat format) {
    return format >= 0xC000 && format - 0xC000 < Names().size();
}

}  // namespace

ClipFormat RegisterClipboardFormat(const char* name) {
    if (name == nullptr || *name == 0) return 0;
    const std::string key = Lower(name);
    auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Lower(names[i].c_str()) == key) return static_cast<ClipFormat>(0xC000 + i);
    names.emplace_back(name);
    return static_cast<ClipFormat>(0xC000 + names.size() - 1);
}

bool OpenClipboard() {
    Session& s = S();
    if (s.open || QGuiApplication::instance() == nullptr) return false;
    s.open = true;
    s.emptied = false;
    s.pending.reset();
    return true;
}

bool EmptyClipboard() {
    Session& s = S();
    if (!s.open) return false;
    s.emptied = true;
    s.pending = std::make_unique<QMimeData>();
    return true;
}

ClipBlockHandle GetClipboardData(ClipFormat format) {
    Session& s = S();
    if (!s.open) return nullptr;
    const QMimeData* mime = s.emptied ? s.pending.get() : QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) return nullptr;
    auto block = std::make_unique<ClipBlock>();
    if (format == kClipUnicodeText) {
        if (!mime->hasText()) return nullptr;
        const QString text = mime->text();
        block->bytes.resize((text.size() + 1) * 2);
        std::memcpy(block->bytes.data(), text.utf16(), text.size() * 2);
        block->bytes[text.size() * 2] = 0;
        block->bytes[text.size() * 2 + 1] = 0;
    } else if (IsRtf(format)) {
        QString type;
        for (const QString& t : RtfMimeTypes())
            if (mime->hasFormat(t)) {
                type = t;
                break;
            }
        if (type.isEmpty()) return nullptr;
        block->bytes = mime->data(type);
        block->bytes.append('\0');
    } else if (IsRegistered(format) && mime->hasFormat(MimeOfName(format))) {
        block->bytes = mime->data(MimeOfName(format));
        block->bytes.append('\0');
    } else {
        return nullptr;
    }
    s.reads.push_back(std::move(block));
    return s.reads.back().get();
}

bool SetClipboardData(ClipFormat format, ClipBlockHandle block) {
    std::unique_ptr<ClipBlock> owned(block);
    Session& s = S();
    if (block == nullptr || !s.open) return false;
    if (!s.pending) s.pending = std::make_unique<QMimeData>();
    const QByteArray& b = block->bytes;
    if (format == kClipUnicodeText) {
        qsizetype units = 0;
        while (units * 2 + 1 < b.size() && (b[units * 2] | b[units * 2 + 1]) != 0) ++units;
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), b.constData(), units * 2);
        s.pending->setText(text);
    } else if (IsRtf(format) || IsRegistered(format)) {
        const qsizetype end = b.indexOf('\0');
        const QByteArray data = end < 0 ? b : b.left(end);
        if (IsRtf(format)) {
            for (const QString& t : RtfMimeTypes()) s.pending->setData(t, data);
        } else {
            s.pending->setData(MimeOfName(format), data);
        }
    } else {
        return false;
    }
    s.emptied = true;  // a set without an empty first also replaces the content
    return true;
}

void CloseClipboard() {
    Session& s = S();
    if (!s.open) return;
    if (s.emptied) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (s.pending && !s.pending->formats().isEmpty())
            clipboard->setMimeData(s.pending.release());  // the clipboard takes it
        else
            clipboard->clear();
    }
    s.pending.reset();
    s.reads.clear();
    s.emptied = false;
    s.open = false;
}

ClipBlockHandle AllocClipBlock(std::size_t size) {
    auto* block = new ClipBlock;
    block->bytes.resize(static_cast<qsizetype>(size));
    return block;
}

void* LockClipBlock(ClipBlockHandle block) {
    return block ? block->bytes.data() : nullptr;
}

void UnlockClipBlock(ClipBlockHandle) {}

std::size_t ClipBlockSize(ClipBlockHandle block) {
    return block ? static_cast<std::size_t>(block->bytes.size()) : 0;
}

void FreeClipBlock(ClipBlockHandle block) {
    delete block;
}

}  // namespace tavrel
