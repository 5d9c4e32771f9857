// Distance between fixes: the single-pass formula to the last digits, and how far it strays from
// a full geodesic (GeographicLib, used only here).
#include "recordings/geodesic.h"

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

using namespace talvo;

namespace {

struct DistanceCase
{
    const char* name;
    double lat1, lon1, lat2, lon2;
    double metres;
};

// Evaluated separately in Python, step by step from the formula; the equator degree is also
// b × π / 180 by hand (u² = 0 there, so A = 1 and B = 0).
const DistanceCase kDistanceCases[] = {
    {"one second of driving", 37.501641666666666, 126.78933, 37.5018, 126.7896, 29.603790711435202},
    {"Seoul to Busan", 37.5665, 126.9780, 35.1796, 129.0756, 324678.23531350965},
    {"one degree along the equator", 0, 10, 0, 11, 110946.25761552778},
    {"one degree along a meridian", 10, 20, 11, 20, 110611.1865567371},
    {"southern and eastern", -33.8688, 151.2093, -33.8700, 151.2110, 205.77581831260312},
    {"northern and western", 40.7128, -74.0060, 40.7130, -74.0090, 253.9811746660004},
    {"southern and western", -22.9068, -43.1729, -22.9070, -43.1700, 297.4974445912451},
    // Beyond a quarter of the globe the arc is unfolded (atan2 in the reference).
    {"Seoul to Sao Paulo", 37.5665, 126.9780, -23.5505, -46.6333, 18331985.26159588},
    {"a stray fix 100 degrees east", 0, 0.0001, 0, 100, 11094614.666927017},
    {"same point", 37.5, 127.0, 37.5, 127.0, 0},
    {"to no fix", 37.5, 127.0, 0, 0, 0},
};

TEST(GeodesicDistance, FollowsTheSinglePassFormula)
{
    for (const DistanceCase& c : kDistanceCases) {
        const double d = GeodesicDistance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(d, c.metres, c.metres * 1e-12) << c.name;
    }
}

// The shortcut leaves out the iteration on lambda, so it runs short east-west (by up to the
// flattening, 0.335 %, at the equator) and is exact along meridians, where lambda needs none.
TEST(GeodesicDistance, StaysWithinTheShortcutsErrorOfAFullGeodesic)
{
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    const auto reference = [&wgs84](double lat1, double lon1, double lat2, double lon2) {
        double s12 = 0;
        wgs84.Inverse(lat1, lon1, lat2, lon2, s12);
        return s12;
    };
    const auto wrap = [](double lon) {
        return lon >= 180 ? lon - 360 : lon < -180 ? lon + 360 : lon;
    };

    // A long drive in one-second steps at up to 250 km/h, restarted at a random place every few
    // minutes so that every latitude band and the date line get their share.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> unit(0, 1);
    double lat = 0;
    double lon = 0;
    double heading = 0;
    double largestShortfall = 0;
    double largestMeridianError = 0;
    for (int step = 0; step < 400000; ++step) {
        if (step % 300 == 0) {
            lat = -85 + 170 * unit(random);
            lon = -180 + 360 * unit(random);
            heading = 2 * std::numbers::pi * unit(random);
        }
        heading += (unit(random) - 0.5) * 0.3;
        const double metres = 70 * unit(random);
        const bool alongMeridian = step % 7 == 0;
        const double dLat = metres * (alongMeridian ? 1 : std::cos(heading)) / 111000;
        const double dLon =
            alongMeridian ? 0
                          : metres * std::sin(heading) / (111000 * std::cos(lat * std::numbers::pi / 180));
        const double lat2 = std::clamp(lat + dLat, -89.0, 89.0);
        const double lon2 = wrap(lon + dLon);

        const double expected = reference(lat, lon, lat2, lon2);
        const double actual = GeodesicDistance(lat, lon, lat2, lon2);
        if (expected > 0.1) { // finer than a GPS fix resolves, and rounding dominates
            const double shortfall = (expected - actual) / expected;
            ASSERT_GT(shortfall, -1e-6) << lat << ' ' << lon << ' ' << lat2 << ' ' << lon2;
            ASSERT_LT(shortfall, 0.004) << lat << ' ' << lon << ' ' << lat2 << ' ' << lon2;
            largestShortfall = std::max(largestShortfall, shortfall);
            if (alongMeridian) {
                ASSERT_LT(std::abs(shortfall), 1e-6) << lat << ' ' << lon << ' ' << lat2;
                largestMeridianError = std::max(largestMeridianError, std::abs(shortfall));
            }
        }
        lat = lat2;
        lon = lon2;
    }
    std::printf("largest shortfall %.4f %%, largest north-south difference %.2e\n", largestShortfall * 100,
                largestMeridianError);
    RecordProperty("largest_shortfall_percent", std::to_string(largestShortfall * 100));

    // Due east on the equator is the worst case: b instead of a as the radius.
    const double equator = reference(0, 10, 0, 10.0005);
    EXPECT_NEAR((equator - GeodesicDistance(0, 10, 0, 10.0005)) / equator, 0.003353, 0.000005);

    // A stray fix on another continent adds its real distance, more or less, never a negative one.
    const double far = reference(37.5665, 126.9780, -23.5505, -46.6333);
    EXPECT_NEAR(GeodesicDistance(37.5665, 126.9780, -23.5505, -46.6333) / far, 1, 0.004);
}

} // namespace
