// The main window's start and its close command.
#include "app/ccorvanedlg.h"
#include "app/inifile.h"
#include "app/tempfiles.h"
#include "i18n/labels.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
        dlg.setMessageFunction([this, answer](QWidget*, int type, const QString& text) {
            m_asked.append(text);
            m_types.append(type);
            return answer;
        });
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
    writeSettings("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\n\n[Window]\nX=3\n");
    CCorvaneDlg dlg(m_paths);
    dlg.OnInitDialog();
    answerWith(dlg, kIdOk);
    for (const QString& name : MapFileNames() + ReportFileNames()) {
        QFile f(m_paths.driveRoot + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dlg.show();
    dlg.settings().volume = 0;
    dlg.settings().bright = 100;
    dlg.settings().map = 0;
    dlg.settings().mirrorCam2 = 1;
    dlg.OnCloseCommand();

    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(settingsText(),
              QByteArray("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\nVOLUME=0\nBRIGHT=100\n"
                         "MAP=0\nMIRROR_CAM1=0\nMIRROR_CAM2=1\n\n[Window]\nX=3\n"));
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
