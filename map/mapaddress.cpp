/*
 * Turns a requested address into a kind with up to two texts, copies those texts into the shared
 * view state, and formats a position as script arguments. The functions keep no state of their
 * own, so parsing and storing meet only in the MapAddress passed between them.
 */
#include "map/mapaddress.h"

namespace talvo {

MapAddress ParseMapAddress(QStringView address, QStringView sizeCallback)
{
    // With no separator both searches give -1, so the text starts at 0 and is kept whole.
    // Lower-casing also affects the values cut out below.
    const qsizetype slash = std::max(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\'));
    const QString text = address.mid(slash + 1).toString().toLower();

    MapAddress result;
    if (text == kMapPageName) {
        result.kind = MapAddress::Page;
        return result;
    }
    if (text == sizeCallback.toString().toLower()) {
        result.kind = MapAddress::SizeCallback;
        return result;
    }
    const qsizetype colon = text.indexOf(u':');
    if (text.contains(u"changezoom:")) {
        const qsizetype amp = text.indexOf(u'&');
        result.kind = MapAddress::Zoom;
        // For "changezoom:14&4" the colon is at 10 and the ampersand at 13, so first takes 2
        // characters, "14", and second is "4".
        result.first = amp < 0 ? text.mid(colon + 1) : text.mid(colon + 1, amp - colon - 1);
        result.second = amp < 0 ? QString() : text.mid(amp + 1);
        return result;
    }
    const struct
    {
        const char16_t* tag;
        MapAddress::Kind kind;
    } valueCallbacks[] = {
        {u"changescroll:", MapAddress::Scroll},
        {u"changestyle:", MapAddress::Style},
        {u"changemode:", MapAddress::Mode},
    };
    for (const auto& callback : valueCallbacks) {
        if (text.contains(QStringView(callback.tag))) {
            result.kind = callback.kind;
            result.first = text.mid(colon + 1);
            return result;
        }
    }
    // The kind is still Other here, so proceeds() is false.
    return result;
}

void StoreMapAddress(const MapAddress& address, MapViewState& state)
{
    switch (address.kind) {
    case MapAddress::Zoom:
        state.googleZoom = address.first;
        state.daumLevel = address.second;
        break;
    case MapAddress::Scroll:
        state.scroll = address.first;
        break;
    case MapAddress::Style:
        state.style = address.first;
        break;
    case MapAddress::Mode:
        state.provider = address.first;
        break;
    case MapAddress::Page:
    case MapAddress::SizeCallback:
    case MapAddress::Other:
        break;
    }
}

std::optional<QStringList> MoveMapArguments(double latitude, double longitude)
{
    if (latitude == 0 || longitude == 0)
        return std::nullopt;
    // Six decimals: 37.5 becomes "37.500000".
    return QStringList{QString::asprintf("%f", latitude), QString::asprintf("%f", longitude)};
}

} // namespace talvo
