// The trip rule: which line of the play order continues the drive of the line before it.
#include "recordings/recordingnames.h"
#include "recordings/trips.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// 2026-01-14 09:00:00 as the names of layout A give it.
qint64 At(const char* name)
{
    // Goes from the name to its RecId and from there to milliseconds. The tests use the results
    // only relative to each other, so they do not depend on where the count starts.
    return TripStartMs(RecIdOfName(QString::fromLatin1(name)));
}

TEST(Trips, StartTimesComeFromTheNamesToTheSecond)
{
    EXPECT_EQ(At("H260114_090010_N.mp4") - At("H260114_090000_N.mp4"), 10000);
    // Across midnight and a month's end.
    EXPECT_EQ(At("H260201_000005_N.mp4") - At("H260131_235955_N.mp4"), 10000);
    // The same -1 serves as the unknown start in the cases of the next test.
    EXPECT_EQ(TripStartMs(0), -1) << "a RecId that is no date";
}

TEST(Trips, ANextLineContinuesTheDriveWithinTwoSecondsOfTheEnd)
{
    struct Case
    {
        const char* what;
        TripPiece previous;
        TripPiece next;
        bool continues;
    };
    // The number in each name is the second the piece starts at, so t10 and t12 lie 10000 and
    // 12000 ms after t0.
    const qint64 t0 = At("H260114_090000_N.mp4");
    const qint64 t12 = At("H260114_090012_N.mp4");
    const qint64 t10 = At("H260114_090010_N.mp4");
    // A piece is its start, its duration in ms and its number of cameras. The gap is the next
    // start less the end of the previous piece: 12000 - 10100 = 1900 continues the drive, 12000 -
    // 9900 = 2100 does not. An overlap gives a negative gap, 10000 - 10500 = -500, and continues
    // too, but only if the next piece starts later than the previous one.
    const Case cases[] = {
        {"no gap", {t0, 10000, 2}, {t10, 10000, 2}, true},
        {"gap of 1.9 s", {t0, 10100, 2}, {t12, 10000, 2}, true},
        {"gap of exactly 2 s", {t0, 10000, 2}, {t12, 10000, 2}, true},
        {"gap of 2.1 s", {t0, 9900, 2}, {t12, 10000, 2}, false},
        {"overlapping pieces", {t0, 10500, 1}, {t10, 10000, 1}, true},
        {"one camera each", {t0, 10000, 1}, {t10, 10000, 1}, true},
        {"one camera, then two", {t0, 10000, 1}, {t10, 10000, 2}, false},
        {"two cameras, then one", {t0, 10000, 2}, {t10, 10000, 1}, false},
        {"the same second", {t0, 10000, 2}, {t0, 10000, 2}, false},
        {"earlier: reversed date order", {t10, 10000, 2}, {t0, 10000, 2}, false},
        {"unknown start", {-1, 10000, 2}, {t10, 10000, 2}, false},
        {"no duration", {t0, 0, 2}, {t10, 10000, 2}, false},
        {"cameras unknown", {t0, 10000, 0}, {t10, 10000, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ContinuesTrip(c.previous, c.next), c.continues);
    }
}

// Lines of a play order, as the list would give them after sorting and filtering: the kinds
// differ inside a drive, and a filtered line between two pieces leaves a hole in time.
TEST(Trips, TheTripAroundALineRunsAsFarAsTheDriveGoesOn)
{
    // Two cameras unless a case says otherwise, so that the camera count breaks a trip only where
    // that is meant.
    const auto piece = [](const char* name, qint64 ms, int cameras = 2) {
        return TripPiece{At(name), ms, cameras};
    };
    struct Case
    {
        const char* what;
        std::vector<TripPiece> lines;
        int line;
        // First and last line of the trip, both included; a line that continues nothing is a trip
        // of its own, such as {1, 1}. A line outside the list gives {-1, -1}.
        std::pair<int, int> trip;
    };
    const Case cases[] = {
        {"three pieces, an event in the middle",
         {piece("H260114_090000_N.mp4", 10000), piece("H260114_090010_E.mp4", 10000),
          piece("H260114_090020_N.mp4", 10000)},
         0,
         {0, 2}},
        {"asked from the last piece",
         {piece("H260114_090000_N.mp4", 10000), piece("H260114_090010_N.mp4", 10000),
          piece("H260114_090020_N.mp4", 10000)},
         2,
         {0, 2}},
        {"the middle piece filtered out",
         {piece("H260114_090000_N.mp4", 10000), piece("H260114_090020_N.mp4", 10000)},
         0,
         {0, 0}},
        {"reversed date order",
         {piece("H260114_090020_N.mp4", 10000), piece("H260114_090010_N.mp4", 10000),
          piece("H260114_090000_N.mp4", 10000)},
         1,
         {1, 1}},
        {"a later drive after a pause",
         {piece("H260114_090000_N.mp4", 10000), piece("H260114_090010_N.mp4", 10000),
          piece("H260114_093000_N.mp4", 10000), piece("H260114_093010_N.mp4", 10000)},
         3,
         {2, 3}},
        {"a one-camera piece breaks it",
         {piece("H260114_090000_N.mp4", 10000), piece("H260114_090010_N.mp4", 10000, 1),
          piece("H260114_090020_N.mp4", 10000)},
         0,
         {0, 0}},
        {"a line out of range", {piece("H260114_090000_N.mp4", 10000)}, 1, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TripAround(c.lines, c.line), c.trip);
    }
}

} // namespace
