#pragma once
// The export dialog: the range, the picture layout, the overlays, the size and the file of a clip
// of the open recording. It runs the export itself, with a progress bar, the time left and
// Cancel; what the user chose stays in the dialog when an export fails, so nothing is lost.

#include "capture/clipexport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

namespace talvo {

class CClipExportDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 440;

    // `recording`: the recording's side of the clip (paths, sizes, tables, start) with the range
    // from the marks; `durationSeconds` bounds the range; `suggestedPath`: the file offered.
    CClipExportDlg(QWidget* parent, const ClipRequest& recording, int durationSeconds, int languageIndex,
                   const QString& suggestedPath);
    ~CClipExportDlg() override;

    // The request as the dialog's controls make it.
    ClipRequest request() const;
    // After the dialog was accepted: the clip written.
    QString savedPath() const { return m_saved; }
    bool isExporting() const { return m_exporter.isRunning(); }

    // The Export button: checks the choices and starts; a reason shown in the dialog otherwise.
    void StartExport();
    // The Cancel button: stops a running export, or else closes the dialog.
    void OnCancel();

    QTimeEdit* startEdit() const { return m_start; }
    QTimeEdit* endEdit() const { return m_end; }
    QComboBox* pictureBox() const { return m_picture; }
    QComboBox* sizeBox() const { return m_size; }
    // 0 date and time, 1 speed, 2 position, 3 G-force level.
    QCheckBox* overlayBox(int index) const { return m_overlays[index]; }
    QLineEdit* fileEdit() const { return m_file; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* statusLabel() const { return m_status; }

signals:
    // The folder of a clip written, to be remembered for the next export.
    void folderUsed(const QString& folder);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void OnBrowse();
    void OnProgress(double fraction, qint64 msLeft);
    void OnFinished(const QString& path);
    void OnFailed(const QString& reason);
    void SetExporting(bool exporting);

    ClipRequest m_recording;
    int m_duration = 0;
    int m_language = 0;
    QString m_saved;
    ClipExporter m_exporter;
    QTimeEdit* m_start = nullptr;
    QTimeEdit* m_end = nullptr;
    QComboBox* m_picture = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_overlays[4] = {};
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace talvo
