// The time-zone family on Qt: the system zone, as TZ names it, read as the Israel custom or not.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTimeZone>
#include <ctime>
#include <string>

#include "libhebcal/this_week.h"
#include "platform/qt/qt_time_zone.h"
#include "platform/time_zone.h"

namespace tavrel {
namespace {

class TimeZoneQt : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = qgetenv("TZ"); }
    void TearDown() override {
        if (saved_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved_);
        tzset();
    }
    static void SetZone(const char* tz) {
        qputenv("TZ", tz);
        tzset();
    }
    QByteArray saved_;
};

TEST_F(TimeZoneQt, EveryNameOfTheZoneOfJerusalemReadsAsIsrael) {
    struct Row {
        const char* tz;
        bool israel;
    } rows[] = {
        // The zone, and the links the time-zone database keeps to it, in every form TZ takes.
        {"Asia/Jerusalem", true},
        {"Asia/Tel_Aviv", true},
        {"Israel", true},
        {":Asia/Tel_Aviv", true},
        {"posix/Asia/Tel_Aviv", true},
        {"right/Israel", true},
        // Other zones, one of them with the same offset.
        {"Europe/London", false},
        {"America/New_York", false},
        {"Asia/Amman", false},
        {"Asia/Gaza", false},
        {"Etc/UTC", false},
    };
    for (const Row& r : rows) {
        SetZone(r.tz);
        ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray(r.tz).mid(r.tz[0] == ':'))
            << "Qt reads TZ anew: " << r.tz;
        const std::u16string name = GetStandardTimeName();
        EXPECT_EQ(name == u"Israel Standard Time", r.israel)
            << r.tz << " -> " << std::string(name.begin(), name.end());
        EXPECT_EQ(LocalIsraelCustom(), r.israel) << r.tz;
    }
}

TEST_F(TimeZoneQt, CanonicalZoneIdLeavesOtherZonesAlone) {
    EXPECT_EQ(qt::CanonicalZoneId("Asia/Tel_Aviv"), "Asia/Jerusalem");
    EXPECT_EQ(qt::CanonicalZoneId("Europe/Paris"), "Europe/Paris");
    EXPECT_EQ(qt::CanonicalZoneId("../../etc/passwd"), "../../etc/passwd");
    EXPECT_EQ(qt::StandardTimeNameOf("Nowhere/Unknown"), "Nowhere/Unknown");
}

}  // namespace
}  // namespace tavrel
