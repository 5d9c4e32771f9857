#pragma once
// The load-progress dialog: says "Loading the file..." while the recording list scans the freshly
// chosen folder, closes with Accepted when recordings were found, or stays to say that the folder
// holds none until the user closes it (Rejected). No key does anything while the scan runs. The
// scan runs beside the dialog, which keeps painting and counts the recordings found so far.

#include "core/windowtimers.h"
#include "recordings/skinnedpopup.h"
#include "skin/waitcursor.h"

class CRecListDlg;
class CSkinStatic;
class CxSkinButton;

namespace talvo {
class IRecordingListOwner;
}

class CLoadRecDlg : public talvo::SkinnedPopupDialog
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_ICON = 1043,
        IDC_OK = 1046
    };
    static constexpr int kBackgroundBitmap = 2008;
    static constexpr int kIconBitmap = 2228;
    static constexpr int kNoRecordingsIconBitmap = 2229;
    static constexpr int kWidth = 364;
    static constexpr int kHeight = 150;
    // The scan starts once the dialog is up, from this timer.
    static constexpr int kTimerScan = 0;
    static constexpr int kScanDelayMs = 100;
    // While it runs, the count of recordings found so far is shown this often.
    static constexpr int kTimerProgress = 1;
    static constexpr int kProgressMs = 100;

    CLoadRecDlg(talvo::IRecordingListOwner* owner, CRecListDlg* list);
    ~CLoadRecDlg() override;

    // The scan has found nothing and the dialog says so; from now on keys and the OK button act.
    bool isFinished() const { return m_finished; }

    CxSkinButton* iconButton() const { return m_icon; }
    CxSkinButton* okButton() const { return m_ok; }
    CSkinStatic* messageStatic() const { return m_message; }
    const talvo::WindowTimers& timers() const { return m_timers; }

signals:
    // The window system asked the dialog to close while the scan runs (the keys and the close
    // command wait for it): the owner ends the program.
    void endRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTimer(int id);
    void ShowProgress();
    void OnScanFinished(int count);
    // The OK button and Enter once the scan has told its result: on to the list when it found
    // recordings, back without one when not.
    void OnOk();

    talvo::IRecordingListOwner* m_owner;
    CRecListDlg* m_list;
    int m_languageIndex = 0;
    talvo::WindowTimers m_timers;
    CxSkinButton* m_icon = nullptr;
    CxSkinButton* m_ok = nullptr;
    CSkinStatic* m_message = nullptr;
    bool m_started = false;
    bool m_finished = false;
    bool m_foundAny = false;
    int m_shownCount = 0;
    talvo::WaitCursor m_waitCursor; // while the scan runs
};
