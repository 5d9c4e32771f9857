#pragma once
// The main window as the in-process window benchmarks drive it: the process set up as the
// viewer's own start sets it up, the window shown with its small map page ready, a card opened
// with the folder button, and where to click the lines of its list.

#include "app/ccorvanedlg.h"
#include "benchviewer.h"
#include "core/apppaths.h"
#include "core/messagefunction.h"
#include "map/csmallmapdlg.h"
#include "playback/gstsetup.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cxskinbutton.h"
#include "skin/skinfonts.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTest>

#include <cstdio>
#include <vector>

namespace talvo::bench {

// Once the application object exists: its name, the font substitutions and the playback engine
// with its plugins loaded, so that no measured open pays for loading them.
inline void PrepareViewerProcess()
{
    QApplication::setApplicationName(QString::fromUtf16(kProgramBaseName));
    InstallFontSubstitutions();
    InitPlayback();
    PreloadPlaybackPlugins();
}

// The window as a user has it: initialised and shown, the small map up with its page, then the
// card `card` chosen with the folder button and scanned. Every question the window asks is
// written to standard error, counted in `questions` (which must outlive the window) and answered
// OK. False, said on standard error, when the window or the map page did not come.
inline bool ShowWindowOnCard(CCorvaneDlg& dlg, const QString& card, int& questions)
{
    dlg.hooks().showMessage = [&questions](QWidget*, int, const QString& text) {
        std::fprintf(stderr, "the window asked: %s\n", qPrintable(text));
        ++questions;
        return kIdOk;
    };
    dlg.hooks().chooseFolder = [card](QWidget*, const QString&, const QString&) {
        return card;
    };
    dlg.OnInitDialog();
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg)) {
        std::fprintf(stderr, "the window did not show\n");
        return false;
    }
    if (!WaitUntil(
            [&] { return dlg.smallMap() && dlg.smallMap()->isPageReady() && dlg.smallMap()->isVisible(); },
            60000)) {
        std::fprintf(stderr, "the small map's page did not become ready\n");
        return false;
    }
    QTest::mouseClick(dlg.button(1003), Qt::LeftButton);
    return true;
}

// The lines of the list that hold a recording (the list pads itself with empty ones).
inline std::vector<int> RecordingLines(CIconListBox* list)
{
    std::vector<int> lines;
    for (int line = 0; list && line < list->count(); ++line) {
        if (!list->lineText(line).isEmpty())
            lines.push_back(line);
    }
    return lines;
}

// Where a click lands on `line`, scrolled into view first.
inline QPoint LineCentre(CIconListBox* list, int line)
{
    list->scrollToItem(list->item(line));
    return list->visualItemRect(list->item(line)).center();
}

} // namespace talvo::bench
