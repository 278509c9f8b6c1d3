// Time-zone family on QTimeZone.
//
// The reader tests the name the system gives a zone's standard time, which for the zone of
// Jerusalem is "Israel Standard Time". Qt maps the system's IANA zone (Asia/Jerusalem) to that
// name. A zone without such a mapping gives its IANA id instead, so that the old alias "Israel"
// still reads as Israel.
#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include "platform/time_zone.h"

namespace tavrel {

std::u16string GetStandardTimeName() {
    const QByteArray iana = QTimeZone::systemTimeZoneId();
    QByteArray name = QTimeZone::ianaIdToWindowsId(iana);
    if (name.isEmpty()) name = iana;
    const QString text = QString::fromLatin1(name).left(31);
    return text.toStdU16String();
}

}  // namespace tavrel
