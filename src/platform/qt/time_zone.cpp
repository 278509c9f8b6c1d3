// Time-zone family on QTimeZone.
//
// The reader tests the name the platform gives a zone's standard time, which for the zone of
// Jerusalem is "Israel Standard Time". Qt maps the machine's IANA zone (Asia/Jerusalem) to that
// name, but only under the zone's own id: the names the time-zone database keeps as links to it
// (Asia/Tel_Aviv, Israel) have no mapping. So a link to Asia/Jerusalem is first taken back to
// Asia/Jerusalem: by the database's own link list, and by the installed zone file, which for a
// link is the same file as the zone's. A zone without a mapping gives its IANA id instead.
#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/qt/qt_time_zone.h"
#include "platform/time_zone.h"

namespace tavrel {

namespace qt {

namespace {

constexpr char kJerusalem[] = "Asia/Jerusalem";
constexpr char kZoneInfo[] = "/usr/share/zoneinfo/";

// The links of the database's "backward" data that lead to Asia/Jerusalem.
constexpr const char* kJerusalemLinks[] = {"Asia/Tel_Aviv", "Israel"};

bool IsInstalledLinkToJerusalem(const QByteArray& id) {
    if (id.isEmpty() || id.startsWith('/') || id.contains("..")) return false;
    std::error_code ec;
    const std::filesystem::path dir(kZoneInfo);
    const bool same =
        std::filesystem::equivalent(dir / id.toStdString(), dir / std::string(kJerusalem), ec);
    return !ec && same;
}

}  // namespace

QByteArray CanonicalZoneId(QByteArray id) {
    if (id.startsWith(':')) id.remove(0, 1);  // POSIX TZ form ":Area/City"
    // The zone folders "posix/" and "right/" hold the same zones under the same names.
    for (const char* folder : {"posix/", "right/"})
        if (id.startsWith(folder)) id.remove(0, static_cast<int>(std::strlen(folder)));
    for (const char* link : kJerusalemLinks)
        if (id == link) return kJerusalem;
    if (id != kJerusalem && IsInstalledLinkToJerusalem(id)) return kJerusalem;
    return id;
}

QByteArray StandardTimeNameOf(const QByteArray& ianaId) {
    const QByteArray iana = CanonicalZoneId(ianaId);
    QByteArray name = QTimeZone::ianaIdToWindowsId(iana);
    if (name.isEmpty()) name = iana;
    return name;
}

}  // namespace qt

std::u16string GetStandardTimeName() {
    const QByteArray name = qt::StandardTimeNameOf(QTimeZone::systemTimeZoneId());
    const QString text = QString::fromLatin1(name).left(31);
    return text.toStdU16String();
}

}  // namespace tavrel
