#include "recordings/geodesic.h"

#include <cmath>

namespace talvo {
namespace {

// The constants are kept exactly as written (b and 1 - f of WGS 84 to ten digits, and the second
// eccentricity squared as (a² - b²) / b²): totals must agree to the last digit with earlier ones.
constexpr double kPi = 3.141592653589793;
constexpr double kOneMinusF = 0.9966471893;
constexpr double kPolarRadius = 6356752.31414091;
constexpr double kSecondEccentricitySquared = 272331607433.1797 / 40408299983335.82;

double square(double v)
{
    return v * v;
}

} // namespace

double GeodesicDistance(double lat1, double lon1, double lat2, double lon2)
{
    if ((lat1 == lat2 && lon1 == lon2) || (lat2 == 0 && lon2 == 0))
        return 0;

    const double u1 = std::atan(kOneMinusF * std::tan(lat1 * kPi / 180));
    const double u2 = std::atan(kOneMinusF * std::tan(lat2 * kPi / 180));
    const double lambda = (lon2 - lon1) * kPi / 180;
    const double sinU1 = std::sin(u1);
    const double cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2);
    const double cosU2 = std::cos(u2);
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);

    const double sinSigma =
        std::sqrt(square(cosU2 * sinLambda) + square(cosU1 * sinU2 - sinU1 * cosU2 * cosLambda));
    const double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
    // The arctangent of the ratio alone folds arcs beyond a quarter of the globe back to negative
    // ones, so a single stray fix on another continent would shorten the drive total. Shorter arcs
    // keep exactly this evaluation.
    double sigma = std::atan(sinSigma / cosSigma);
    if (std::signbit(cosSigma))
        sigma += kPi;

    const double sinAlpha = square(sinSigma) == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
    const double cosSqAlpha = square(std::cos(std::asin(sinAlpha)));
    const double cos2SigmaM = cosSqAlpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;

    const double uSq = cosSqAlpha * kSecondEccentricitySquared;
    const double a = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double b = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        b * sinSigma *
        (cos2SigmaM + b / 4 *
                          (cosSigma * (2 * square(cos2SigmaM) - 1) -
                           b / 6 * cos2SigmaM * (4 * square(sinSigma) - 3) * (4 * square(cos2SigmaM) - 3)));
    return kPolarRadius * a * (sigma - deltaSigma);
}

} // namespace talvo
