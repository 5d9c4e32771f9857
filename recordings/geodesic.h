#pragma once
// Distance between two GPS fixes for the drive total.

namespace talvo {

// Metres between two points given in decimal degrees, on the WGS 84 ellipsoid, from a single pass
// of Vincenty's inverse formula with lambda taken as the longitude difference (no iteration). The
// shortcut runs up to about 0.34 % short on east-west lines and is exact north-south; it stays,
// because drive totals have always been computed this way and users compare them across viewers.
// Returns 0 for equal points and when the second point is 0, 0 (no fix); never negative.
double GeodesicDistance(double lat1, double lon1, double lat2, double lon2);

} // namespace talvo
