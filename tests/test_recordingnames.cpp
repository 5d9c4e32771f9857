// File-name rules of the recordings: which names are taken, and the date, time, kind and
// duplicate key each layout yields.
#include "recordings/recordingentry.h"
#include "recordings/recordingnames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using namespace talvo;

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

TEST(RecordingNames, AcceptanceAndLayout)
{
    struct Case
    {
        const char16_t* name;
        NameLayout layout;
    };
    const Case cases[] = {
        {u"H130512_142233_E.mp4", NameLayout::A},
        {u"130512_142233_EF.mp4", NameLayout::B},
        {u"130512_142233_EF.MP4", NameLayout::B},
        {u"130512_142233_EF.avi", NameLayout::None}, // 20 characters take ".mp4" only
        {u"130512_142233_EF.Mp4", NameLayout::None}, // case-sensitive
        {u"ab.mp4cdefghijklmnop", NameLayout::B},    // the extension may sit anywhere
        {u"20130512_142233_EF.mp4", NameLayout::C},
        {u"20130512_142233_EF.MP4", NameLayout::C},
        {u"20130512_142233_EF.avi", NameLayout::D},
        {u"20130512_142233_EF.AVI", NameLayout::D},
        {u"20130512_142233_EF.Avi", NameLayout::None},
        {u"20130512.mp4_14_EF.avi", NameLayout::C},   // ".mp4" anywhere wins over ".avi"
        {u"130512_142233_EFG.mp4", NameLayout::None}, // 21 characters
        {u"20130512_142233_EFG.mp4", NameLayout::None},
        {u"H130512_142233.mp4", NameLayout::None},
        {u"", NameLayout::None},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(LayoutOfName(name), c.layout) << text(name);
        EXPECT_EQ(IsAcceptedRecordingName(name), c.layout != NameLayout::None) << text(name);
    }
}

TEST(RecordingNames, KindAndRecIdByLayout)
{
    struct Case
    {
        const char16_t* name;
        RecordingKind kind;
        const char* recId;
    };
    const Case cases[] = {
        // A: date 1-6, time 8-13, letter 15 (N, E, P).
        {u"H130512_142233_E.mp4", RecordingKind::Event, "130512142233"},
        {u"H130512_142233_N.mp4", RecordingKind::Constant, "130512142233"},
        {u"H130512_142233_P.mp4", RecordingKind::Parking, "130512142233"},
        {u"H130512_142233_M.mp4", RecordingKind::Constant, "130512142233"}, // no "M" in layout A
        {u"H130512_142233_X.mp4", RecordingKind::Constant, "130512142233"},
        // B: date 0-5, time 7-12, letter 14 (I, E, P, M).
        {u"130512_142233_EF.mp4", RecordingKind::Event, "130512142233"},
        {u"130512_142233_IF.mp4", RecordingKind::Constant, "130512142233"},
        {u"130512_142233_PF.mp4", RecordingKind::Parking, "130512142233"},
        {u"130512_142233_MF.mp4", RecordingKind::Parking, "130512142233"},
        {u"130512_142233_NF.mp4", RecordingKind::Constant, "130512142233"},
        {u"130512_142233_FE.mp4", RecordingKind::Constant, "130512142233"}, // only position 14 counts
        // C: century unread, date 2-7, time 9-14, letter 16.
        {u"99130512_142233_EF.mp4", RecordingKind::Event, "130512142233"},
        {u"20130512_142233_MF.MP4", RecordingKind::Parking, "130512142233"},
        // D: the whole name is searched, extension included: I, then E, then P.
        {u"20130512_142233_EF.AVI", RecordingKind::Constant, "130512142233"},
        {u"20130512_142233_EF.avi", RecordingKind::Event, "130512142233"},
        {u"20130512_142233_PE.avi", RecordingKind::Event, "130512142233"},
        {u"20130512_142233_PF.avi", RecordingKind::Parking, "130512142233"},
        {u"20130512_142233_IE.avi", RecordingKind::Constant, "130512142233"},
        {u"20130512_142233_NF.avi", RecordingKind::Constant, "130512142233"},
        // The year 2000 keeps its leading zeros in text.
        {u"000101_093000_IF.mp4", RecordingKind::Constant, "000101093000"},
        {u"H000101_000000_N.mp4", RecordingKind::Constant, "000101000000"},
        // A character that is not a digit ends the number.
        {u"1305x2_142233_EF.mp4", RecordingKind::Event, "000000001305"},
        {u"x30512_142233_EF.mp4", RecordingKind::Event, "000000000000"},
        // Words the C library would read as infinity or NaN are no RecId.
        {u"infini_tyxxxx_EF.mp4", RecordingKind::Event, "000000000000"},
        {u"nan000_142233_EF.mp4", RecordingKind::Event, "000000000000"},
        // Not a recording name.
        {u"130512_142233_EF.avi", RecordingKind::Constant, "000000000000"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(KindOfName(name), c.kind) << text(name);
        EXPECT_EQ(RecIdText(RecIdOfName(name)), QLatin1String(c.recId)) << text(name);
    }
    EXPECT_EQ(RecIdOfName(u"000101_093000_IF.mp4"), 101093000.0);
}

TEST(RecordingNames, DigitsThatReadAsAnExponentOrOutOfRangeAreNoRecording)
{
    // The twelve digits are read as a number, so an exponent or a sign in them can make one far
    // outside YYMMDDhhmmss: infinity, a negative number, or more than twelve digits' worth.
    const char16_t* names[] = {
        u"H1e9999_999999_N.mp4",   // 1e9999999999: infinity
        u"1e9999_999999_EF.mp4",   // layout B, the same
        u"H-00001_000000_N.mp4",   // -1000000
        u"H1e1200_000000_N.mp4",   // 1e1200000000
        u"201e1300_000000_E0.mp4", // layout C: 1e1300000000
        u"201E+120_000000_E0.avi", // layout D: 1E+120000000
        u"H000000_001e12_N.mp4",   // 1e12: one past the twelve digits
        u"H000000_999e10_N.mp4",   // 9.99e12
    };
    for (const char16_t* raw : names) {
        const QString name = QString::fromUtf16(raw);
        ASSERT_NE(LayoutOfName(name), NameLayout::None) << text(name);
        EXPECT_FALSE(IsAcceptedRecordingName(name)) << text(name);
        EXPECT_EQ(RecIdOfName(name), 0.0) << text(name);
    }
    // The largest and smallest twelve digits still are.
    for (const char16_t* raw : {u"H999999_999999_N.mp4", u"H000000_000000_N.mp4", u"H0e0000_000000_N.mp4"}) {
        const QString name = QString::fromUtf16(raw);
        EXPECT_TRUE(IsAcceptedRecordingName(name)) << text(name);
        EXPECT_GE(RecIdOfName(name), 0.0);
        EXPECT_LE(RecIdOfName(name), 999999999999.0);
    }
}

TEST(RecordingNames, StartTimeIsTheNameReadInThisMachinesTimeZone)
{
    struct Case
    {
        const char* zone;
        const char16_t* name;
        const char* utc; // nullptr: no start time
    };
    const Case cases[] = {
        {"Asia/Seoul", u"H260112_074501_N.mp4", "2026-01-11T22:45:01Z"},
        {"UTC", u"H260112_074501_N.mp4", "2026-01-12T07:45:01Z"},
        {"Asia/Seoul", u"000101_000000_IF.mp4", "1999-12-31T15:00:00Z"},
        // The same zone in summer and in winter time.
        {"America/New_York", u"20260712_120000_E0.mp4", "2026-07-12T16:00:00Z"},
        {"America/New_York", u"20260112_120000_E0.avi", "2026-01-12T17:00:00Z"},
        // Digits that make no date or no time of day.
        {"UTC", u"261312_074501_IF.mp4", nullptr},
        {"UTC", u"260230_074501_IF.mp4", nullptr},
        {"UTC", u"260112_246000_IF.mp4", nullptr},
        {"UTC", u"x30512_142233_EF.mp4", nullptr},
    };
    const QByteArray zoneBefore = qgetenv("TZ");
    for (const Case& c : cases) {
        qputenv("TZ", c.zone);
        tzset();
        const QDateTime start = RecordingStartTime(RecIdOfName(QString::fromUtf16(c.name)));
        if (c.utc)
            EXPECT_EQ(start.toUTC().toString(Qt::ISODate), QLatin1String(c.utc)) << c.zone;
        else
            EXPECT_FALSE(start.isValid()) << text(QString::fromUtf16(c.name));
    }
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
    tzset();
}

TEST(RecordingNames, DuplicateKeyDropsTheHOfLayoutA)
{
    EXPECT_EQ(DuplicateKeyOfName(u"H130512_142233_E.mp4"), QStringLiteral("130512_142233_E"));
    EXPECT_EQ(DuplicateKeyOfName(u"130512_142233_EF.mp4"), QStringLiteral("130512_142233_EF"));
    EXPECT_EQ(DuplicateKeyOfName(u"H0130512_142233_EF.mp4"),
              QStringLiteral("H0130512_142233_EF")); // C, not A
}

TEST(RecordingNames, EntryKeepsFolderStemAndExtensionCase)
{
    const RecordingEntry inFolder =
        MakeRecordingEntry(QStringLiteral("A/B"), QStringLiteral("20130512_142233_EF.AVI"));
    EXPECT_EQ(inFolder.folderPrefix, QStringLiteral("A/B/"));
    EXPECT_EQ(inFolder.stem, QStringLiteral("20130512_142233_EF"));
    EXPECT_EQ(inFolder.extension, QStringLiteral("AVI"));
    EXPECT_EQ(inFolder.kind, RecordingKind::Constant);
    EXPECT_EQ(RecordingFilePath(QStringLiteral("/media/card/"), inFolder),
              QStringLiteral("/media/card/A/B/20130512_142233_EF.AVI"));

    const RecordingEntry inRoot = MakeRecordingEntry(QString(), QStringLiteral("H130512_142233_P.mp4"));
    EXPECT_TRUE(inRoot.folderPrefix.isEmpty());
    EXPECT_EQ(RecordingFilePath(QStringLiteral("/media/card/"), inRoot),
              QStringLiteral("/media/card/H130512_142233_P.mp4"));
}

} // namespace
