#pragma once
// What the G-sensor graph panel asks of the window it sits in: the main player's state, the
// go-to-second routine, the bookmarks of the info database, the yes/no question and the message
// box, and dragging the window. The main window implements it; tests use fakes.

#include <QPoint>
#include <QString>

namespace talvo {

class IGraphOwner
{
public:
    virtual ~IGraphOwner() = default;

    // The main graph's state (0 running, 1 paused, 2 stopped, 3 nothing loaded), -1 without a
    // graph object.
    virtual int MainGraphState() const = 0;
    // Seeks both players to `second`, updates the seek bar and the time label, and pauses.
    virtual void GoToSecond(int second) = 0;
    // The info database's bookmark at `second`: true when it was stored or removed.
    virtual bool InsertBookmark(int second) = 0;
    virtual bool DeleteBookmark(int second) = 0;
    // The yes/no message box with its top-left corner at `topLeft` (screen coordinates): true
    // for yes.
    virtual bool AskYesNoAt(const QString& text, const QPoint& topLeft) = 0;
    // A warning in the message box (a bookmark that could not be changed).
    virtual void ShowWarning(const QString& text) = 0;
    // The play command (resume after a marker click when playback was running).
    virtual void OnPlay() = 0;
    // A press on the panel's free area starts moving the owner's window.
    virtual void StartDrag(const QPoint& globalPoint) = 0;
};

} // namespace talvo
