/* The map page's script, shared by both page variants. The host calls the functions below by
 * name with text arguments and hears back from the page through pseudo-addresses
 * ("changeStyle:1" ...) that it cancels. The Korean variant adds map_two.js for its second
 * provider.
 *
 * Tile sources come from the host as window.talvo_map_config, set before this script runs:
 *   { providers: [ { road: {url, attribution}, hybrid: {url, attribution} }, ... ],
 *     maxZoom: 19 }
 * An empty url means "no source for this style": the map keeps its plain background and shows
 * the tiles-unavailable note. */

var map_marker = 1; // 1: marker shown and followed; 0: hidden
var map_mode = 0;   // provider: 0 first (the "Google" map), 1 second (the "Daum" map)
var map_style = 0;  // 0 road map, 1 hybrid
var map_scroll = 1; // 1: the map pans to follow the marker

var map_google = null, marker_google = null;
var map_daum = null, marker_daum = null;

var DEFAULT_LAT = 37.5016902, DEFAULT_LNG = 126.789332;
var DEFAULT_GOOGLE_ZOOM = 15;

// What the large window switches on. Zoom and centre are left as the host's view put them: the
// window has just restored the shared view and must not lose it.
var google_largeMapOptions = { zoomControl: true, zoomControlPosition: 'topleft' };

var route_layers = [];
var trip_open_pieces = 0; // for the host's tests: pieces of the open part drawn last
var tile_loads = 0, tile_errors = 0; // for diagnosis by the host

function mapConfig() {
    var c = window.talvo_map_config;
    return (c && typeof c === 'object') ? c : { providers: [] };
}

function tileSource(provider, style) {
    var p = mapConfig().providers[provider];
    if (!p) return null;
    var s = (style == 0) ? p.road : p.hybrid;
    return (s && s.url) ? s : null;
}

function escapeText(text) {
    return String(text).replace(/[&<>"']/g, function (c) {
        return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c];
    });
}

// The host hears the page through navigations it cancels. Each report gets its own short-lived
// frame: two location changes of the same frame in a row would let the second cancel the first
// before the host sees it, and a report must arrive exactly once.
function reportToHost(text) {
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    frame.src = text;
    document.body.appendChild(frame);
    setTimeout(function () { frame.parentNode && frame.parentNode.removeChild(frame); }, 1000);
}

function show(id, visible) {
    var e = document.getElementById(id);
    if (e) e.style.display = visible ? '' : 'none';
}

function createMap(divId, zoom, maxZoom, minZoom) {
    var map = L.map(divId, {
        center: [DEFAULT_LAT, DEFAULT_LNG], zoom: zoom, minZoom: minZoom, maxZoom: maxZoom,
        zoomControl: false, attributionControl: true, fadeAnimation: false
    });
    map.attributionControl.setPrefix(false);
    L.control.scale({ imperial: false, position: 'bottomright' }).addTo(map);
    map.talvo_layer = null;
    return map;
}

function createMarker(map) {
    var icon = L.divIcon({ className: 'talvo-marker', iconSize: [14, 14], iconAnchor: [7, 7] });
    var marker = L.marker([DEFAULT_LAT, DEFAULT_LNG], { icon: icon, interactive: false, keyboard: false });
    marker.addTo(map);
    marker.talvo_shown = true;
    return marker;
}

function setMarkerShown(map, marker, shown) {
    if (!map || !marker) return;
    if (shown && !marker.talvo_shown) marker.addTo(map);
    if (!shown && marker.talvo_shown) map.removeLayer(marker);
    marker.talvo_shown = shown;
}

// Puts the tile layer of the current style on `map`; none when the settings give no source.
function applyStyle(map, provider) {
    if (!map) return;
    if (map.talvo_layer) {
        map.removeLayer(map.talvo_layer);
        map.talvo_layer = null;
    }
    var source = tileSource(provider, map_style);
    if (source) {
        var layer = L.tileLayer(source.url, {
            maxZoom: mapConfig().maxZoom || 19,
            attribution: escapeText(source.attribution || ''),
            keepBuffer: 1 // only what is on screen and a thin margin: no prefetching
        });
        layer.talvo_state = 'loading';
        layer.on('tileload', function () { tile_loads++; layer.talvo_state = 'ok'; updateTileNote(); });
        layer.on('tileerror', function () { tile_errors++; layer.talvo_state = 'failed'; updateTileNote(); });
        layer.addTo(map);
        map.talvo_layer = layer;
    }
    updateTileNote();
}

function visibleMap() {
    return (map_mode == 0 || !map_daum) ? map_google : map_daum;
}

function updateTileNote() {
    var map = visibleMap();
    var layer = map ? map.talvo_layer : null;
    show('tile_note', !layer || layer.talvo_state === 'failed');
}

function tileNoteShown() {
    var e = document.getElementById('tile_note');
    return !!e && getComputedStyle(e).display !== 'none';
}

function eachMap(action) {
    if (map_google) action(map_google, marker_google);
    if (map_daum) action(map_daum, marker_daum);
}

// Host calls on a page whose map could not be made fail, so the host's call returns false.
function requireMap() {
    if (!map_google) throw new Error('No Map');
}

function pointOf(lat, lng) {
    var la = parseFloat(lat), ln = parseFloat(lng);
    if (isNaN(la) || isNaN(ln)) throw new Error('not a position: ' + lat + ', ' + lng);
    return L.latLng(la, ln);
}

function Init() {
    if (typeof L === 'undefined') {
        document.body.innerHTML = 'No Map';
        return;
    }
    map_marker = 1;
    map_mode = 0;
    map_scroll = 1;
    map_style = 0;
    map_google = createMap('map_google_canvas', DEFAULT_GOOGLE_ZOOM, mapConfig().maxZoom || 19, 1);
    marker_google = createMarker(map_google);
    setMarkerShown(map_google, marker_google, false);
    applyStyle(map_google, 0);
    if (typeof initSecondProvider === 'function') initSecondProvider();
    window.addEventListener('resize', updateTileNote);
}

function centerMap(lat, lng) {
    requireMap();
    var p = pointOf(lat, lng);
    eachMap(function (map, marker) {
        if (marker) map.setView(p, map.getZoom(), { animate: false });
    });
}

function moveMap(lat, lng) {
    requireMap();
    var p = pointOf(lat, lng);
    var follow = (map_marker == 1 && map_scroll == 1);
    eachMap(function (map, marker) {
        marker.setLatLng(p);
        if (follow) map.panTo(p, { animate: false });
    });
}

function setMarker(marker) {
    requireMap();
    map_marker = marker;
    eachMap(function (map, m) { setMarkerShown(map, m, !(marker == 0)); });
}

function changeMapStyle(style) {
    requireMap();
    map_style = style;
    applyStyle(map_google, 0);
    applyStyle(map_daum, 1);
    show('btnChangeSatellite', style == 0);
    reportToHost('changeStyle:' + style);
}

function changeMapScroll(scroll) {
    requireMap();
    map_scroll = scroll;
    show('btnScrollOff', !(scroll == 0));
    reportToHost('changeScroll:' + scroll);
}

function setLargeMapOptions() {
    requireMap();
    var o = google_largeMapOptions;
    eachMap(function (map) {
        if (o.zoomControl && !map.talvo_zoomControl)
            map.talvo_zoomControl = L.control.zoom({ position: o.zoomControlPosition }).addTo(map);
    });
    show('btnZoomIn', false);
    show('btnZoomOut', false);
    show('btnLargeMap', false);
}

function setPrintMapOptions() {
    var buttons = document.getElementsByClassName('map-button');
    for (var i = 0; i < buttons.length; i++) buttons[i].style.display = 'none';
}

// Without animation: an animated zoom ends on the next animation frames, which a browser holds
// back while the window is covered or not yet painted, and then the host would hear nothing.
function setZoomIn() {
    visibleMap().zoomIn(1, { animate: false });
}

function setZoomOut() {
    visibleMap().zoomOut(1, { animate: false });
}

function changeMapSize(size) {
    reportToHost(size == 0 ? 'changeSmallMap' : 'changeLargeMap');
}

function printMap() {
    window.print();
}

// Speeds in km/h; slow is blue, town speeds green, fast roads orange to red.
function speedColour(kmh) {
    var stops = [[0, '#2b6cd4'], [30, '#1f9e3a'], [60, '#c9b400'], [90, '#f07c00'], [120, '#d41f1f']];
    var colour = stops[0][1];
    for (var i = 0; i < stops.length; i++)
        if (kmh >= stops[i][0]) colour = stops[i][1];
    return colour;
}

// Splits points [[lat, lng, kmh], ...] from index `from` to `to` (both included) into lines of one
// colour each; a position of 0 (no fix) breaks the line.
function routePieces(list, from, to) {
    var pieces = [];
    var current = null;
    var last = null;
    for (var i = Math.max(0, from); i <= to && i < list.length; i++) {
        var lat = Number(list[i][0]), lng = Number(list[i][1]), kmh = Number(list[i][2]) || 0;
        if (!lat || !lng || isNaN(lat) || isNaN(lng)) {
            current = null;
            last = null;
            continue;
        }
        var colour = speedColour(kmh);
        if (!current || current.colour !== colour) {
            current = { colour: colour, latlngs: last ? [last] : [] };
            pieces.push(current);
        }
        last = [lat, lng];
        current.latlngs.push(last);
    }
    return pieces.filter(function (p) { return p.latlngs.length > 1; });
}

function clearRoute() {
    for (var r = 0; r < route_layers.length; r++) route_layers[r].remove();
    route_layers = [];
}

// Draws layers of pieces over every map, in order, each map's in one group. A layer's style may
// give a colour of its own (an outline); otherwise each piece has its speed's.
function drawRoute(layers) {
    eachMap(function (map) {
        var group = L.layerGroup();
        layers.forEach(function (layer) {
            layer.pieces.forEach(function (p) {
                var colour = layer.style.color || p.colour;
                L.polyline(p.latlngs, { color: colour, weight: layer.style.weight, opacity: layer.style.opacity,
                                        interactive: false }).addTo(group);
            });
        });
        group.addTo(map);
        route_layers.push(group);
    });
}

// Draws a recording's whole route, coloured by speed, over every map; the previous route goes.
// `points` is JSON text: [[lat, lng, kmh], ...]. A position of 0 (no fix) breaks the line.
// Returns the number of drawn pieces.
function showRoute(points) {
    requireMap();
    var list = JSON.parse(points);
    clearRoute();
    var pieces = routePieces(list, 0, list.length - 1);
    drawRoute([{ pieces: pieces, style: { weight: 4, opacity: 0.85 } }]);
    return pieces.length;
}

// Draws a trip's route: the tracks of all its recordings joined, coloured by speed as a single
// route is, the rest of the trip fainter and the open recording's part (points openFrom to
// openTo - 1) wide over a dark outline. The previous route goes. Returns the number of drawn
// pieces of the open part.
function showTripRoute(points, openFrom, openTo) {
    requireMap();
    var list = JSON.parse(points);
    var from = Number(openFrom), to = Number(openTo) - 1;
    clearRoute();
    var open = routePieces(list, from, to);
    drawRoute([
        { pieces: routePieces(list, 0, list.length - 1), style: { weight: 3, opacity: 0.4 } },
        { pieces: open, style: { color: '#1a1a1a', weight: 8, opacity: 0.55 } },
        { pieces: open, style: { weight: 5, opacity: 0.95 } }
    ]);
    trip_open_pieces = open.length;
    return open.length;
}
