// Clip export: the picture layouts, the clip's sentences, and clips written from the generated
// recordings (frame numbers and camera swatches burned in) read back frame by frame.
#include "capture/clipexport.h"
#include "filesizelimit.h"
#include "mediafiles.h"
#include "recordings/recordingtelemetry.h"
#include "recordings/telemetrysample.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

using namespace talvo;
using talvo::test::FrameIndexOf;
using talvo::test::MediaPath;
using talvo::test::RunFfmpeg;

namespace {

constexpr int kFps = 30;

TEST(ClipLayout, EachPictureLayoutPlacesTheCameras)
{
    const QSize size(640, 360);
    const ClipLayout front = LayoutClip(ClipPicture::FrontOnly, size, true);
    EXPECT_EQ(front.front, QRect(0, 0, 640, 360));
    EXPECT_FALSE(front.rear.isValid());

    const ClipLayout inset = LayoutClip(ClipPicture::RearInset, size, true);
    EXPECT_EQ(inset.front, QRect(0, 0, 640, 360));
    EXPECT_EQ(inset.rear.right(), 640 - 16 - 1) << "in the bottom right corner, off the edge";
    EXPECT_EQ(inset.rear.bottom(), 360 - 16 - 1);
    EXPECT_NEAR(double(inset.rear.width()) / inset.rear.height(), 640.0 / 360, 0.05);
    // With the telemetry band along the bottom the inset sits above it, wholly in sight.
    for (const QSize clip : {QSize(640, 360), QSize(1280, 720), QSize(1920, 1080)}) {
        const int band = ClipBandHeight(clip);
        const ClipLayout above = LayoutClip(ClipPicture::RearInset, clip, true, QSize(320, 240), band);
        EXPECT_EQ(above.rear.bottom(), clip.height() - band - 16 - 1) << clip.height();
        EXPECT_EQ(above.rear.size(), LayoutClip(ClipPicture::RearInset, clip, true, QSize(320, 240)).rear.size());
    }
    const ClipLayout square = LayoutClip(ClipPicture::RearInset, size, true, QSize(320, 240));
    EXPECT_NEAR(double(square.rear.width()) / square.rear.height(), 4.0 / 3, 0.05) << "the rear camera's shape";
    EXPECT_EQ(square.rear.bottom(), 360 - 16 - 1);

    const ClipLayout sides = LayoutClip(ClipPicture::SideBySide, size, true);
    EXPECT_EQ(sides.front, QRect(0, 90, 320, 180));
    EXPECT_EQ(sides.rear, QRect(320, 90, 320, 180));

    // Without a rear camera every layout is the front alone.
    for (const ClipPicture picture : {ClipPicture::RearInset, ClipPicture::SideBySide}) {
        const ClipLayout alone = LayoutClip(picture, size, false);
        EXPECT_EQ(alone.front, QRect(0, 0, 640, 360));
        EXPECT_FALSE(alone.rear.isValid());
    }
}

TEST(ClipSentences, ReadBackToTheSamePositionsAndSpeeds)
{
    TelemetryTables tables;
    tables.duration = 3;
    tables.gps = {{37.5, 126.9}, {-37.50012, -126.90034}, {0, 0}, {37.5, 126.9}};
    tables.speed = {0, 47, 0, 199};
    const QDateTime start(QDate(2026, 1, 14), QTime(8, 30, 12), Qt::UTC);
    const QStringList sentences = ClipSentences(tables, start, 1, 3);
    ASSERT_EQ(sentences.size(), 3);
    EXPECT_TRUE(sentences[0].startsWith(QStringLiteral("$GPRMC,083013.000,A,")));
    const auto first = DecodeGprmc(sentences[0]);
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(first->latitude, -37.50012, 1e-5);
    EXPECT_NEAR(first->longitude, -126.90034, 1e-5);
    EXPECT_EQ(first->speedKmh, 47);
    EXPECT_TRUE(sentences[1].contains(QStringLiteral(",V,"))) << "a second without a position is void";
    EXPECT_EQ(DecodeGprmc(sentences[2])->speedKmh, 199);
}

class ClipExportTest : public testing::Test
{
protected:
    ClipRequest Request(const char* media, qint64 startMs, qint64 endMs)
    {
        ClipRequest request;
        request.frontPath = MediaPath(media);
        request.hasRear = true;
        request.startMs = startMs;
        request.endMs = endMs;
        request.frontSize = QSize(640, 360);
        request.rearSize = QSize(320, 240);
        request.outputPath = m_dir.filePath(QStringLiteral("clip.mp4"));
        request.tables = ReadRecordingTelemetry(request.frontPath);
        request.start = QDateTime(QDate(2026, 1, 14), QTime(8, 30, 12));
        return request;
    }

    // Runs the export to its end; the reason when it failed. Waited for asleep: a loop polling
    // for the end would take a core from the export.
    QString Export(ClipExporter& exporter, const ClipRequest& request)
    {
        QString reason = QStringLiteral("timed out");
        QEventLoop loop;
        QObject::connect(&exporter, &ClipExporter::finished, &loop, [&] {
            reason.clear();
            loop.quit();
        });
        QObject::connect(&exporter, &ClipExporter::failed, &loop, [&](const QString& text) {
            reason = text.isEmpty() ? QStringLiteral("failed") : text;
            loop.quit();
        });
        if (!exporter.start(request))
            return exporter.errorText();
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        if (exporter.isRunning())
            exporter.cancel();
        return reason;
    }

    // The clip's frame at `seconds`, as a picture.
    QImage FrameAt(const QString& clip, double seconds)
    {
        const QString png = m_dir.filePath(QStringLiteral("frame.png"));
        QFile::remove(png); // a time past the last frame writes nothing
        if (!RunFfmpeg({QStringLiteral("-i"), clip, QStringLiteral("-ss"), QString::number(seconds, 'f', 3),
                        QStringLiteral("-frames:v"), QStringLiteral("1"), png}))
            return {};
        return QImage(png);
    }

    QTemporaryDir m_dir;
};

TEST_F(ClipExportTest, ARangeWithTheRearInsetHoldsTheRangesFramesAndTelemetry)
{
    ClipExporter exporter;
    const ClipRequest request = Request("drive.mp4", 5000, 8000);
    std::vector<double> fractions;
    QObject::connect(&exporter, &ClipExporter::progress, [&](double fraction, qint64) { fractions.push_back(fraction); });
    ASSERT_EQ(Export(exporter, request), QString());
    // The bar moves through the range, though the range starts five seconds in.
    EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0.05 && f < 0.95; }));
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(fractions.back(), 1.0);
    ASSERT_TRUE(QFile::exists(request.outputPath));
    EXPECT_FALSE(QFile::exists(ClipExporter::TemporaryPathFor(request.outputPath)));

    // Its length is the range's, within a frame.
    const RecordingTrack track = ReadRecordingTrack(request.outputPath);
    EXPECT_NEAR(track.durationMs, 3000, 1000 / kFps + 1);

    // A frame in the middle is the recording's frame there; the rear camera's picture (its blue
    // swatch) sits in the bottom right corner.
    const QImage middle = FrameAt(request.outputPath, 1.5);
    ASSERT_FALSE(middle.isNull());
    EXPECT_NEAR(FrameIndexOf(middle), 5 * kFps + 45, 1);
    // The swatch: 32 x 16 pixels at (0, 16) of the rear camera's 320 x 240.
    const ClipLayout layout = LayoutClip(ClipPicture::RearInset, QSize(640, 360), true, QSize(320, 240),
                                         ClipBandHeight(QSize(640, 360)));
    const QPoint swatch = layout.rear.topLeft() + QPoint(16 * layout.rear.width() / 320, 24 * layout.rear.height() / 240);
    EXPECT_GT(qBlue(middle.pixel(swatch)), 150);
    EXPECT_LT(qRed(middle.pixel(swatch)), 100);

    // Its text track gives the recording's positions and speeds for its seconds.
    ASSERT_GE(track.tables.duration, 3);
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        const GeoPoint source = request.tables.gps[static_cast<std::size_t>(5 + second)];
        EXPECT_NEAR(track.tables.gps[static_cast<std::size_t>(second)].latitude, source.latitude, 1e-5);
        EXPECT_NEAR(track.tables.gps[static_cast<std::size_t>(second)].longitude, source.longitude, 1e-5);
        EXPECT_EQ(track.tables.speed[static_cast<std::size_t>(second)],
                  request.tables.speed[static_cast<std::size_t>(5 + second)]);
    }
}

// Peak signal-to-noise ratio of two pictures over the rows above `bottom`, in dB.
double Psnr(const QImage& a, const QImage& b, int bottom)
{
    double squares = 0;
    qint64 count = 0;
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                squares += d * d;
                ++count;
            }
        }
    }
    return squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (squares / count));
}

TEST_F(ClipExportTest, TheFrontAloneKeepsThePictureAndTheBandFollowsTheSpeed)
{
    ClipExporter exporter;
    ClipRequest request = Request("drive.mp4", 0, 30000);
    request.picture = ClipPicture::FrontOnly;
    request.overlays = {false, true, false, false}; // the speed alone
    ASSERT_EQ(Export(exporter, request), QString());

    // Outside the band along the bottom, a frame is the recording's front picture.
    const QImage clip = FrameAt(request.outputPath, 12.5);
    const QString source = m_dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(RunFfmpeg({QStringLiteral("-i"), request.frontPath, QStringLiteral("-map"), QStringLiteral("0:v:0"),
                           QStringLiteral("-ss"), QStringLiteral("12.5"), QStringLiteral("-frames:v"),
                           QStringLiteral("1"), source}));
    const QImage original(source);
    ASSERT_EQ(clip.size(), original.size());
    const int band = 360 - 27;
    EXPECT_GE(Psnr(clip, original, band), 35.0);

    // The band shows each second's speed: alike for two seconds of one speed, not for two of
    // different speeds. The text is the band's only light: the picture behind it is darkened.
    const auto bandAt = [&](const QString& file, double seconds) {
        return FrameAt(file, seconds).copy(0, band, 640, 27);
    };
    const auto textDifference = [](const QImage& a, const QImage& b) {
        int text = 0;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool inA = qGray(a.pixel(x, y)) > 200;
                const bool inB = qGray(b.pixel(x, y)) > 200;
                text += inA || inB ? 1 : 0;
                differing += inA != inB ? 1 : 0;
            }
        }
        return text == 0 ? 1.0 : double(differing) / text;
    };
    const auto kmh = [&](int second) { return request.tables.speed[static_cast<std::size_t>(second)]; };
    int same = -1;
    int other = -1;
    for (int second = 3; second < 29 && (same < 0 || other < 0); ++second) {
        if (same < 0 && kmh(second) == kmh(second + 1))
            same = second;
        if (other < 0 && kmh(second) / 10 != kmh(second + 1) / 10)
            other = second;
    }
    ASSERT_GE(same, 0);
    ASSERT_GE(other, 0);
    const QString whole = request.outputPath;
    // One text differs from itself by the encoder's noise around the letters (about a tenth of its
    // pixels), another text in most of them.
    constexpr double kSameText = 0.3;
    constexpr double kOtherText = 0.5;
    EXPECT_LT(textDifference(bandAt(whole, same + 0.5), bandAt(whole, same + 1.5)), kSameText)
        << "seconds " << same << ", " << same + 1;
    EXPECT_GT(textDifference(bandAt(whole, other + 0.5), bandAt(whole, other + 1.5)), kOtherText)
        << "seconds " << other << ", " << other + 1;

    // A range from later in the recording shows that second's values, not its own clip time's.
    ClipExporter later;
    ClipRequest from = request;
    from.startMs = other * 1000LL;
    from.endMs = from.startMs + 3000;
    from.outputPath = m_dir.filePath(QStringLiteral("later.mp4"));
    ASSERT_EQ(Export(later, from), QString());
    EXPECT_LT(textDifference(bandAt(from.outputPath, 1.5), bandAt(whole, other + 1.5)), kSameText);
    EXPECT_GT(textDifference(bandAt(from.outputPath, 1.5), bandAt(whole, other + 0.5)), kOtherText);
}

TEST_F(ClipExportTest, SideBySideAt720pAndRangesOfOneSecondAndToTheLastFrame)
{
    struct Case
    {
        const char* name;
        ClipPicture picture;
        QSize size;
        qint64 startMs, endMs;
        int firstFrame; // the front camera's frame number at the clip's start
    };
    const Case cases[] = {
        {"side by side, 1280 x 720, one second", ClipPicture::SideBySide, QSize(1280, 720), 10000, 11000, 300},
        {"rear inset, to the last frame", ClipPicture::RearInset, QSize(), 27000, 30000, 810},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipExporter exporter;
        ClipRequest request = Request("drive.mp4", c.startMs, c.endMs);
        request.picture = c.picture;
        request.size = c.size;
        request.overlays = {false, false, false, false};
        ASSERT_EQ(Export(exporter, request), QString());
        const RecordingTrack track = ReadRecordingTrack(request.outputPath);
        EXPECT_NEAR(track.durationMs, c.endMs - c.startMs, 1000 / kFps + 1);

        const QSize size = c.size.isEmpty() ? request.frontSize : c.size;
        const ClipLayout layout = LayoutClip(c.picture, size, true, request.rearSize);
        const QImage first = FrameAt(request.outputPath, 0);
        ASSERT_EQ(first.size(), size);
        EXPECT_NEAR(FrameIndexOf(first.copy(layout.front).scaled(request.frontSize)), c.firstFrame, 1);
        // The rear camera's picture where the layout puts it, in its own shape.
        const QRect rear = layout.rear;
        const int shown = std::min(rear.width(), rear.height() * 4 / 3);
        const QPoint swatch(rear.x() + (rear.width() - shown) / 2 + shown * 16 / 320, rear.y() + rear.height() * 24 / 240);
        EXPECT_GT(qBlue(first.pixel(swatch)), 150);
        EXPECT_LT(qRed(first.pixel(swatch)), 100);

        // The last frame of a range to the end is the recording's last.
        if (c.endMs == 30000) {
            const QImage last = FrameAt(request.outputPath, (c.endMs - c.startMs) / 1000.0 - 1.5 / kFps);
            EXPECT_NEAR(FrameIndexOf(last), 30 * kFps - 1, 1);
        }
    }
}

TEST_F(ClipExportTest, CancelAndAFullDiskLeaveNoFileAndTheTargetAsItWas)
{
    const ClipRequest request = Request("drive.mp4", 0, 30000);
    {
        QFile existing(request.outputPath);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an earlier clip");
    }
    // The recording itself is never the target.
    {
        ClipRequest over = request;
        over.outputPath = m_dir.filePath(QStringLiteral("source.mp4"));
        ASSERT_TRUE(QFile::copy(request.frontPath, over.outputPath));
        over.frontPath = over.outputPath;
        ClipExporter refused;
        EXPECT_FALSE(refused.start(over));
        EXPECT_FALSE(refused.errorText().isEmpty());
        EXPECT_EQ(QFileInfo(over.outputPath).size(), QFileInfo(request.frontPath).size());
        ASSERT_TRUE(QFile::remove(over.outputPath));
    }
    ClipExporter exporter;
    bool cancelled = false;
    QObject::connect(&exporter, &ClipExporter::cancelled, [&] { cancelled = true; });
    // Cancelled in the middle of writing: once part of the range is in the clip.
    double written = 0;
    QObject::connect(&exporter, &ClipExporter::progress, [&](double fraction, qint64) { written = fraction; });
    ASSERT_TRUE(exporter.start(request));
    QElapsedTimer clock;
    clock.start();
    while (written <= 0.05 && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(written, 0.05);
    EXPECT_LT(written, 1.0);
    EXPECT_TRUE(QFile::exists(ClipExporter::TemporaryPathFor(request.outputPath)) ||
                QFile::exists(ClipExporter::FaststartPathFor(ClipExporter::TemporaryPathFor(request.outputPath))))
        << "the clip was being written";
    exporter.cancel();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(exporter.isRunning());
    EXPECT_FALSE(QFile::exists(ClipExporter::TemporaryPathFor(request.outputPath)));

    {
        const talvo::test::FileSizeLimit limit(64 * 1024);
        ClipExporter full;
        EXPECT_NE(Export(full, request), QString()) << "a full disk is reported";
    }
    // Nothing else is left beside it either (the muxer's own waiting file included).
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("clip.mp4")}));
    QFile existing(request.outputPath);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("an earlier clip"));
}

} // namespace
