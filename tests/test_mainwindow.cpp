// The main window's start and its close command.
#include "app/ccorvanedlg.h"
#include "app/mainlayout.h"
#include "captionfit.h"
#include "capture/ccapturemapdlg.h"
#include "core/inifile.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "mainwindowtestutil.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_paths = AppPaths::Under(m_dir.path());
        QDir().mkpath(m_paths.programFolder);
    }

    void writeSettings(const QByteArray& content)
    {
        QFile file(m_paths.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray settingsText()
    {
        QFile file(m_paths.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers every question with `answer` and remembers what was asked.
    void answerWith(CCorvaneDlg& dlg, int answer)
    {
        dlg.hooks().showMessage = [this, answer](QWidget*, int type, const QString& text) {
            m_asked.append(text);
            m_types.append(type);
            return answer;
        };
    }

    QTemporaryDir m_dir;
    AppPaths m_paths;
    QStringList m_asked;
    QList<int> m_types;
};

TEST_F(MainWindowTest, StartsFramelessAtTheTopLeftWithTheSettingsRead)
{
    writeSettings("[SYSTEM]\nDIR=/media/card/\nVOLUME=30\nBRIGHT=\nMAP=0\nMIRROR_CAM1=1\n");
    CCorvaneDlg dlg(m_paths);
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Corvane"));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.size(), QSize(1024, 600));
    EXPECT_EQ(dlg.pos(), QPoint(0, 0));
    EXPECT_TRUE(QDir(m_paths.tempFolder()).exists());

    EXPECT_EQ(dlg.browseFolder(), QStringLiteral("/media/card/"));
    EXPECT_TRUE(dlg.recordingFolder().isEmpty()) << "nothing is loaded until a folder is chosen";
    EXPECT_EQ(dlg.settings().volume, 30);
    EXPECT_EQ(dlg.settings().bright, 50);
    EXPECT_EQ(dlg.settings().map, 0);
    EXPECT_EQ(dlg.settings().mirrorCam1, 1);
    EXPECT_EQ(dlg.duration(), -1);
    EXPECT_EQ(dlg.button(layout::IDC_TITLE)->text(),
              QStringLiteral("\u25D1\u3000") + LabelText(Label::Camera1, dlg.languageIndex()));
    dlg.hide();
}

TEST_F(MainWindowTest, ChosenFolderIsStoredWithItsSeparator)
{
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    dlg.ApplyChosenFolder(QStringLiteral("/media/card"));
    EXPECT_EQ(dlg.recordingFolder(), QStringLiteral("/media/card/"));
    EXPECT_EQ(dlg.browseFolder(), QStringLiteral("/media/card/"));
    EXPECT_EQ(CIniFile(m_paths.settingsFile()).readString(u"SYSTEM", u"DIR"), QStringLiteral("/media/card/"));
    dlg.ApplyChosenFolder(QStringLiteral("/"));
    EXPECT_EQ(CIniFile(m_paths.settingsFile()).readString(u"SYSTEM", u"DIR"), QStringLiteral("/"));
}

TEST_F(MainWindowTest, CloseAnsweredNoChangesNothing)
{
    writeSettings("[SYSTEM]\nVOLUME=30\n");
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    answerWith(dlg, kIdCancel);
    dlg.show();
    dlg.settings().volume = 90;
    dlg.OnCloseCommand();

    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked[0], LabelText(Label::CloseQuestion, dlg.languageIndex()));
    EXPECT_EQ(m_types[0], kMessageYesNo);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(settingsText(), QByteArray("[SYSTEM]\nVOLUME=30\n"));
    dlg.hide();
}

TEST_F(MainWindowTest, CloseAnsweredYesWritesTheSettingsAndRemovesTheTempFiles)
{
    writeSettings("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\nMIRROR_CAM2=1\n\n[Window]\nX=3\n");
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    answerWith(dlg, kIdOk);
    for (const QString& name : MapFileNames() + ReportFileNames()) {
        QFile f(m_paths.driveRoot + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dlg.show();
    // What the user changed: volume all the way down, brightness up past the slider's end with
    // the wheel, the front camera mirrored.
    CMySliderCtrl* volume = dlg.slider(layout::IDC_VOLUME);
    CMySliderCtrl* brightness = dlg.slider(layout::IDC_BRIGHTNESS);
    QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(volume->thumbWidth() / 2, 7));
    QTest::mouseClick(brightness, Qt::LeftButton, {},
                      QPoint(brightness->thumbWidth() / 2 + brightness->trackLength(), 7));
    QWheelEvent up(QPointF(500, 300), QPointF(500, 300), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dlg, &up);
    QTest::keyClick(&dlg, Qt::Key_1);
    dlg.settings().map = 0;
    dlg.OnCloseCommand();

    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(
        settingsText(),
        QByteArray("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\nMIRROR_CAM2=1\nVOLUME=0\nBRIGHT=100\n"
                   "MAP=0\nMIRROR_CAM1=1\n\n[Window]\nX=3\n"));
    for (const QString& name : MapFileNames() + ReportFileNames())
        EXPECT_FALSE(QFile::exists(m_paths.driveRoot + name)) << name.toStdString();
    EXPECT_TRUE(QDir(m_paths.tempFolder()).exists());
}

TEST_F(MainWindowTest, CloseDoesNothingWhileBusyAndEscapeNeverCloses)
{
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    answerWith(dlg, kIdOk);
    dlg.show();
    dlg.setBusy(true);
    dlg.OnCloseCommand();
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(QFile::exists(m_paths.settingsFile()));

    dlg.setBusy(false);
    dlg.reject(); // what Escape does on a dialog
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(m_asked.isEmpty());

    dlg.close(); // the window manager's close asks the same question
    EXPECT_EQ(m_asked.size(), 1);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

namespace {

TEST_F(MainWindowTest, TheCloseQuestionComesInTheSkinnedMessageBox)
{
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    dlg.show();
    QString title;
    QTimer::singleShot(300, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        title = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape); // Escape answers No
    });
    dlg.OnCloseCommand();
    EXPECT_EQ(title, QStringLiteral("Corvane MSG BOX"));
    EXPECT_TRUE(dlg.isVisible()) << "No keeps the viewer open";
    EXPECT_FALSE(QFile::exists(m_paths.settingsFile()));
    dlg.hide();
}

} // namespace

namespace {

TEST(MainWindowMaps, TheMapsLoadOneAfterAnotherAndTheFilesStayUntilAllHaveThem)
{
    talvo::test::MainWindowHarness h;
    CCorvaneDlg& dlg = h.window();
    ASSERT_NE(dlg.largeMap(), nullptr);
    EXPECT_EQ(dlg.captureMap(), nullptr) << "the report's map is made for the first report";
    EXPECT_FALSE(dlg.largeMap()->isLoadStarted()) << "the first page the user sees loads alone";

    ASSERT_TRUE(h.WaitFor([&] { return dlg.smallMap()->isPageReady(); }, 30000));
    EXPECT_TRUE(dlg.largeMap()->isLoadStarted());
    const QString page = h.paths().driveRoot + QStringLiteral("temp/_map.html");
    if (!dlg.largeMap()->isPageReady()) {
        // The small map is done with the files (its clean-up asks now), the large one is not.
        dlg.maps().DeleteMapFiles();
        EXPECT_TRUE(QFile::exists(page));
    }
    // Asked for while a page still loads, the files go once it has them.
    ASSERT_TRUE(h.WaitFor([&] { return dlg.largeMap()->isPageReady(); }, 30000));
    dlg.maps().DeleteMapFiles();
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_GE(dlg.maps().startupDelay(), 2);
    EXPECT_EQ(dlg.captureMap(), nullptr) << "still none without a report";

    // The first report makes it: its files come back for it and go once its page has them.
    CCaptureMapDlg* capture = dlg.maps().EnsureCaptureMap(dlg.languageIndex());
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->isLoadStarted());
    EXPECT_TRUE(QFile::exists(page));
    ASSERT_TRUE(h.WaitFor([&] { return capture->isPageLoaded() && !QFile::exists(page); }, 30000));
    EXPECT_EQ(dlg.maps().EnsureCaptureMap(dlg.languageIndex()), capture) << "one for the viewer's life";
}

// Every control of the window sits at its place and shows its own picture: the window's pixels in a
// control's rectangle are exactly what the control draws, and a button's corners are its picture's
// corners. In both languages, since the captions differ.
class LayoutTest : public testing::TestWithParam<const char*>
{
};

// The window's pixels of `rect` against what `control` draws alone, leaving out the parts where a
// sibling drawn later covers it (the layout lets a few neighbours overlap by a pixel or four).
bool DrawnInPlace(const QImage& window, QWidget* control)
{
    const QRect rect = control->geometry();
    const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRegion covered;
    const QObjectList& siblings = control->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        auto* sibling = qobject_cast<QWidget*>(siblings[i]);
        if (sibling && sibling->isVisible() && !sibling->isWindow())
            covered += sibling->geometry();
    }
    if (own.size() != rect.size())
        return false;
    // A shaped control (the needle) owns only the pixels of its shape.
    const QRegion shape = control->mask();
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QPoint at = rect.topLeft() + QPoint(x, y);
            const bool own_pixel = shape.isEmpty() || shape.contains(QPoint(x, y));
            if (own_pixel && !covered.contains(at) && window.pixel(at) != own.pixel(x, y))
                return false;
        }
    }
    return true;
}

TEST_P(LayoutTest, EveryControlShowsItsArtworkAtItsPlace)
{
    talvo::test::MainWindowHarness h(GetParam());
    CCorvaneDlg& dlg = h.window();
    // The small map window floats over the video area: out of the way of the comparison.
    dlg.OnTimer(CCorvaneDlg::kTimerSmallMap);
    if (dlg.smallMap())
        dlg.smallMap()->hide();
    const QImage window = h.Grab();
    ASSERT_EQ(window.size(), QSize(1024, 600));

    for (const layout::ButtonLayout& place : layout::Buttons()) {
        CxSkinButton* button = dlg.button(place.id);
        ASSERT_NE(button, nullptr) << place.id;
        if (button->isHidden())
            continue; // its twin at the same place is the one shown
        EXPECT_EQ(button->geometry(), place.rect) << place.id;
        EXPECT_TRUE(DrawnInPlace(window, button)) << "button " << place.id << " is not where it belongs";
        const int number = button->isEnabled() || place.disabled == 0 ? place.normal : place.disabled;
        const QImage art = SkinBitmap(number).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(art.isNull()) << number;
        const int w = place.rect.width(), hgt = place.rect.height();
        for (const QPoint corner :
             {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, hgt - 2), QPoint(w - 2, hgt - 2)}) {
            const QPoint inArt(corner.x() * art.width() / w, corner.y() * art.height() / hgt);
            EXPECT_EQ(window.pixel(place.rect.topLeft() + corner), art.pixel(inArt))
                << "button " << place.id << " picture " << number << " at " << corner.x() << ","
                << corner.y();
        }
    }

    for (const layout::SliderLayout& place : layout::Sliders()) {
        CMySliderCtrl* slider = dlg.slider(place.id);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->geometry(), place.rect) << place.id;
        EXPECT_TRUE(DrawnInPlace(window, slider)) << "slider " << place.id;
    }

    const QList<CSkinStatic*> labels = dlg.findChildren<CSkinStatic*>(QString(), Qt::FindDirectChildrenOnly);
    for (const layout::StaticLayout& place : layout::Statics()) {
        const auto found = std::find_if(labels.begin(), labels.end(), [&](const CSkinStatic* label) {
            return label->geometry() == place.rect;
        });
        ASSERT_NE(found, labels.end()) << "no label at " << place.rect.x() << "," << place.rect.y();
        EXPECT_TRUE(DrawnInPlace(window, *found)) << "label at " << place.rect.x() << "," << place.rect.y();
        EXPECT_EQ(QColor(window.pixel(place.rect.topLeft() + QPoint(1, 1))), place.background)
            << "label at " << place.rect.x() << "," << place.rect.y();
    }

    EXPECT_EQ(dlg.controls().memoDisplay->geometry(), layout::kMemoDisplayRect);
    EXPECT_EQ(QColor(window.pixel(layout::kMemoDisplayRect.center())), layout::kMemoBackground);
    EXPECT_TRUE(dlg.controls().Needle(0)->isVisible());
    EXPECT_EQ(dlg.controls().Needle(0)->geometry().topLeft(), layout::kNeedleRect.topLeft());
    EXPECT_TRUE(DrawnInPlace(window, dlg.controls().Needle(0)));

    const QString shots = QStringLiteral(TALVO_MAINWINDOW_SCREENSHOTS);
    QDir().mkpath(shots);
    window.save(shots + QStringLiteral("/start-%1.png").arg(QLatin1String(GetParam())));
}

// Every caption of the window, in both languages, shows whole: a label longer than its field
// ("Ave./Max. Speed :", the Korean event category) is drawn a little smaller instead of cut.
TEST_P(LayoutTest, EveryCaptionFitsItsField)
{
    talvo::test::MainWindowHarness h(GetParam());
    CCorvaneDlg& dlg = h.window();
    talvo::test::ExpectCaptionsFit(&dlg);
    // The categories' buttons in both their states, the speed step in every caption.
    for (const int id : {layout::IDC_NORMAL_UNCHECK, layout::IDC_EVENT_UNCHECK, layout::IDC_USER_UNCHECK})
        talvo::test::ExpectCaptionsFit(dlg.button(id));
    for (const layout::SpeedStep& step : layout::kSpeedLadder) {
        CxSkinButton* speed = dlg.button(layout::IDC_NORMAL_SPEED);
        talvo::test::ExpectCaptionFits(QStringLiteral("speed step"), speed->font(), speed->captionRect(),
                                       speed->captionFormat(), QString::fromLatin1(step.caption));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutTest, testing::Values("en", "ko"));

} // namespace
