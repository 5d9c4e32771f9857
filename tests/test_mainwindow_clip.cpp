// A clip of the open recording exported from the main window on a copy of the demo card, the way
// a user does it: the range marked with I and O on the seek bar, Ctrl+Shift+E or the list line's
// menu, the export dialog filled in and run; the clip read back.
#include "mainwindowtestutil.h"

#include "capture/cclipexportdlg.h"
#include "core/messagefunction.h"
#include "i18n/labels.h"
#include "mediafiles.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/recordingtelemetry.h"
#include "skin/cmysliderctrl.h"
#include "app/mainlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace talvo;
using namespace talvo::test;
using namespace talvo::layout;

namespace {

const QString kDriveStem = QStringLiteral("H260112_074501_N"); // 15 s, two cameras, driving
constexpr int kFps = 15;

// An export that failed leaves its dialog up with the reason: the test is failed and the dialog
// closed, so that the command waiting in it ends.
void CloseIfStillUp(CClipExportDlg& dialog)
{
    QTimer::singleShot(100, &dialog, [&dialog] {
        if (dialog.isExporting()) {
            CloseIfStillUp(dialog);
            return;
        }
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the export failed: " << dialog.statusLabel()->text().replace(u'\n', u' ').toStdString();
            dialog.done(QDialog::Rejected);
        }
    });
}

class ClipTest : public DemoCardTest
{
protected:
    void MarkAt(int second, int key)
    {
        dlg().SeekToSecond(second);
        ASSERT_EQ(dlg().uiState(), CCorvaneDlg::Paused);
        h.Key(key);
    }

    CMySliderCtrl* seekBar() { return dlg().slider(IDC_SEEK); }
    int seekPosition(int second) { return dlg().session().tables().seekBar[static_cast<std::size_t>(second)]; }

    QTemporaryDir m_out;
};

TEST_F(ClipTest, IAndOMarkTheRangeOnTheSeekBarAndEscapeClearsIt)
{
    Open(LineOf(kDriveStem));
    MarkAt(5, Qt::Key_I);
    MarkAt(9, Qt::Key_O);
    EXPECT_EQ(dlg().session().rangeStart(), 5);
    EXPECT_EQ(dlg().session().rangeEnd(), 9);
    EXPECT_EQ(seekBar()->rangeMarkStart(), seekPosition(5));
    EXPECT_EQ(seekBar()->rangeMarkEnd(), seekPosition(9));

    // A start after the end leaves the start alone; an end before it the end alone.
    MarkAt(11, Qt::Key_I);
    EXPECT_EQ(dlg().session().rangeStart(), 11);
    EXPECT_EQ(dlg().session().rangeEnd(), -1);
    EXPECT_EQ(seekBar()->rangeMarkEnd(), -1);
    MarkAt(3, Qt::Key_O);
    EXPECT_EQ(dlg().session().rangeStart(), -1);
    EXPECT_EQ(dlg().session().rangeEnd(), 3);

    h.Key(Qt::Key_Escape);
    EXPECT_EQ(dlg().session().rangeEnd(), -1);
    EXPECT_EQ(seekBar()->rangeMarkStart(), -1);
    EXPECT_EQ(seekBar()->rangeMarkEnd(), -1);

    // The next recording starts without marks.
    MarkAt(4, Qt::Key_I);
    Open(LineOf(kDriveStem) + 1);
    EXPECT_EQ(dlg().session().rangeStart(), -1);
    EXPECT_EQ(seekBar()->rangeMarkStart(), -1);
}

TEST_F(ClipTest, CtrlShiftEExportsTheMarkedRangeAndTheClipHoldsIt)
{
    Open(LineOf(kDriveStem));
    MarkAt(3, Qt::Key_I);
    MarkAt(6, Qt::Key_O);
    const QString clip = m_out.filePath(QStringLiteral("incident.mp4"));
    bool seen = false;
    OnNextModal<CClipExportDlg>(&dlg(), [&](CClipExportDlg& dialog) {
        seen = true;
        EXPECT_EQ(dialog.startEdit()->time(), QTime(0, 0, 3));
        EXPECT_EQ(dialog.endEdit()->time(), QTime(0, 0, 6));
        EXPECT_EQ(dialog.pictureBox()->currentData().toInt(), int(ClipPicture::RearInset));
        EXPECT_TRUE(dialog.fileEdit()->text().endsWith(kDriveStem + QStringLiteral("_3-6.mp4")))
            << dialog.fileEdit()->text().toStdString();
        dialog.fileEdit()->setText(clip);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isExporting());
        EXPECT_TRUE(dialog.progressBar()->isVisible());
        EXPECT_FALSE(dialog.exportButton()->isEnabled());
        CloseIfStillUp(dialog);
    });
    QTest::keyClick(&dlg(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(seen);
    ASSERT_FALSE(h.asked().empty());
    EXPECT_EQ(h.asked().back().type, kMessageInformation);
    EXPECT_TRUE(h.asked().back().text.contains(QStringLiteral("incident.mp4"))) << h.askedTexts().join(u'|').toStdString();

    const RecordingTrack track = ReadRecordingTrack(clip);
    EXPECT_NEAR(track.durationMs, 3000, 1000 / kFps + 1);
    ASSERT_GE(track.tables.duration, 3);
    const TelemetryTables& source = dlg().session().tables();
    for (int second = 0; second < 3; ++second) {
        EXPECT_NEAR(track.tables.gps[static_cast<std::size_t>(second)].latitude,
                    source.gps[static_cast<std::size_t>(3 + second)].latitude, 1e-5)
            << second;
    }
    EXPECT_EQ(dlg().settings().exportDir, m_out.path()) << "the folder is offered next time";
}

TEST_F(ClipTest, TheListMenuOffersTheClipForTheOpenLineOnlyAndAFailureKeepsTheDialog)
{
    const int line = LineOf(kDriveStem);
    Open(line);
    // The menu of another line offers no clip of it.
    bool checked = false;
    QTimer::singleShot(50, &dlg(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return;
        }
        const QList<QAction*> actions = menu->actions();
        EXPECT_EQ(actions.size(), 2);
        if (actions.size() == 2) {
            EXPECT_EQ(actions[1]->text(), LabelText(Label::ExportVideo, kLanguageEnglish));
            EXPECT_FALSE(actions[1]->isEnabled());
        }
        checked = true;
        menu->close();
    });
    CIconListBox* lines = list();
    const QRect other = lines->visualItemRect(lines->item(line + 1));
    QContextMenuEvent event(QContextMenuEvent::Mouse, other.center(), lines->viewport()->mapToGlobal(other.center()));
    QApplication::sendEvent(lines->viewport(), &event);
    EXPECT_TRUE(checked);

    // An empty range or a folder that cannot be written: said in the dialog, the choices kept.
    bool seen = false;
    OnNextModal<CClipExportDlg>(&dlg(), [&](CClipExportDlg& dialog) {
        seen = true;
        dialog.startEdit()->setTime(QTime(0, 0, 8));
        dialog.endEdit()->setTime(QTime(0, 0, 8));
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.statusLabel()->text(), LabelText(Label::ClipEmptyRange, kLanguageEnglish));
        dialog.endEdit()->setTime(QTime(0, 0, 10));
        dialog.fileEdit()->setText(QStringLiteral("/proc/no-such-folder/clip.mp4"));
        dialog.overlayBox(1)->setChecked(false);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.statusLabel()->text().startsWith(LabelText(Label::ClipNotSaved, kLanguageEnglish)));
        EXPECT_FALSE(dialog.isExporting());
        EXPECT_FALSE(dialog.overlayBox(1)->isChecked()) << "the choices stay";
        EXPECT_EQ(dialog.endEdit()->time(), QTime(0, 0, 10));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    emit dlg().recordingList()->videoExportRequested(line);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dlg().isRecordingShown()) << "the recording stays open";
}

} // namespace
