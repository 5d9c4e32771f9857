// Exporting a recording's GPS track from the main window on a copy of the demo card, the way a user
// does it: the menu of a list line or Ctrl+E on the selected one, the save dialog answered, and the
// file judged by other programs (the GPX schema, gpsbabel reading it back).
#include "mainwindowtestutil.h"

#include "app/mainlayout.h"
#include "core/messagefunction.h"
#include "core/viewersettings.h"
#include "i18n/labels.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/recordingentry.h"
#include "recordings/recordingtelemetry.h"
#include "trackfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

using namespace talvo;
using namespace talvo::test;

namespace {

// Demo card recordings (scripts/make-demo-card.sh) by stem.
const QString kDriveStem = QStringLiteral("H260112_074501_N");     // 15 s driving, in the card's root
const QString kEventStem = QStringLiteral("260114_083512_E0");     // 12 s driving, DCIM/EVENT
const QString kNoFixStem = QStringLiteral("260115_031245_M0");     // a text track without a fix
const QString kNoTrackStem = QStringLiteral("20260117_090000_N0"); // AVI: no text track at all
// The drive starts at 07:45:01 on the camera's clock: 22:45:01 UTC the day before, in Seoul.
const QString kDriveFirstTime = QStringLiteral("2026/01/11 22:45:01");

// Runs `act` on the popup menu once it is up. The polling ends with `context`, so a menu that
// never comes leaves nothing behind.
void OnNextMenu(QObject* context, const std::function<void(QMenu&)>& act)
{
    QTimer::singleShot(20, context, [context, act] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            act(*menu);
            return;
        }
        OnNextMenu(context, act);
    });
}

QLineEdit* NameField(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types the answer and presses Enter, as a user finishing the dialog does. (A failed check in a
// dialog or menu closes it: the command waiting in it then ends.)
void Answer(QFileDialog& dialog, const QString& path)
{
    QLineEdit* name = NameField(dialog);
    if (!name) {
        ADD_FAILURE() << "the dialog has no file name field";
        dialog.reject();
        return;
    }
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog did not take " << path.toStdString();
        dialog.reject();
    }
}

class ExportTest : public DemoCardTest
{
protected:
    void SetUp() override
    {
        // The card's times are taken as this machine's local time: a zone far from UTC shows they
        // are converted.
        m_zoneBefore = qgetenv("TZ");
        qputenv("TZ", "Asia/Seoul");
        tzset();
        ASSERT_TRUE(m_out.isValid());
        DemoCardTest::SetUp();
    }

    void TearDown() override
    {
        if (m_zoneBefore.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zoneBefore);
        tzset();
    }

    QString RecordingPath(const QString& stem)
    {
        for (const RecordingEntry& entry : dlg().catalogue()) {
            if (entry.stem == stem)
                return RecordingFilePath(m_card, entry);
        }
        return {};
    }

    QPoint LinePoint(int line)
    {
        list()->scrollToItem(list()->item(line));
        return list()->visualItemRect(list()->item(line)).center();
    }

    // As the window system delivers it: through the window, which also raises the context menu
    // event a click sent straight to the list would not.
    void RightClickLine(int line)
    {
        QWidget* viewport = list()->viewport();
        QTest::mouseClick(dlg().windowHandle(), Qt::RightButton, {},
                          viewport->mapTo(&dlg(), LinePoint(line)));
    }

    // A click on the line, then Ctrl+E.
    void CtrlEOnLine(int line)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, LinePoint(line));
        QTest::keyClick(list(), Qt::Key_E, Qt::ControlModifier);
    }

    QStringList Written() const { return QDir(m_out.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QString ExportFolderSetting()
    {
        ViewerSettings settings;
        ReadViewerSettings(h.paths().settingsFile(), settings);
        return settings.exportDir;
    }

    // The seconds of a recording with a position, read from its file.
    struct Fix
    {
        int second;
        double latitude;
        double longitude;
    };
    std::vector<Fix> FixesOf(const QString& stem)
    {
        const TelemetryTables tables = ReadRecordingTelemetry(RecordingPath(stem));
        std::vector<Fix> fixes;
        for (std::size_t second = 0; second < tables.gps.size(); ++second) {
            const GeoPoint& p = tables.gps[second];
            if (p.latitude != 0 || p.longitude != 0)
                fixes.push_back({static_cast<int>(second), p.latitude, p.longitude});
        }
        return fixes;
    }

    QString label(Label l) const { return LabelText(l, kLanguageEnglish); }

    QTemporaryDir m_out;
    QByteArray m_zoneBefore;
};

TEST_F(ExportTest, ALinesMenuExportsItsRecordingAsGpx)
{
    const std::vector<Fix> fixes = FixesOf(kDriveStem);
    ASSERT_GE(fixes.size(), 10u) << "the demo drive has a fix almost every second";
    const QString file = m_out.filePath(kDriveStem + QStringLiteral(".gpx"));
    QObject context;
    bool menuSeen = false;
    bool dialogSeen = false;
    OnNextMenu(&context, [&](QMenu& menu) {
        menuSeen = true;
        // The list and the menu over it, as the screen shows them once the menu is drawn.
        (void)QTest::qWaitForWindowExposed(&menu);
        QTest::qWait(100);
        const QRect listRect(dlg().recordingList()->mapToGlobal(QPoint(0, 0)), dlg().recordingList()->size());
        const QRect area = listRect.united(menu.geometry()).adjusted(-8, -8, 8, 8);
        const QPixmap picture =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        QDir().mkpath(QStringLiteral(TALVO_MAINWINDOW_SCREENSHOTS));
        EXPECT_TRUE(picture.save(QStringLiteral(TALVO_MAINWINDOW_SCREENSHOTS "/export-menu.png")));
        // The track of any line; a clip only of the open recording, and none is open.
        if (menu.actions().size() != 2) {
            ADD_FAILURE() << "the menu has " << menu.actions().size() << " entries";
            menu.close();
            return;
        }
        EXPECT_EQ(menu.actions().front()->text(), label(Label::ExportTrack));
        EXPECT_EQ(menu.actions().back()->text(), label(Label::ExportVideo));
        EXPECT_FALSE(menu.actions().back()->isEnabled());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().front()).center());
    });
    OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
        dialogSeen = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList({label(Label::TrackFilterGpx), label(Label::TrackFilterKml)}));
        EXPECT_EQ(dialog.selectedNameFilter(), label(Label::TrackFilterGpx));
        EXPECT_EQ(NameField(dialog) ? NameField(dialog)->text() : QString(),
                  kDriveStem + QStringLiteral(".gpx"))
            << "the recording's stem";
        Answer(dialog, file);
    });
    RightClickLine(LineOf(kDriveStem));
    ASSERT_TRUE(menuSeen);
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(h.asked().empty()) << h.askedTexts().join(u'|').toStdString();

    ASSERT_EQ(Written(), QStringList(kDriveStem + QStringLiteral(".gpx")));
    const QString invalid = GpxSchemaErrors(file);
    EXPECT_TRUE(invalid.isEmpty()) << invalid.toStdString();
    EXPECT_EQ(XPath(file, QStringLiteral("string(//*[local-name()='trk']/*[local-name()='name'])")),
              kDriveStem);
    const std::vector<ReadPoint> read = ReadBack(QStringLiteral("gpx"), file, "-t");
    ASSERT_EQ(read.size(), fixes.size());
    const QDateTime first = QDateTime::fromString(kDriveFirstTime, QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].latitude, fixes[i].latitude, 1e-6) << i;
        EXPECT_NEAR(read[i].longitude, fixes[i].longitude, 1e-6) << i;
        EXPECT_EQ(read[i].time,
                  first.addSecs(fixes[i].second).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")))
            << i;
    }
    EXPECT_EQ(ExportFolderSetting(), m_out.path()) << "the folder is remembered for the next export";
}

TEST_F(ExportTest, CtrlEExportsKmlByTheChosenFilterAndTheNextExportStartsInTheSameFolder)
{
    const std::vector<Fix> fixes = FixesOf(kEventStem);
    ASSERT_GE(fixes.size(), 2u);
    // Newest first: list lines and catalogue places no longer coincide.
    h.ClickButton(layout::IDC_SORT_ASCENDING);
    ASSERT_NE(dlg().playOrder().value(0), 0);
    QObject context;
    bool dialogSeen = false;
    OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
        dialogSeen = true;
        auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!filters) {
            ADD_FAILURE() << "the dialog has no filter list";
            dialog.reject();
            return;
        }
        QTest::keyClick(filters, Qt::Key_Down);
        EXPECT_EQ(dialog.selectedNameFilter(), label(Label::TrackFilterKml));
        EXPECT_EQ(NameField(dialog) ? NameField(dialog)->text() : QString(),
                  kEventStem + QStringLiteral(".kml"))
            << "the name follows the filter";
        // A name typed without an extension takes the filter's.
        Answer(dialog, m_out.filePath(QStringLiteral("morning drive")));
    });
    CtrlEOnLine(LineOf(kEventStem));
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(h.asked().empty()) << h.askedTexts().join(u'|').toStdString();
    ASSERT_EQ(Written(), QStringList(QStringLiteral("morning drive.kml")));

    const QString file = m_out.filePath(QStringLiteral("morning drive.kml"));
    const std::vector<ReadPoint> line = ReadBack(QStringLiteral("kml"), file, "-t");
    ASSERT_EQ(line.size(), fixes.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_NEAR(line[i].latitude, fixes[i].latitude, 1e-6) << i;
        EXPECT_NEAR(line[i].longitude, fixes[i].longitude, 1e-6) << i;
    }
    const std::vector<ReadPoint> ends = ReadBack(QStringLiteral("kml"), file, "-w");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].name, label(Label::TrackStart));
    EXPECT_EQ(ends[1].name, label(Label::TrackEnd));
    EXPECT_NEAR(ends[1].latitude, fixes.back().latitude, 1e-6);

    // The next export offers the folder of this one.
    dialogSeen = false;
    OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
        dialogSeen = true;
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(m_out.path()).canonicalPath());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    CtrlEOnLine(LineOf(kDriveStem));
    EXPECT_TRUE(dialogSeen);
}

TEST_F(ExportTest, ARecordingWithoutAFixIsReportedAndNoFileIsAskedFor)
{
    struct Case
    {
        const char* what;
        QString stem;
        bool removed; // the file went after the card was read (the card was pulled out)
        Label message;
    };
    const Case cases[] = {
        {"a text track without a fix", kNoFixStem, false, Label::NoTrackPosition},
        {"no text track at all", kNoTrackStem, false, Label::NoTrackPosition},
        {"the recording is gone", kDriveStem, true, Label::RecordingNotAvailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(RecordingPath(c.stem)));
        }
        const std::size_t before = h.asked().size();
        QObject context;
        bool dialogSeen = false;
        OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
            dialogSeen = true;
            dialog.reject();
        });
        CtrlEOnLine(LineOf(c.stem));
        QTest::qWait(100);
        EXPECT_FALSE(dialogSeen);
        ASSERT_EQ(h.asked().size(), before + 1);
        EXPECT_EQ(h.asked().back().type, kMessageWarning);
        EXPECT_EQ(h.asked().back().text, label(c.message));
    }
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_TRUE(ExportFolderSetting().isEmpty());
}

TEST_F(ExportTest, CancellingTheDialogWritesNothingAndThePlayingRecordingGoesOn)
{
    Open(LineOf(kDriveStem));
    ASSERT_TRUE(h.WaitPlayingAt(1));
    QObject context;
    bool dialogSeen = false;
    OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
        dialogSeen = true;
        EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused) << "nothing plays behind the dialog";
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Another line than the open one: its own recording is read.
    CtrlEOnLine(LineOf(kEventStem));
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    EXPECT_TRUE(h.asked().empty()) << h.askedTexts().join(u'|').toStdString();
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_TRUE(ExportFolderSetting().isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedWithItsReason)
{
    QFile notAFolder(m_out.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString file = m_out.filePath(QStringLiteral("plain-file/track.gpx"));
    QObject context;
    bool dialogSeen = false;
    OnNextModal<QFileDialog>(&context, [&](QFileDialog& dialog) {
        dialogSeen = true;
        Answer(dialog, file);
    });
    CtrlEOnLine(LineOf(kDriveStem));
    ASSERT_TRUE(dialogSeen);
    ASSERT_EQ(h.asked().size(), 1u);
    const QString text = h.asked().front().text;
    EXPECT_EQ(h.asked().front().type, kMessageWarning);
    EXPECT_TRUE(text.startsWith(label(Label::TrackNotSaved) + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u')') && !text.contains(QStringLiteral("()"))) << "with the reason";
    EXPECT_EQ(Written(), QStringList(QStringLiteral("plain-file")));
    EXPECT_TRUE(ExportFolderSetting().isEmpty());
}

} // namespace
