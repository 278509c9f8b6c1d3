// Shell family on Qt: addresses go to the desktop's URL handler (xdg-open behind
// QDesktopServices); the platform identifier is the NT family's.
#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/shell.h"

namespace tavrel {

bool OpenAddress(const char* address) {
    if (!address) return false;
    const QUrl url(QString::fromUtf8(address), QUrl::StrictMode);
    // Only web addresses leave the program: a file:, or any other scheme, would let a crafted
    // address open a local file or start a handler instead of the browser.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

int PlatformId() {
    return 2;
}

}  // namespace tavrel
