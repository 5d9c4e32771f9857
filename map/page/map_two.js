/* The second provider of the Korean page (the "Daum" map), switchable with the first.
 *
 * Its zoom is counted in levels, as that provider does: level 1 is the closest view and each
 * level up halves the scale. Level L is drawn at web zoom 20 - L, so the default level 5 matches
 * the first map's default zoom 15, and the levels 1..14 cover web zooms 19..6. */

var DEFAULT_DAUM_LEVEL = 5;
var MIN_DAUM_LEVEL = 1, MAX_DAUM_LEVEL = 14;
var zoom_quiet = false; // set while the host changes the zoom, which reports once by itself

function daumLevelToZoom(level) { return 20 - level; }
function zoomToDaumLevel(zoom) { return 20 - zoom; }

function reportZoom() {
    reportToHost('changeZoom:' + map_google.getZoom() + '&' + zoomToDaumLevel(map_daum.getZoom()));
}

function onZoomChanged() {
    if (!zoom_quiet) reportZoom();
}

function initSecondProvider() {
    map_google.on('zoomend', onZoomChanged);
    map_daum = createMap('map_daum_canvas', daumLevelToZoom(DEFAULT_DAUM_LEVEL),
                         daumLevelToZoom(MIN_DAUM_LEVEL), daumLevelToZoom(MAX_DAUM_LEVEL));
    marker_daum = createMarker(map_daum);
    setMarkerShown(map_daum, marker_daum, false);
    applyStyle(map_daum, 1);
    map_daum.on('zoomend', onZoomChanged);
}

function changeZoom(google_level, daum_level) {
    requireMap();
    var g = parseInt(google_level, 10), d = parseInt(daum_level, 10);
    var before = map_google.getZoom() + '&' + map_daum.getZoom();
    zoom_quiet = true;
    try {
        if (!isNaN(g)) map_google.setZoom(g, { animate: false });
        if (!isNaN(d)) map_daum.setZoom(daumLevelToZoom(d), { animate: false });
    } finally {
        zoom_quiet = false;
    }
    // One report for both maps, and none when nothing changed.
    if (before !== map_google.getZoom() + '&' + map_daum.getZoom()) reportZoom();
}

function changeMapMode(map) {
    requireMap();
    map_mode = map;
    var first = (map == 0);
    show('map_google_canvas', first);
    show('btnChangeMapDaum', first);
    // A map that was hidden has no size; let it measure itself again now it shows.
    visibleMap().invalidateSize(false);
    updateTileNote();
    reportToHost('changeMode:' + map);
}
