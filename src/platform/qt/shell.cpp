// Shell family on Qt: addresses go to the desktop's URL handler, xdg-open; the platform identifier
// is the NT family's.
//
// The address is handed over as the bytes the reader built, never through a QUrl: QUrl reads an
// escaped unreserved character ("%2D") as the character itself and would send "-" where the
// update service was given "%2D". QUrl only checks what kind of address it is.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/shell.h"

namespace tavrel {

namespace {
constexpr char kUrlHandler[] = "xdg-open";
}  // namespace

bool OpenAddress(const char* address) {
    if (!address) return false;
    const QString text = QString::fromUtf8(address);
    const QUrl url(text, QUrl::StrictMode);
    // Only web addresses leave the program: a file:, or any other scheme, would let a crafted
    // address open a local file or start a handler instead of the browser.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    // The address starts with its scheme, so the handler cannot take it for an option; no shell
    // reads it. The handler is not waited for.
    return QProcess::startDetached(QString::fromLatin1(kUrlHandler), QStringList{text});
}

int PlatformId() {
    return 2;
}

}  // namespace tavrel
