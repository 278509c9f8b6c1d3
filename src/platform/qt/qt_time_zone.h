// The Qt time-zone family's naming step, for tests (Qt side only).
#pragma once

#include <QByteArray>

namespace tavrel::qt {

// The zone's id with a ":" prefix, a "posix/" or "right/" folder and any link to Asia/Jerusalem
// taken back to the zone itself; every other id unchanged.
QByteArray CanonicalZoneId(QByteArray id);

// The standard-time name the reader tests for an IANA zone id: the Windows name Qt maps the
// canonical id to ("Israel Standard Time" for Asia/Jerusalem and its links), else the id itself.
QByteArray StandardTimeNameOf(const QByteArray& ianaId);

}  // namespace tavrel::qt
