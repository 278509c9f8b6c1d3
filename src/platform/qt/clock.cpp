// Clock family on QDate: the local date of the system clock.
#include <QDate>

#include "platform/clock.h"

namespace tavrel {

LocalDate GetLocalDate() {
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

}  // namespace tavrel
