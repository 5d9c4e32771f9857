#include "app/ccorvanedlg.h"

#include "app/screenclass.h"
#include "app/tempfiles.h"
#include "i18n/labels.h"
#include "i18n/language.h"
#include "skin/cmsgboxdlg.h"
#include "skin/skinfonts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

using namespace talvo;

namespace {
const QColor kBackground(25, 25, 25);
const QPoint kLogoPosition(46, 12);
} // namespace

CCorvaneDlg::CCorvaneDlg(const AppPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint), m_paths(paths)
{
    m_showMessage = [this](QWidget* owner, int type, const QString& text) {
        return CMsgBoxDlg::ShowMessage(owner, ownerLook(), type, text);
    };
}

CCorvaneDlg::~CCorvaneDlg() = default;

bool CCorvaneDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Corvane"));
    m_languageIndex = ChooseLanguageIndexForThisMachine();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 600);
    m_screenClass = ScreenClass(screenSize.width(), screenSize.height());
    const QRect rect = MainWindowRect(m_screenClass);
    setFixedSize(rect.size());
    move(rect.topLeft());

    m_productTitle = QString::fromUtf16(kProductTitle);
    m_background = QPixmap(QStringLiteral(":/skin/2001.png"));
    m_logo = QPixmap(QStringLiteral(":/skin/213.png"));
    const QIcon icon(QStringLiteral(":/icon/205.png"));
    if (!icon.isNull())
        setWindowIcon(icon);
    m_versionText = QString::fromUtf16(kVersionText);

    QDir().mkpath(m_paths.programFolder);
    QDir().mkpath(m_paths.tempFolder());
    ExtractMapFiles(m_paths.driveRoot, m_languageIndex);

    ReadSettings();
    SetUiState(NoFolder);
    return true;
}

void CCorvaneDlg::ReadSettings()
{
    ReadViewerSettings(m_paths.settingsFile(), m_settings);
    // Only the browser's starting point: nothing is loaded until the user picks a folder.
    if (!m_settings.dir.isEmpty())
        m_browseFolder = m_settings.dir;
}

void CCorvaneDlg::WriteSettings()
{
    WriteViewerSettings(m_paths.settingsFile(), m_settings);
}

int CCorvaneDlg::ChooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, LabelText(Label::SelectDrive, m_languageIndex), m_browseFolder, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return 0;
    ApplyChosenFolder(chosen);
    return 1;
}

void CCorvaneDlg::ApplyChosenFolder(const QString& folder)
{
    m_browseFolder = FolderWithSeparator(folder);
    m_recordingFolder = FolderWithSeparator(folder);
    m_settings.dir = m_recordingFolder;
    WriteRecordingFolder(m_paths.settingsFile(), m_recordingFolder);
}

OwnerLook CCorvaneDlg::ownerLook() const
{
    OwnerLook look;
    look.languageIndex = m_languageIndex;
    look.screenClass = m_screenClass;
    look.firstFont = CellHeightFont(QStringLiteral("Arial"), 15, QFont::Normal);
    look.secondFont = CellHeightFont(QStringLiteral("Arial"), 15, QFont::Bold);
    look.logo = m_logo.toImage();
    return look;
}

int CCorvaneDlg::ShowMessage(int type, const QString& text)
{
    return m_showMessage ? m_showMessage(this, type, text) : kIdCancel;
}

void CCorvaneDlg::OnCloseCommand()
{
    if (m_busy)
        return;
    if (ShowMessage(kMessageYesNo, LabelText(Label::CloseQuestion, m_languageIndex)) != kIdOk)
        return;

    WriteSettings();
    DeleteMapFiles(m_paths.driveRoot);
    DeleteReportFiles(m_paths.driveRoot);
    m_closeConfirmed = true;
    done(QDialog::Accepted);
}

void CCorvaneDlg::SetUiState(UiState state)
{
    m_uiState = state;
    if (state == NoFolder)
        m_duration = -1;
}

void CCorvaneDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), kBackground);
    else
        painter.drawPixmap(0, 0, m_background);
    if (!m_logo.isNull())
        painter.drawPixmap(kLogoPosition, m_logo);
}

void CCorvaneDlg::closeEvent(QCloseEvent* event)
{
    // A close from the window manager (Alt+F4, the session) goes through the same question.
    event->ignore();
    if (!m_closeConfirmed)
        OnCloseCommand();
}

void CCorvaneDlg::reject()
{
    // Escape never closes the main window; the close button does.
}
