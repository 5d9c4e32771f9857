// The settings dialog and the time-zone chooser driven with simulated clicks: what each control
// stores in the record, what the page shows, which questions come up and when the dialog stays
// open. Questions and the folder browser are answered by stand-ins; the chooser runs for real.
#include "captionfit.h"
#include "core/inifile.h"
#include "core/viewersettings.h"
#include "i18n/labels.h"
#include "settings/cconfigexdlg.h"
#include "settings/ctimezoneexdlg.h"
#include "settings/settingsfile.h"
#include "settingstestutil.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::testutil;

namespace {

// Tests drive a real dialog through a shared fixture that gives each test a fresh temporary
// folder, a fixed clock and callbacks that record what the dialog asks for. A test normally puts a
// settings file in the folder if it needs one, calls open(), clicks or types, and then compares
// three places: the record, the controls on the page and the files on disk. Scripted answers and
// the folder pick must be set before the click that uses them.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is part of the value, so tests can append a bare file name, and it is
        // also the form in which the dialog is expected to report its folder. The ini path is only
        // named here; no file is created, which lets a test check that the dialog left it
        // unwritten.
        m_folder = m_dir.path() + u'/';
        m_iniFile = m_dir.path() + QStringLiteral("/viewer.ini");
    }

    // Builds the setup that every dialog here starts from; a test that needs another folder or
    // clock changes the returned copy before constructing its dialog. The callbacks capture the
    // fixture, so a dialog must not outlive the test that made it.
    ConfigDialogSetup setup(int language = kLanguageEnglish)
    {
        ConfigDialogSetup s;
        s.look = DefaultOwnerLook(language);
        s.settingsFolder = m_folder;
        s.viewerSettingsFile = m_iniFile;
        s.folderChosen = [this](const QString& folder) {
            m_chosenFolders.push_back(folder);
        };
        s.showMessage = m_box.function();
        // Records where the browser would have started and returns m_pick as it stands at the time
        // of the call. A test can therefore change the pick while a dialog is already open.
        s.chooseFolder = [this](QWidget*, const QString& start) {
            m_browserStarts.push_back(start);
            return m_pick;
        };
        // A fixed time keeps the texts of the date and time fields predictable: they show 2024 /
        // 03 / 05 and 07 : 08 : 09 once the system time is switched on.
        s.now = [] {
            return kMorning;
        };
        return s;
    }

    // A dialog opened on the folder, shown so that clicks land.
    std::unique_ptr<CConfigExDlg> open(int language = kLanguageEnglish)
    {
        auto dialog = std::make_unique<CConfigExDlg>(nullptr, setup(language));
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void. The page is loaded before it is shown, so a settings file must
        // be in the folder before open() is called.
        EXPECT_TRUE(dialog->OnInitDialog());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // The folder is deleted with the fixture, and gtest builds a new fixture for each test, so
    // files written by one test are not seen by the next. Loops inside a single test do share it.
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_iniFile;
    ScriptedMessages m_box;
    std::vector<QString> m_chosenFolders;
    std::vector<QString> m_browserStarts;
    // An empty pick stands for a cancelled browser, which is the state each test starts in.
    QString m_pick;
};

// Clicks the middle of the widget in its own coordinates. The null check stops the helper before
// it dereferences a control that a lookup failed to find.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A press on the slider's channel where position `position` lies.
void pressSliderAt(CMySliderCtrl* slider, int position)
{
    // The span is the divisor below, so the slider must have a range of more than one position.
    const int span = slider->rangeMax() - slider->rangeMin();
    // The first pixel at or past the position, so that truncation left of the thumb lands on it.
    const int pixel = (slider->trackLength() * (position - slider->rangeMin()) + span - 1) / span;
    // Rounding up matters. With a 101 pixel track and a span of 4, position 2 gives (202 + 3) / 4
    // = 51, and 51 * 4 / 101 truncates back to 2; pixel 50 would truncate to 1. Half the thumb's
    // width is added because the track is measured along the thumb's centre.
    const int x = slider->thumbWidth() / 2 + pixel;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
}

// Some pixel of the widget is drawn in `colour`; thin glyphs rarely reach the exact colour, so a
// little antialiasing is allowed.
bool hasColour(QWidget* widget, const QColor& colour)
{
    // Converting to one known format first makes the pixel reads independent of what the
    // platform's grab returns. The scan stops at the first match.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            // Each channel may be off by up to 16 either way. For the plain 153 grey that accepts
            // 137 to 169, while the highlight needs a red of at least 238, so no single pixel can
            // count as both colours.
            if (std::abs(pixel.red() - colour.red()) <= 16 &&
                std::abs(pixel.green() - colour.green()) <= 16 &&
                std::abs(pixel.blue() - colour.blue()) <= 16)
                return true;
        }
    }
    return false;
}

// The two caption colours that tell the chosen option from the others. The tests look for both,
// since a highlighted button must also show no plain text.
const QColor kHighlight(254, 198, 3);
const QColor kPlain(153, 153, 153);

// ---- option buttons -------------------------------------------------------------------------

struct OptionCase
{
    int item;
    QString value;          // what the record holds when the page is refreshed
    std::vector<int> group; // the group's buttons
    // Zero matches no control id, so such a row demands that every button of the group is enabled
    // and plain.
    int chosen;             // the one that must be disabled and highlighted
};

TEST_F(SettingsDialogTest, RefreshMarksTheChosenButtonOfEveryGroup)
{
    // The order of ids does not follow the order of values: resolution 3 sits on 1147 and 1 on
    // 1149, while voice recording 0 sits on 1095. The rows pin this mapping group by group, and
    // the unknown value 7 must leave no button marked.
    const OptionCase cases[] = {
        {kItemResolution, QStringLiteral("2"), {1147, 1148, 1149}, 1148},
        {kItemResolution, QStringLiteral("3"), {1147, 1148, 1149}, 1147},
        {kItemResolution, QStringLiteral("1"), {1147, 1148, 1149}, 1149},
        {kItemQuality, QStringLiteral("2"), {1150, 1151, 1152}, 1151},
        {kItemDisplayType, QStringLiteral("1"), {1153, 1154}, 1154},
        {kItemVoiceRecording, QStringLiteral("0"), {1095, 1096}, 1095},
        {kItemResolution, QStringLiteral("7"), {1147, 1148, 1149}, 0}, // no button holds it
    };
    auto dialog = open();
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("item %1 = %2").arg(c.item).arg(c.value).toStdString());
        // The record is changed behind the page's back, so Refresh has to derive the marks from
        // the record alone. All rows reuse one dialog, which also proves that a mark left by an
        // earlier row is taken away again.
        dialog->record().item(c.item)->text = c.value;
        dialog->Refresh();
        for (const int id : c.group) {
            CxSkinButton* button = dialog->button(id);
            EXPECT_EQ(button->isEnabled(), id != c.chosen) << id;
            EXPECT_EQ(hasColour(button, kHighlight), id == c.chosen) << id;
            EXPECT_EQ(hasColour(button, kPlain), id != c.chosen) << id;
        }
    }
}

struct PressCase
{
    int id;
    int item;
    const char* stored;
    std::vector<int> group;
};

TEST_F(SettingsDialogTest, PressingAnOptionButtonStoresItsValueAndMovesTheMark)
{
    // The marked button is disabled and takes no click, so the order of rows counts on this shared
    // dialog. Button 1147 is pressed after 1149 has taken the mark, so its press has to store 3
    // over a 1 instead of finding the value already there.
    const PressCase cases[] = {
        {1148, kItemResolution, "2", {1147, 1148, 1149}}, {1149, kItemResolution, "1", {1147, 1148, 1149}},
        {1147, kItemResolution, "3", {1147, 1148, 1149}}, {1152, kItemQuality, "1", {1150, 1151, 1152}},
        {1151, kItemQuality, "2", {1150, 1151, 1152}},    {1154, kItemDisplayType, "1", {1153, 1154}},
        {1095, kItemVoiceRecording, "0", {1095, 1096}},   {1096, kItemVoiceRecording, "1", {1095, 1096}},
    };
    auto dialog = open();
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.id);
        click(dialog->button(c.id));
        EXPECT_EQ(dialog->record().item(c.item)->text, QLatin1String(c.stored));
        for (const int id : c.group)
            EXPECT_EQ(dialog->button(id)->isEnabled(), id != c.id) << id;
    }
}

// ---- sliders -------------------------------------------------------------------------------

struct SliderCase
{
    int id;
    int item;
    int position;
    // The stored and shown texts are kept apart because the frame rate uses three different
    // numbers for one setting.
    const char* stored;
    const char* shown;
};

TEST_F(SettingsDialogTest, SliderPositionsStoreTheConvertedValueAndShowIt)
{
    // For the frame rate the record holds the position plus one and the field shows 10 plus five
    // per position: position 2 is stored as 3 and shown as 20. The sensitivities and the volume
    // use the same number in all three places.
    const SliderCase cases[] = {
        {1146, kItemFrameRate, 0, "1", "10"},          {1146, kItemFrameRate, 2, "3", "20"},
        {1146, kItemFrameRate, 4, "5", "30"},          {1138, kItemDrivingSensitivityX, 0, "0", "0"},
        {1139, kItemDrivingSensitivityY, 7, "7", "7"}, {1140, kItemDrivingSensitivityZ, 10, "10", "10"},
        {1111, kItemSpeakerVolume, 1, "1", "1"},       {1111, kItemSpeakerVolume, 5, "5", "5"},
    };
    auto dialog = open();
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("slider %1 at %2").arg(c.id).arg(c.position).toStdString());
        CMySliderCtrl* slider = dialog->slider(c.id);
        ASSERT_NE(slider, nullptr);
        pressSliderAt(slider, c.position);
        // Checked before the stored value, so that a press landing on the wrong position is
        // reported as such and not mistaken for a wrong conversion.
        ASSERT_EQ(slider->position(), c.position);
        EXPECT_EQ(dialog->record().item(c.item)->text, QLatin1String(c.stored));
        EXPECT_EQ(dialog->valueField(c.item)->editText(), QLatin1String(c.shown));
    }
}

TEST_F(SettingsDialogTest, ValuesFromTheFileLandOnTheSliders)
{
    // The file has to exist before open(), because the dialog reads it while initialising. Frame
    // rate 5 should come back as position 4 and the text 30, the reverse of the conversion made
    // when the slider is pressed.
    DeviceSettings record;
    record.reset(true, kMorning);
    record.setPagePresentFlags();
    record.frameRate.text = QStringLiteral("5");
    record.speakerVolume.text = QStringLiteral("abc");
    record.drivingSensitivityY.text = QStringLiteral("8");
    ASSERT_TRUE(WriteBytes(m_folder + QStringLiteral("setup.cfg"), EnglishSettingsBytes(record)));

    auto dialog = open();
    EXPECT_EQ(dialog->slider(1146)->position(), 4);
    EXPECT_EQ(dialog->valueField(kItemFrameRate)->editText(), QStringLiteral("30"));
    EXPECT_EQ(dialog->slider(1139)->position(), 8);
    EXPECT_EQ(dialog->valueField(kItemDrivingSensitivityY)->editText(), QStringLiteral("8"));
    // What the English layout reads back for the volume is the writer's business; the slider
    // always stands inside its range.
    EXPECT_GE(dialog->slider(1111)->position(), 0);
    EXPECT_LE(dialog->slider(1111)->position(), 5);
    EXPECT_EQ(dialog->pathField()->editText(), m_folder + QStringLiteral("setup.cfg"));
}

// ---- DEFAULT -------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, DefaultAnsweredNoChangesNothing)
{
    auto dialog = open();
    pressSliderAt(dialog->slider(1138), 7);
    click(dialog->button(1149));
    dialog->record().hardwareVersion = QStringLiteral("A1");
    // A copy, taken after the edits. Sensitivity 7 and resolution 1 both differ from the defaults
    // of 3, so a reset that slipped through would show up in the comparison.
    const DeviceSettings before = dialog->record();

    // The cancel id is the scripted reply that counts as No to the yes/no question.
    m_box.answers = {kIdCancel};
    click(dialog->button(CConfigExDlg::IDC_DEFAULT));
    EXPECT_EQ(m_box.messages, (std::vector<Message>{message(kMessageYesNo, Label::DefaultSettingsQuestion)}));
    EXPECT_EQ(dialog->record(), before);
    // The page is checked as well as the record, since a reset could leave the record alone and
    // still redraw the controls.
    EXPECT_EQ(dialog->valueField(kItemDrivingSensitivityX)->editText(), QStringLiteral("7"));
    EXPECT_FALSE(dialog->button(1149)->isEnabled());
}

TEST_F(SettingsDialogTest, DefaultAnsweredYesResetsThePageAndKeepsTheVersions)
{
    auto dialog = open();
    pressSliderAt(dialog->slider(1138), 7);
    click(dialog->button(1149));
    dialog->record().hardwareVersion = QStringLiteral("A1");
    dialog->record().softwareVersion = QStringLiteral("2.05");
    // The versions were written straight into the record, so the page has to be refreshed to take
    // them up before DEFAULT is pressed.
    dialog->Refresh();

    m_box.answers = {kIdOk};
    click(dialog->button(CConfigExDlg::IDC_DEFAULT));
    EXPECT_EQ(m_box.messages, (std::vector<Message>{message(kMessageYesNo, Label::DefaultSettingsQuestion)}));
    // Both edits must be undone in the record and on the page: the slider goes from 7 back to 3,
    // and the resolution mark moves from 1149 back to 1147. The versions are the exception and
    // survive the reset.
    EXPECT_EQ(dialog->record().drivingSensitivityX.text, QStringLiteral("3"));
    EXPECT_EQ(dialog->slider(1138)->position(), 3);
    EXPECT_EQ(dialog->valueField(kItemDrivingSensitivityX)->editText(), QStringLiteral("3"));
    EXPECT_EQ(dialog->record().resolution.text, QStringLiteral("3"));
    EXPECT_FALSE(dialog->button(1147)->isEnabled());
    EXPECT_TRUE(dialog->button(1149)->isEnabled());
    EXPECT_EQ(dialog->record().hardwareVersion, QStringLiteral("A1"));
    EXPECT_EQ(dialog->record().softwareVersion, QStringLiteral("2.05"));
    EXPECT_EQ(dialog->versionStatic()->text(), QStringLiteral("● HW : A1                 ● SW : 2.05"));
    // Nothing is written until OK.
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("setup.cfg")));
}

TEST_F(SettingsDialogTest, VersionStaticMarksAMissingVersion)
{
    auto dialog = open();
    // Only the hardware version is filled in; the software version stays as the dialog opened with
    // it and must be drawn as dashes.
    dialog->record().hardwareVersion = QStringLiteral("A1");
    dialog->Refresh();
    EXPECT_EQ(dialog->versionStatic()->text(), QStringLiteral("● HW : A1                 ● SW : -----"));
}

// ---- System Time and the time zone ---------------------------------------------------------

TEST_F(SettingsDialogTest, SystemTimeToggleExcludesTheTimeZone)
{
    auto dialog = open();
    // A reference to the dialog's own record, so the checks below see each change without fetching
    // it again.
    DeviceSettings& record = dialog->record();
    ASSERT_EQ(record.systemTime.text, QStringLiteral("0"));
    // Controls 1113 and 1112 are the two faces of one toggle, and just one of them is visible at a
    // time. 1113 is up while the system time is off, so it is the one to press to switch it on.
    EXPECT_TRUE(dialog->control(1113)->isVisible());
    EXPECT_FALSE(dialog->control(1112)->isVisible());
    EXPECT_FALSE(dialog->control(1114)->isVisible());

    click(dialog->button(1113));
    EXPECT_EQ(record.systemTime.text, QStringLiteral("1"));
    EXPECT_EQ(record.timeZoneInUse.text, QStringLiteral("0"));
    EXPECT_TRUE(dialog->control(1112)->isVisible());
    EXPECT_FALSE(dialog->control(1113)->isVisible());
    EXPECT_TRUE(dialog->dateField()->isEnabled());
    EXPECT_EQ(dialog->dateField()->editText(), QStringLiteral("2024 / 03 / 05"));
    EXPECT_EQ(dialog->timeField()->editText(), QStringLiteral("07 : 08 : 09"));

    // Switching the system time off is what brings up 1114, the button that opens the chooser; it
    // was hidden when the page first opened.
    click(dialog->button(1112));
    EXPECT_EQ(record.systemTime.text, QStringLiteral("0"));
    EXPECT_TRUE(dialog->control(1113)->isVisible());
    EXPECT_TRUE(dialog->control(1114)->isVisible());
    EXPECT_TRUE(dialog->control(1114)->isEnabled());
}

TEST_F(SettingsDialogTest, ChooserTexts)
{
    struct Case
    {
        int language;
        int offset;
        int id;
        const char* text;
        bool highlighted;
    };
    // A button's offset is its id minus 1124, so 1116 is -8, 1124 is 0 and 1133 is +9. A text
    // ending in a blank is only a prefix: the row then leaves the zone's name open. English names
    // have blanks around the slash, while the Korean row for 1123 has none.
    const Case cases[] = {
        {kLanguageEnglish, -8, 1116, "● [GMT -08:00] US / Pacific", true},
        {kLanguageEnglish, -8, 1124, "● [GMT +00:00] Europe / London", false},
        {kLanguageEnglish, -8, 1112, "● [GMT -12:00] ", false},
        {kLanguageKorean, -1, 1123, "● [GMT -01:00] Atlantic/Azores", true},
        {kLanguageKorean, -1, 1133, "● [GMT +09:00] ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTimeZoneExDlg chooser;
        chooser.setLanguageIndex(c.language);
        chooser.setButtonFont(DefaultOwnerLook(c.language).firstFont);
        // The language, font and offset are set before OnInitDialog, the order kept throughout
        // these tests, so the buttons are built with the right texts and the highlight on the
        // current offset.
        chooser.setOffset(c.offset);
        chooser.OnInitDialog();
        CxSkinButton* button = chooser.button(c.id);
        ASSERT_NE(button, nullptr);
        const QString expected = QString::fromUtf8(c.text);
        if (expected.endsWith(u' '))
            EXPECT_TRUE(button->text().startsWith(expected)) << button->text().toStdString();
        else
            EXPECT_EQ(button->text(), expected);
        // One column of buttons 20 pixels high, starting 10 pixels from the top: 1116 is the
        // fifth, at 10 + 20 * 4 = 90.
        EXPECT_EQ(button->geometry(), QRect(10, 10 + 20 * (c.id - 1112), 260, 20));
        EXPECT_EQ(hasColour(button, kHighlight), c.highlighted);
    }
    CTimeZoneExDlg chooser;
    chooser.OnInitDialog();
    // The ids run from 1112 to 1137, and these are the neighbours just outside. The dialog uses
    // some of the same numbers for its own controls, so an id means something only together with
    // its window.
    EXPECT_EQ(chooser.button(1111), nullptr);
    EXPECT_EQ(chooser.button(1138), nullptr);
    // The 26 buttons of 20 pixels plus a margin of 10 at each end make 540, and 260 plus the same
    // margins makes 280.
    EXPECT_EQ(chooser.size(), QSize(280, 540));
}

TEST_F(SettingsDialogTest, ChooserSitsBesideItsParent)
{
    // The chooser's right edge lies 86 pixels inside the parent's right edge and it is centred
    // vertically. Here that gives x = 614 and y = 200 - 114 = 86; a chooser taller than its parent
    // starts above the parent's top.
    EXPECT_EQ(CTimeZoneExDlg::PlaceBeside(QRect(100, 200, 880, 312), QSize(280, 540)),
              QPoint(100 + 880 - 280 - 86, 200 + (312 - 540) / 2));
}

// Runs `action` on the chooser as soon as it is up.
void whenChooserOpens(std::function<void(CTimeZoneExDlg*)> action)
{
    // Call this before the click that opens the chooser, because that click returns only once the
    // chooser is closed. The timer keeps firing inside the chooser's event loop, looks every 20
    // milliseconds for an active modal chooser, runs the action once and stops. The action has to
    // close the chooser, or the test hangs in the click.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (auto* chooser = qobject_cast<CTimeZoneExDlg*>(QApplication::activeModalWidget())) {
            action(chooser);
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(20, *poll);
}

TEST_F(SettingsDialogTest, PickingSeoulInTheChooserSwitchesToTheTimeZone)
{
    auto dialog = open();
    click(dialog->button(1113)); // System Time on ...
    click(dialog->button(1112)); // ... and off again offers the chooser
    ASSERT_TRUE(dialog->control(1114)->isVisible());

    int openedAt = 0;
    whenChooserOpens([&openedAt](CTimeZoneExDlg* chooser) {
        // The offset is copied out while the chooser still exists; after the click on 1114 returns
        // there is nothing left to ask.
        openedAt = chooser->offset();
        click(chooser->button(1133));
    });
    click(dialog->button(1114));

    const DeviceSettings& record = dialog->record();
    // With no zone chosen before, the chooser opens on -8. Button 1133 then stands for +9, which
    // the record keeps as the signed two-digit text +09.
    EXPECT_EQ(openedAt, -8);
    EXPECT_EQ(record.gmtOffset, QStringLiteral("+09"));
    EXPECT_TRUE(record.timeZoneInUse.present);
    EXPECT_EQ(record.timeZoneInUse.text, QStringLiteral("1"));
    EXPECT_EQ(record.systemTime.text, QStringLiteral("0"));
    EXPECT_EQ(dialog->currentOffset(), 9);
    EXPECT_EQ(dialog->timeZoneField()->text(), QStringLiteral("[GMT +09:00] Asia / Seoul"));
    // The time zone has two faces as well: 1174 is visible while a zone is in use and 1173 while
    // it is not. With a zone in use the date and time cannot be edited.
    EXPECT_TRUE(dialog->control(1174)->isVisible());
    EXPECT_FALSE(dialog->control(1173)->isVisible());
    EXPECT_TRUE(dialog->control(1113)->isVisible());
    EXPECT_FALSE(dialog->dateField()->isEnabled());

    // The on face turns the zone off again and gives the date and time back.
    click(dialog->button(1174));
    EXPECT_EQ(record.timeZoneInUse.text, QStringLiteral("0"));
    EXPECT_TRUE(dialog->control(1173)->isVisible());
    EXPECT_TRUE(dialog->dateField()->isEnabled());
}

TEST_F(SettingsDialogTest, ChooserClosedWithoutANewZoneChangesNothing)
{
    auto dialog = open();
    click(dialog->button(1113));
    click(dialog->button(1112));
    // A copy taken after the toggling, since switching the system time on and off has itself
    // changed the record's history before the chooser is offered.
    const DeviceSettings before = dialog->record();

    whenChooserOpens([](CTimeZoneExDlg* chooser) {
        // Works out to 1116, the button for the offset already in use. Picking it closes the
        // chooser but must not switch the time zone on.
        click(chooser->button(1112 + 12 - 8)); // the current offset, -8
    });
    click(dialog->button(1114));
    EXPECT_EQ(dialog->record(), before);

    whenChooserOpens([](CTimeZoneExDlg* chooser) {
        QTest::keyClick(chooser, Qt::Key_Return); // swallowed
        EXPECT_TRUE(chooser->isVisible());
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    click(dialog->button(1114));
    EXPECT_EQ(dialog->record(), before);
    EXPECT_FALSE(dialog->timeZoneField()->isVisible());
}

TEST_F(SettingsDialogTest, TimeZoneFieldForOffsetsOutsideTheTable)
{
    // The table ends at -12 and +13, so 14 and -13 are the first offsets beyond it on either side.
    // They still get a formatted offset, but no zone name after it.
    EXPECT_EQ(CConfigExDlg::TimeZoneFieldText(9, kLanguageEnglish),
              QStringLiteral("[GMT +09:00] Asia / Seoul"));
    EXPECT_EQ(CConfigExDlg::TimeZoneFieldText(14, kLanguageEnglish), QStringLiteral("[GMT +14:00]"));
    EXPECT_EQ(CConfigExDlg::TimeZoneFieldText(-13, kLanguageKorean), QStringLiteral("[GMT -13:00]"));
}

// ---- folder, load and save -----------------------------------------------------------------

TEST_F(SettingsDialogTest, OpeningWithoutFolderAsksAndCancelCloses)
{
    ConfigDialogSetup s = setup();
    s.settingsFolder.clear();
    CConfigExDlg dialog(nullptr, s);
    // The pick is empty, so the browser counts as cancelled and initialising fails. The user is
    // asked once, no folder is reported and the ini file is not even created.
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_EQ(m_box.messages, (std::vector<Message>{message(kMessageWarning, Label::SelectSettingsFolder)}));
    EXPECT_EQ(m_browserStarts.size(), 1u);
    EXPECT_TRUE(m_chosenFolders.empty());
    EXPECT_FALSE(QFile::exists(m_iniFile));
}

TEST_F(SettingsDialogTest, OpeningWithoutFolderTakesThePickAndWritesConfig)
{
    ConfigDialogSetup s = setup();
    s.settingsFolder.clear();
    // The pick has no trailing slash, while the dialog, the callback and the ini file must all
    // carry the folder with one.
    m_pick = m_dir.path();
    CConfigExDlg dialog(nullptr, s);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.settingsFolder(), m_folder);
    EXPECT_EQ(m_chosenFolders, std::vector<QString>{m_folder});
    EXPECT_EQ(CIniFile(m_iniFile).readString(u"SYSTEM", u"CONFIG"), m_folder);
    EXPECT_EQ(dialog.pathField()->editText(), m_folder + QStringLiteral("setup.cfg"));
}

TEST_F(SettingsDialogTest, FolderButtonLoadsFromTheNewFolder)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    DeviceSettings record;
    record.reset(true, kMorning);
    record.setPagePresentFlags();
    record.quality.text = QStringLiteral("1");
    ASSERT_TRUE(WriteBytes(other.path() + QStringLiteral("/setup.cfg"), EnglishSettingsBytes(record)));

    auto dialog = open();
    // Without a settings file the page starts with quality button 1150 marked, so the 1152
    // expected further down can only come from the other folder's file.
    EXPECT_TRUE(dialog->button(1151)->isEnabled() && !dialog->button(1150)->isEnabled());
    m_pick.clear();
    click(dialog->button(CConfigExDlg::IDC_FOLDER));
    EXPECT_EQ(dialog->settingsFolder(), m_folder); // cancelled: nothing changes
    EXPECT_TRUE(m_chosenFolders.empty());

    m_pick = other.path();
    click(dialog->button(CConfigExDlg::IDC_FOLDER));
    // The browser starts from the folder in use, not from the one last picked.
    EXPECT_EQ(m_browserStarts.back(), m_folder);
    EXPECT_EQ(dialog->settingsFolder(), other.path() + u'/');
    // Exactly one entry, which also shows that the cancelled browse was not reported.
    EXPECT_EQ(m_chosenFolders, std::vector<QString>{other.path() + u'/'});
    EXPECT_EQ(CIniFile(m_iniFile).readString(u"SYSTEM", u"CONFIG"), other.path() + u'/');
    EXPECT_EQ(dialog->record().quality.text, QStringLiteral("1"));
    EXPECT_FALSE(dialog->button(1152)->isEnabled());
    EXPECT_EQ(dialog->pathField()->editText(), other.path() + QStringLiteral("/setup.cfg"));
}

TEST_F(SettingsDialogTest, SaveWritesTheFileAndCloses)
{
    auto dialog = open();
    click(dialog->button(1148));
    m_box.answers = {kIdOk}; // create the file
    click(dialog->button(CConfigExDlg::IDC_SAVE));
    EXPECT_EQ(m_box.messages.back(), message(kMessageInformation, Label::SettingsSaved));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    DeviceSettings read;
    // Read into a fresh record, whose default resolution is 3, so the 2 checked below must have
    // come from the file.
    read.reset(true, kMorning);
    ReadSettingsFile(m_folder + QStringLiteral("setup.cfg"), read);
    EXPECT_EQ(read.resolution.text, QStringLiteral("2"));
}

// What the user typed in a field is what is saved, or is pointed out when it is no valid entry.
TEST_F(SettingsDialogTest, TypedValuesDatesAndTimesAreSavedOrPointedOut)
{
    struct Case
    {
        const char* what;
        // Zero selects the date and time branch, where the typed texts go to two fields and the
        // result is looked up in time.cfg instead of setup.cfg.
        int item;           // a value field's item, or 0 for the date and time
        QString typed;      // the value, or the date
        QString typedTime;  // with item 0
        QString stored;     // the item's value in the record, or time.cfg's bytes
        Label warning;      // Label::Count: saved
    };
    // Entries are normalised before saving: 09 becomes 9, a frame rate typed as the shown 20 is
    // stored as 3, and 2359 is completed to 23:59:00. The clock file has two-digit years, so 2100
    // is refused although it is a real date.
    const Case cases[] = {
        {"a sensitivity", kItemDrivingSensitivityX, QStringLiteral("7"), {}, QStringLiteral("7"), Label::Count},
        {"a leading zero", kItemDrivingSensitivityY, QStringLiteral("09"), {}, QStringLiteral("9"), Label::Count},
        {"a frame rate as shown", kItemFrameRate, QStringLiteral("20"), {}, QStringLiteral("3"), Label::Count},
        {"past the slider", kItemDrivingSensitivityZ, QStringLiteral("11"), {}, {}, Label::InvalidSettingValue},
        {"a frame rate between steps", kItemFrameRate, QStringLiteral("12"), {}, {}, Label::InvalidSettingValue},
        {"an empty volume", kItemSpeakerVolume, QString(), {}, {}, Label::InvalidSettingValue},
        {"a date and time", 0, QStringLiteral("2027 / 03 / 04"), QStringLiteral("05 : 06 : 07"),
         QStringLiteral("27/03/04\r\n05:06:07"), Label::Count},
        {"bare digits", 0, QStringLiteral("20271231"), QStringLiteral("2359"), QStringLiteral("27/12/31\r\n23:59:00"),
         Label::Count},
        {"a day that does not exist", 0, QStringLiteral("2027 / 02 / 30"), QStringLiteral("05 : 06 : 07"), {},
         Label::InvalidSettingDate},
        {"a year the clock file cannot hold", 0, QStringLiteral("2100 / 01 / 01"), QStringLiteral("05 : 06 : 07"),
         {}, Label::InvalidSettingDate},
        {"an hour that does not exist", 0, QStringLiteral("2027 / 03 / 04"), QStringLiteral("24 : 00 : 00"), {},
         Label::InvalidSettingTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder. A setup.cfg saved by an earlier row would be loaded by the
        // next dialog and would defeat the check that a refused entry writes nothing.
        QFile::remove(m_folder + QStringLiteral("setup.cfg"));
        QFile::remove(m_folder + QStringLiteral("time.cfg"));
        // The box also lives across the cases, and the warning is looked for at the front of its
        // list.
        m_box.messages.clear();
        auto dialog = open();
        if (c.item) {
            // Setting the text directly raises no key events, so the entry reaches the field whole
            // and it is the check on saving that is tested, not the key filter.
            dialog->valueField(c.item)->innerEdit()->setPlainText(c.typed);
        } else {
            click(dialog->button(CConfigExDlg::IDC_SYSTEM_TIME_OFF_FACE)); // sets the clock
            dialog->dateField()->innerEdit()->setPlainText(c.typed);
            dialog->timeField()->innerEdit()->setPlainText(c.typedTime);
        }
        m_box.answers = {kIdOk}; // create the file
        click(dialog->button(CConfigExDlg::IDC_SAVE));
        if (c.warning != Label::Count) {
            ASSERT_FALSE(m_box.messages.empty());
            EXPECT_EQ(m_box.messages.front().type, kMessageWarning);
            // Only the first 12 characters are compared, because the label is a template whose
            // placeholders are filled in the real message. For a wrong value these are "The value
            // of", which stops just short of the item's name.
            EXPECT_TRUE(m_box.messages.front().text.startsWith(LabelText(c.warning, kLanguageEnglish).left(12)))
                << m_box.messages.front().text.toStdString();
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for the user to mend the entry";
            EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("setup.cfg")));
            continue;
        }
        EXPECT_EQ(m_box.messages.back(), message(kMessageInformation, Label::SettingsSaved));
        if (c.item) {
            DeviceSettings read;
            read.reset(true, kMorning);
            ReadSettingsFile(m_folder + QStringLiteral("setup.cfg"), read);
            EXPECT_EQ(read.item(c.item)->text, c.stored);
        } else {
            EXPECT_EQ(ReadBytes(m_folder + QStringLiteral("time.cfg")), c.stored.toLatin1());
        }
    }
    // The value the message names, in words a user can act on.
    EXPECT_EQ(LabelText(Label::InvalidSettingValue, kLanguageEnglish)
                  .arg(SettingsItemName(kItemFrameRate, kLanguageEnglish).trimmed(), SliderFieldChoices(kItemFrameRate)),
              QStringLiteral("The value of ") + SettingsItemName(kItemFrameRate, kLanguageEnglish).trimmed() +
                  QStringLiteral(" is not valid.\nEnter one of: 10, 15, 20, 25, 30"));
}

TEST_F(SettingsDialogTest, UntouchedDateAndTimeFollowTheClockAndThePathIsNotForTyping)
{
    // The dialog's clock reads this variable by reference, so assigning to it moves the clock. It
    // is declared before the dialog and therefore outlives it.
    QDateTime now = kMorning;
    ConfigDialogSetup s = setup();
    s.now = [&now] { return now; };
    CConfigExDlg dialog(nullptr, s);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
    click(dialog.button(CConfigExDlg::IDC_SYSTEM_TIME_OFF_FACE));
    // 75 seconds after 07:08:09 is 07:09:24. The wait keeps events running for up to 3 seconds, so
    // the dialog has to update the untouched field by itself, and the saved file must hold the
    // moved time.
    now = kMorning.addSecs(75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.timeField()->editText() == QStringLiteral("07 : 09 : 24"); }, 3000))
        << dialog.timeField()->editText().toStdString();
    m_box.answers = {kIdOk};
    click(dialog.button(CConfigExDlg::IDC_SAVE));
    EXPECT_EQ(ReadBytes(m_folder + QStringLiteral("time.cfg")), QByteArrayLiteral("24/03/05\r\n07:09:24"));
    EXPECT_TRUE(dialog.pathField()->innerEdit()->isReadOnly());
}

TEST_F(SettingsDialogTest, CancelClosesWithoutWriting)
{
    auto dialog = open();
    click(dialog->button(1148));
    click(dialog->button(CConfigExDlg::IDC_CANCEL_BUTTON));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    // Cancelling asks nothing, even though an option was changed just before.
    EXPECT_TRUE(m_box.messages.empty());
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("setup.cfg")));
}

TEST_F(SettingsDialogTest, SaveWithoutFolderStaysOpen)
{
    ConfigDialogSetup s = setup();
    s.settingsFolder.clear();
    CConfigExDlg dialog(nullptr, s); // not initialised: no load has asked for a folder yet
    dialog.show();
    click(dialog.button(CConfigExDlg::IDC_SAVE));
    EXPECT_EQ(m_box.messages, (std::vector<Message>{message(kMessageWarning, Label::SelectSettingsFolder)}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SettingsDialogTest, FailedSaveKeepsTheDialogOpenWithTheEdits)
{
    // A file already exists, so saving does not ask whether to create one and no answer is
    // scripted. That is why each save below expects a single message.
    const QByteArray korean = Fixture("korean-full.cfg");
    ASSERT_FALSE(korean.isEmpty());
    ASSERT_TRUE(WriteBytes(m_folder + QStringLiteral("setup.cfg"), korean));
    auto dialog = open();
    click(dialog->button(1149));
    m_box.messages.clear();

    {
        // The limit is in force only inside this block, so the second save further down runs
        // without it.
        FileSizeLimit full(100);
        click(dialog->button(CConfigExDlg::IDC_SAVE));
    }
    EXPECT_EQ(m_box.messages,
              (std::vector<Message>{message(kMessageInformation, Label::SettingsFolderFailed)}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // The edit made through 1149 must survive the failed save, or the retry would write something
    // other than what the user chose.
    EXPECT_EQ(dialog->record().resolution.text, QStringLiteral("1"));

    // With room on the card the same dialog saves.
    m_box.messages.clear();
    click(dialog->button(CConfigExDlg::IDC_SAVE));
    EXPECT_EQ(m_box.messages, (std::vector<Message>{message(kMessageInformation, Label::SettingsSaved)}));
    EXPECT_FALSE(dialog->isVisible());
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, KeyFilterLetsOnlyEditingKeysReachTheFields)
{
    auto dialog = open();
    CSkinEdit* field = dialog->valueField(kItemDrivingSensitivityX);
    QTextEdit* edit = field->innerEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The cursor goes to the end so that a digit is appended and Backspace removes the last
    // character, which is how the expected text is worked out below.
    edit->moveCursor(QTextCursor::End);
    const QString shown = field->editText();
    const DeviceSettings before = dialog->record();

    struct Case
    {
        Qt::Key key;
        bool reaches;
    };
    // Letters, the blank and the minus sign are dropped before they reach the field. A field
    // showing 3 would read 37 after the 7 and 3 again after Backspace.
    const Case cases[] = {
        {Qt::Key_A, false}, {Qt::Key_Space, false},    {Qt::Key_Minus, false},
        {Qt::Key_7, true},  {Qt::Key_Backspace, true},
    };
    QString expected = shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QTest::keyClick(edit, c.key);
        if (c.reaches)
            expected = c.key == Qt::Key_Backspace ? expected.chopped(1)
                                                  : expected + QChar(u'0' + (c.key - Qt::Key_0));
        EXPECT_EQ(field->editText(), expected);
    }
    // Typing changes only the field; the record is not touched while keys are being pressed.
    EXPECT_EQ(dialog->record(), before);

    // Return must neither save nor close, whereas Escape acts as Cancel and leaves no file behind.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("setup.cfg")));
}

// ---- the look ------------------------------------------------------------------------------

void checkPage(CConfigExDlg& dialog)
{
    // Every visible control lies inside the dialog, no two overlap, and every label's text fits.
    QList<QWidget*> shown;
    for (QObject* child : dialog.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Hidden controls are left out because alternative faces such as 1112 and 1113 are not
        // meant to be up together, and child windows because they do not belong to the page's
        // layout.
        if (widget && !widget->isWindow() && widget->isVisible())
            shown.push_back(widget);
    }
    // Guards the loops below, which would pass without checking anything if the page came up
    // nearly empty.
    ASSERT_GT(shown.size(), 40);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(dialog.rect().contains(shown[i]->geometry())) << shown[i]->metaObject()->className();
        for (int j = i + 1; j < shown.size(); ++j) {
            // Each pair is compared once. Rectangles that merely touch do not intersect, so
            // controls may sit edge to edge.
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->metaObject()->className() << " " << shown[j]->metaObject()->className() << " at "
                << shown[i]->geometry().x() << "," << shown[i]->geometry().y();
        }
        if (auto* label = qobject_cast<CSkinStatic*>(shown[i])) {
            const QFontMetrics metrics(label->drawingFont());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
        if (auto* button = qobject_cast<CxSkinButton*>(shown[i])) {
            const QFontMetrics metrics(button->font());
            EXPECT_LE(metrics.horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
        }
    }
}

void saveScreenshot(QWidget& widget, const QString& name)
{
    // Pictures are written only when this environment variable names a folder, which is created if
    // needed; an ordinary run leaves nothing behind.
    const QByteArray folder = qgetenv("TALVO_SETTINGS_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    widget.grab().save(QString::fromLocal8Bit(folder) + u'/' + name);
}

TEST_F(SettingsDialogTest, PageInEnglishAndKorean)
{
    for (const int language : {kLanguageEnglish, kLanguageKorean}) {
        SCOPED_TRACE(language);
        auto dialog = open(language);
        dialog->record().hardwareVersion = QStringLiteral("A1");
        dialog->Refresh();
        click(dialog->button(1113));
        click(dialog->button(1112)); // offers the chooser: every control of the page is up
        // Applies +9 directly, without running the chooser, so that the time zone's text is on the
        // page too when the layout is measured.
        dialog->ApplyChosenTimeZone(9);
        checkPage(*dialog);
        talvo::test::ExpectCaptionsFit(dialog.get());
        EXPECT_EQ(dialog->itemNameLabel(kItemFrameRate)->text(), SettingsItemName(kItemFrameRate, language));
        saveScreenshot(*dialog, language == kLanguageEnglish ? QStringLiteral("settings-english.png")
                                                             : QStringLiteral("settings-korean.png"));

        // The chooser is a child of the dialog but lives on the stack. Declared after the dialog,
        // it is destroyed first and takes itself off the parent's list.
        CTimeZoneExDlg chooser(dialog.get());
        chooser.setLanguageIndex(language);
        chooser.setButtonFont(DefaultOwnerLook(language).firstFont);
        chooser.setOffset(9);
        chooser.OnInitDialog();
        talvo::test::ExpectCaptionsFit(&chooser);
        // All 26 zone names must fit the 260 pixel buttons in both languages, since the fonts and
        // the spelling of the names differ between them.
        for (int id = 1112; id <= 1137; ++id) {
            const QFontMetrics metrics(chooser.button(id)->font());
            EXPECT_LE(metrics.horizontalAdvance(chooser.button(id)->text()), 260) << id;
        }
        saveScreenshot(chooser, language == kLanguageEnglish ? QStringLiteral("timezone-english.png")
                                                             : QStringLiteral("timezone-korean.png"));
    }
}

} // namespace
