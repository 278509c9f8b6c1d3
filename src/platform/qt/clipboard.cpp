// Clipboard family on Qt's clipboard (QClipboard, the desktop's CLIPBOARD selection).
//
// Unicode text is text/plain (Qt carries it as UTF-8); RTF is text/rtf, also offered as
// text/richtext and application/rtf, which some word processors look for, and read back from
// whichever of them is there. Every put replaces the whole content with a new QMimeData.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <cstring>

#include "platform/clipboard.h"

namespace tavrel {
namespace {

const QStringList& RtfMimeTypes() {
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                                   QStringLiteral("application/rtf")};
    return types;
}

QClipboard* Clipboard() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

ClipAccess PutClipboard(ClipKind kind, const void* bytes, std::size_t size) {
    const ClipData data{kind, bytes, size};
    return PutClipboardKinds(&data, 1);
}

ClipAccess PutClipboardKinds(const ClipData* data, int count) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return ClipAccess::Busy;
    for (int i = 0; i < count; ++i)
        if (data[i].bytes == nullptr && data[i].size > 0) return ClipAccess::Busy;
    // One QMimeData for every form, so that a paste of any of them sees the same content. Qt
    // offers the text as text/plain (UTF-8), UTF8_STRING and STRING to X11 programs.
    auto* mime = new QMimeData;
    for (int i = 0; i < count; ++i) {
        const ClipData& d = data[i];
        if (d.kind == ClipKind::Text) {
            const auto units = static_cast<qsizetype>(d.size / 2);
            QString text(units, Qt::Uninitialized);
            if (units > 0) std::memcpy(text.data(), d.bytes, static_cast<std::size_t>(units) * 2);
            mime->setText(text);
        } else {
            const QByteArray bytes(static_cast<const char*>(d.bytes),
                                   static_cast<qsizetype>(d.size));
            for (const QString& t : RtfMimeTypes()) mime->setData(t, bytes);
        }
    }
    clipboard->setMimeData(mime);  // the clipboard takes it
    return ClipAccess::Done;
}

ClipAccess ClearClipboard() {
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return ClipAccess::Busy;
    clipboard->clear();
    return ClipAccess::Done;
}

ClipAccess ReadClipboard(ClipKind kind, std::vector<std::uint8_t>* out) {
    out->clear();
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return ClipAccess::Busy;
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr) return ClipAccess::Absent;
    if (kind == ClipKind::Text) {
        if (!mime->hasText()) return ClipAccess::Absent;
        const QString text = mime->text();
        out->resize(static_cast<std::size_t>(text.size()) * 2);
        if (!text.isEmpty()) std::memcpy(out->data(), text.utf16(), out->size());
        return ClipAccess::Done;
    }
    for (const QString& t : RtfMimeTypes()) {
        if (!mime->hasFormat(t)) continue;
        const QByteArray data = mime->data(t);
        out->assign(data.begin(), data.end());
        return ClipAccess::Done;
    }
    return ClipAccess::Absent;
}

}  // namespace tavrel
