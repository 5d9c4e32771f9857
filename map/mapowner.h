#pragma once
// What the map windows need from the window that owns them (the main window): the shared view
// texts, the start-up delay counter, the temp files, its place on the screen and the commands the
// large window's keys run (IPlayerKeys). The main window implements it; tests use a fake.

#include "core/playerkeys.h"
#include "map/mapaddress.h"

#include <QRect>
#include <QString>

namespace talvo {

class CSmallMapDlg;
class CLargeMapDlg;

class IMapOwner : public virtual IPlayerKeys
{
public:
    virtual ~IMapOwner() = default;

    // The seven view texts both windows share; the windows read and write them in place.
    virtual MapViewState& mapView() = 0;

    // Each map window adds 1 once, when its page has become ready; the owner's move handling
    // docks map windows only while the counter is above 0.
    virtual void AddStartupDelay() = 0;
    virtual int startupDelay() const = 0;

    // The settings value MAP: 1 map shown, 0 map switched off.
    virtual int mapSetting() const = 0;

    // The folder holding "_map.html" and its button images, and their removal once both pages
    // have loaded them.
    virtual QString mapTempFolder() const = 0;
    virtual void DeleteMapFiles() = 0;

    // The owner's rectangle on the screen; the windows place themselves against it.
    virtual QRect ownerRect() const = 0;
    // What the owner does when it has moved: docks the visible map windows (see DockMapWindows).
    virtual void OnOwnerMove() = 0;

    // The other map window, each null while it does not exist.
    virtual CSmallMapDlg* smallMap() = 0;
    virtual CLargeMapDlg* largeMap() = 0;
};

// The owner's move handling for the map windows: while the start-up delay counter is above 0, a
// visible small window goes back over the owner's video area and a visible, docked large window
// back against the owner's left edge. Either window may be null.
void DockMapWindows(const QRect& ownerRect, int startupDelay, CSmallMapDlg* small, CLargeMapDlg* large);

} // namespace talvo
