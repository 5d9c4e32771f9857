// The capture command: the pictures shown now, saved as JPEG files named after the moment of the
// capture in the user's capture folder.
#include "app/capturecommand.h"

#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "capture/picturefiles.h"
#include "i18n/labels.h"
#include "skin/cmsgboxdlg.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <future>

namespace talvo {

namespace {

QString CaptureStamp(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    return QString::asprintf("%04d%02d%02d_%02d%02d%02d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

} // namespace

void SaveShownFrames(CCorvaneDlg& window)
{
    const QString folder = window.paths().captureFolder();
    QDir().mkpath(folder);
    QImage front;
    if (window.session().grabFrame(0, front)) {
        const QString stamp = CaptureStamp(window.hooks().now());
        // Each picture that could not be written, with the reason: claiming success for them
        // would leave the user looking for files that are not there.
        QStringList failures;
        // Empty when the picture was written, else the failure as the user reads it.
        auto save = [folder, stamp](const QImage& picture, const QString& name) {
            const QString path = folder + stamp + name;
            QString error;
            return SavePicture(picture, path, "jpg", &error)
                       ? QString()
                       : path + QStringLiteral(" (") + error + QLatin1Char(')');
        };
        // The rear picture is encoded on a thread of its own while this one encodes the front:
        // the two together take hardly longer than the front alone.
        QImage rear;
        std::future<QString> rearSaved;
        if (window.hasTwoVideoStreams() && window.session().grabFrame(1, rear))
            rearSaved = std::async(std::launch::async, save, rear, QStringLiteral("_rear.jpg"));
        failures << save(front, QStringLiteral("_front.jpg"));
        if (rearSaved.valid())
            failures << rearSaved.get();
        failures.removeAll(QString());

        if (!failures.isEmpty()) {
            window.ShowMessage(kMessageWarning, LabelText(Label::PictureNotSaved, window.languageIndex()) +
                                                    QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
        } else {
            const QString text = LabelText(Label::CaptureComplete, window.languageIndex());
            const QString open = LabelText(Label::Open, window.languageIndex());
            const QString close = LabelText(Label::Close, window.languageIndex());
            const int answer = window.hooks().askChoice
                                   ? window.hooks().askChoice(&window, text, open, close)
                                   : CMsgBoxDlg::AskYesNo(&window, window.ownerLook(), text, open, close);
            if (answer == kIdOk) {
                if (window.hooks().openFolder)
                    window.hooks().openFolder(folder);
                else
                    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
            }
        }
    }
}

} // namespace talvo
