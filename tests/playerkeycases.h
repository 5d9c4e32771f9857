#pragma once
// What the player keys run, the same in every window of the viewer (the main window, the list,
// the full screen, the rear camera's window and the large map): one table for all of their tests.

#include <QtCore/qnamespace.h>

#include <string>
#include <vector>

namespace talvo::test {

struct PlayerKeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool recordingShown;
    bool fullScreen;
    bool twoVideos;
    bool pauseShown;
    std::vector<std::string> runs; // "play", "pause", "full screen", "switch camera", "mirror N", "step N"
};

inline const PlayerKeyCase kPlayerKeyCases[] = {
    {"space while playing", Qt::Key_Space, Qt::NoModifier, true, false, false, true, {"pause"}},
    {"space while paused", Qt::Key_Space, Qt::NoModifier, true, false, false, false, {"play"}},
    {"space in full screen", Qt::Key_Space, Qt::NoModifier, true, true, false, true, {"pause"}},
    {"space with nothing open", Qt::Key_Space, Qt::NoModifier, false, false, false, false, {}},
    {"enter", Qt::Key_Return, Qt::NoModifier, true, false, false, false, {"full screen"}},
    {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, true, false, true, false, {"full screen"}},
    {"enter in full screen, two cameras", Qt::Key_Return, Qt::NoModifier, true, true, true, false, {"switch camera"}},
    {"enter in full screen, one camera", Qt::Key_Return, Qt::NoModifier, true, true, false, false, {}},
    {"enter with nothing open", Qt::Key_Return, Qt::NoModifier, false, false, false, false, {}},
    {"escape in full screen", Qt::Key_Escape, Qt::NoModifier, true, true, false, false, {"full screen"}},
    {"escape otherwise", Qt::Key_Escape, Qt::NoModifier, true, false, false, false, {}},
    {"1", Qt::Key_1, Qt::NoModifier, true, false, false, false, {"mirror 1"}},
    {"2 with nothing open", Qt::Key_2, Qt::NoModifier, false, false, false, false, {"mirror 2"}},
    {"keypad 1", Qt::Key_1, Qt::KeypadModifier, true, false, false, false, {}},
    {"3", Qt::Key_3, Qt::NoModifier, true, false, false, false, {}},
    {"period", Qt::Key_Period, Qt::NoModifier, true, false, false, false, {"step 1"}},
    {"comma", Qt::Key_Comma, Qt::NoModifier, true, false, false, false, {"step -1"}},
    {"a letter", Qt::Key_A, Qt::NoModifier, true, false, false, false, {}},
};

inline bool IsEnterKey(Qt::Key key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace talvo::test
