/*
 * Shows a frameless modal form over a copy of the recording's ClipRequest and runs the export from
 * it. The constructor fills the controls from that copy, request() reads them back into a new one,
 * and StartExport hands the result to m_exporter, whose signals then drive the bar, the status
 * line and the closing. The dialog keeps no running flag of its own: m_exporter.isRunning()
 * decides what Export, Cancel and Escape do. SetExporting has to follow each change of that state,
 * or the controls stay locked or open at the wrong time.
 */
#include "capture/cclipexportdlg.h"

#include "i18n/labels.h"
#include "skin/ownerlook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace talvo {
namespace {

// The viewer's popups: near-black, light grey text, grey frames, white when chosen.
const QColor kBackground(25, 25, 25);
const QColor kFrame(112, 112, 112);
const QString kStyle = QStringLiteral(
    "QLabel, QCheckBox { color: rgb(220, 220, 220); }"
    "QLabel#title { color: rgb(255, 255, 255); }"
    "QLabel#status { color: rgb(255, 176, 0); }"
    "QLineEdit, QTimeEdit, QComboBox { background-color: rgb(45, 45, 45); color: rgb(230, 230, 230);"
    " border: 1px solid rgb(112, 112, 112); padding: 2px 4px; selection-background-color: rgb(112, 112, 112); }"
    "QComboBox QAbstractItemView { background-color: rgb(25, 25, 25); color: rgb(220, 220, 220);"
    " selection-background-color: rgb(112, 112, 112); }"
    "QPushButton { background-color: rgb(60, 60, 60); color: rgb(235, 235, 235);"
    " border: 1px solid rgb(112, 112, 112); padding: 4px 14px; }"
    "QPushButton:hover { background-color: rgb(85, 85, 85); }"
    "QPushButton:disabled { color: rgb(120, 120, 120); }"
    "QProgressBar { background-color: rgb(45, 45, 45); color: rgb(235, 235, 235);"
    " border: 1px solid rgb(112, 112, 112); text-align: center; }"
    "QProgressBar::chunk { background-color: rgb(255, 176, 0); }");
constexpr int kMargin = 16;
const QSize k720(1280, 720);

// QTime wraps at midnight, so this and its inverse hold for seconds below 86400: 3725 becomes
// 1:02:05.
QTime TimeOfSecond(int second)
{
    return QTime(0, 0).addSecs(second);
}

int SecondOfTime(const QTime& time)
{
    return QTime(0, 0).secsTo(time);
}

// Rounds up, so that 0:00 appears only when nothing is left: 61500 ms counts as 62 s and gives
// 1:02. Minutes are not folded into hours, so an hour reads 60:00.
QString MinutesSeconds(qint64 ms)
{
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The duration is raised to at least 1, which keeps the bounds of the time edits and of the clamps
// below in order even for a recording reported as 0 seconds long.
CClipExportDlg::CClipExportDlg(QWidget* parent, const ClipRequest& recording, int durationSeconds,
                               int languageIndex, const QString& suggestedPath)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_recording(recording)
    , m_duration(std::max(durationSeconds, 1))
    , m_language(languageIndex)
{
    setModal(true);
    setStyleSheet(kStyle);
    const OwnerLook look = DefaultOwnerLook(languageIndex);
    setFont(look.firstFont);
    setFixedWidth(kWidth);
    const auto text = [this](Label label) { return LabelText(label, m_language); };

    auto* title = new QLabel(text(Label::ExportVideo).remove(QStringLiteral("...")), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(look.secondFont);

    m_start = new QTimeEdit(this);
    m_end = new QTimeEdit(this);
    for (QTimeEdit* edit : {m_start, m_end}) {
        edit->setDisplayFormat(m_duration >= 3600 ? QStringLiteral("H:mm:ss") : QStringLiteral("mm:ss"));
        edit->setTimeRange(QTime(0, 0), TimeOfSecond(m_duration));
    }
    // The start is rounded down and the end up to whole seconds, so the range offered covers the
    // marks: 12400 to 15200 ms becomes 12 s to 16 s. An end of 0 or less means no end mark, and
    // the range runs to the end of the recording.
    const qint64 first = std::clamp<qint64>(recording.startMs / 1000, 0, m_duration);
    const qint64 last = recording.endMs > 0 ? std::clamp<qint64>((recording.endMs + 999) / 1000, 0, m_duration)
                                            : m_duration;
    m_start->setTime(TimeOfSecond(static_cast<int>(first)));
    m_end->setTime(TimeOfSecond(static_cast<int>(last)));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(text(Label::ClipStart), this));
    range->addWidget(m_start);
    range->addSpacing(12);
    range->addWidget(new QLabel(text(Label::ClipEnd), this));
    range->addWidget(m_end);
    range->addStretch();

    m_picture = new QComboBox(this);
    m_picture->addItem(text(Label::ClipFrontOnly), int(ClipPicture::FrontOnly));
    m_picture->addItem(text(Label::ClipRearInset), int(ClipPicture::RearInset));
    m_picture->addItem(text(Label::ClipSideBySide), int(ClipPicture::SideBySide));
    // Index 1 is the inset item, by the order of the addItem calls above. Without a rear camera
    // the box stays at index 0, front only, and is locked.
    if (recording.hasRear) {
        m_picture->setCurrentIndex(1);
    } else {
        m_picture->setEnabled(false);
    }

    auto* overlays = new QVBoxLayout;
    const Label overlayLabels[] = {Label::ClipDateTime, Label::ClipSpeed, Label::ClipPosition, Label::ClipGForce};
    // The order of the labels is a contract: request() and overlayBox() address the boxes by these
    // indexes.
    for (int i = 0; i < 4; ++i) {
        m_overlays[i] = new QCheckBox(text(overlayLabels[i]), this);
        m_overlays[i]->setChecked(true);
        overlays->addWidget(m_overlays[i]);
    }

    // The recorded size is stored as an empty QSize, which ClipExporter::start replaces by the
    // front camera's size.
    m_size = new QComboBox(this);
    m_size->addItem(text(Label::ClipSizeRecorded)
                        .arg(recording.frontSize.width())
                        .arg(recording.frontSize.height()),
                    QSize());
    m_size->addItem(QStringLiteral("%1 x %2").arg(k720.width()).arg(k720.height()), k720);

    m_file = new QLineEdit(QDir::toNativeSeparators(suggestedPath), this);
    m_browse = new QPushButton(text(Label::ClipBrowse), this);
    auto* file = new QHBoxLayout;
    file->addWidget(m_file, 1);
    file->addWidget(m_browse);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(text(Label::ClipPicture), m_picture);
    form->addRow(text(Label::ClipOverlays), overlays);
    form->addRow(text(Label::ClipSize), m_size);
    form->addRow(text(Label::ClipFile), file);

    m_progress = new QProgressBar(this);
    // The bar counts thousandths, the scale OnProgress multiplies by.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(true);
    m_progress->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    m_export = new QPushButton(text(Label::ClipExport), this);
    m_cancel = new QPushButton(text(Label::ClipCancel), this);
    m_export->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addLayout(range);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_browse, &QPushButton::clicked, this, &CClipExportDlg::OnBrowse);
    connect(m_export, &QPushButton::clicked, this, &CClipExportDlg::StartExport);
    connect(m_cancel, &QPushButton::clicked, this, &CClipExportDlg::OnCancel);
    connect(&m_exporter, &ClipExporter::progress, this, &CClipExportDlg::OnProgress);
    connect(&m_exporter, &ClipExporter::finished, this, &CClipExportDlg::OnFinished);
    connect(&m_exporter, &ClipExporter::failed, this, &CClipExportDlg::OnFailed);
}

// Destroying m_exporter discards an export that is still running, together with its temporary
// files.
CClipExportDlg::~CClipExportDlg() = default;

// Starts from the recording's request and overwrites just what the controls choose, so paths,
// tables and the start time pass through unchanged.
ClipRequest CClipExportDlg::request() const
{
    ClipRequest request = m_recording;
    request.startMs = SecondOfTime(m_start->time()) * 1000LL;
    request.endMs = SecondOfTime(m_end->time()) * 1000LL;
    // The last second of a recording can be shorter than a second: the end is the recording's.
    if (SecondOfTime(m_end->time()) >= m_duration && m_recording.endMs > 0)
        request.endMs = std::max<qint64>(request.endMs, m_recording.endMs);
    request.picture = static_cast<ClipPicture>(m_picture->currentData().toInt());
    request.overlays = {m_overlays[0]->isChecked(), m_overlays[1]->isChecked(), m_overlays[2]->isChecked(),
                        m_overlays[3]->isChecked()};
    request.size = m_size->currentData().toSize();
    QString path = QDir::fromNativeSeparators(m_file->text().trimmed());
    // The check ignores case: "trip.MP4" stays, "trip.avi" becomes "trip.avi.mp4". An empty name
    // stays empty, which is how StartExport knows it has to ask for one.
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(QStringLiteral("mp4"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".mp4");
    request.outputPath = path;
    return request;
}

void CClipExportDlg::StartExport()
{
    if (m_exporter.isRunning())
        return;
    const ClipRequest clip = request();
    if (clip.endMs <= clip.startMs) {
        m_status->setText(LabelText(Label::ClipEmptyRange, m_language));
        return;
    }
    // Without a file the user is asked for one. If the field is still empty the dialog was
    // cancelled and nothing starts; otherwise the whole check runs again with the new name, and
    // cannot come back to this branch.
    if (clip.outputPath.isEmpty()) {
        OnBrowse();
        if (m_file->text().trimmed().isEmpty())
            return;
        StartExport();
        return;
    }
    m_status->clear();
    // A refused start emits no failed signal, so its reason is fetched here and shown the same way
    // as a later failure.
    if (!m_exporter.start(clip)) {
        OnFailed(m_exporter.errorText());
        return;
    }
    SetExporting(true);
}

void CClipExportDlg::OnCancel()
{
    // The exporter's cancelled signal is not connected, so the controls are given back here. The
    // dialog stays open with the choices made.
    if (m_exporter.isRunning()) {
        m_exporter.cancel();
        SetExporting(false);
        m_progress->hide();
        return;
    }
    // The base class is called by name because this class's reject() leads back to OnCancel and
    // would recurse without end.
    QDialog::reject();
}

void CClipExportDlg::reject()
{
    // Escape and closing the window stop a running export first; a second one closes.
    OnCancel();
}

// Opens at the folder and name now in the field and leaves the field alone when cancelled.
void CClipExportDlg::OnBrowse()
{
    QString title = LabelText(Label::ExportVideo, m_language);
    title.remove(QStringLiteral("..."));
    QFileDialog dialog(this, title, QFileInfo(QDir::fromNativeSeparators(m_file->text())).path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(LabelText(Label::ClipFilter, m_language));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.selectFile(QFileInfo(m_file->text()).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

// A negative msLeft means there is no estimate yet; the status line then keeps its text while the
// bar moves on.
void CClipExportDlg::OnProgress(double fraction, qint64 msLeft)
{
    m_progress->setValue(static_cast<int>(fraction * 1000));
    if (msLeft >= 0)
        m_status->setText(LabelText(Label::ClipTimeLeft, m_language).arg(MinutesSeconds(msLeft)));
}

void CClipExportDlg::OnFinished(const QString& path)
{
    SetExporting(false);
    // The path is stored before accept(), so savedPath() is valid by the time the caller sees the
    // dialog accepted.
    m_saved = path;
    emit folderUsed(QFileInfo(path).absolutePath());
    accept();
}

void CClipExportDlg::OnFailed(const QString& reason)
{
    SetExporting(false);
    m_progress->hide();
    m_status->setText(LabelText(Label::ClipNotSaved, m_language) + QLatin1Char('\n') + reason);
}

// Cancel is left out of the list because it must work during an export. The bar is shown here but
// hidden by the callers, since after a success the dialog closes with the bar still full.
void CClipExportDlg::SetExporting(bool exporting)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_start, m_end, m_size, m_file, m_browse, m_export})
        control->setEnabled(!exporting);
    // Without a rear camera the layout stays locked after an export too.
    m_picture->setEnabled(!exporting && m_recording.hasRear);
    for (QCheckBox* box : m_overlays)
        box->setEnabled(!exporting);
    if (exporting) {
        m_progress->setValue(0);
        m_progress->show();
    }
}

void CClipExportDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kFrame);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the rectangle
    // is shrunk by one: at a width of 440 the right edge falls on x = 439, the last visible
    // column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CClipExportDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    // Other keys keep QDialog's handling, among them Enter, which presses the default Export
    // button.
    QDialog::keyPressEvent(event);
}

} // namespace talvo
