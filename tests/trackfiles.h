#pragma once
// What the track export tests share: track files judged by other programs. xmllint validates a GPX
// file against the published GPX 1.1 schema (tests/fixtures/gpx/gpx.xsd) and answers XPath
// questions; gpsbabel reads GPX and KML back as another program would.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace talvo::test {

struct ToolRun
{
    int exitCode = -1; // -1 when the program did not run or end normally
    QString out;
    QString err;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// xmllint's verdict on file against the GPX 1.1 schema, never fetching anything; empty when valid.
inline QString GpxSchemaErrors(const QString& file)
{
    const ToolRun run = RunTool(QStringLiteral("xmllint"),
                                {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                 QStringLiteral("--schema"), QStringLiteral(TALVO_GPX_SCHEMA), file});
    return run.exitCode == 0 ? QString()
                             : run.err + QStringLiteral(" (exit ") + QString::number(run.exitCode) + u')';
}

// The value of an XPath expression over file, as xmllint prints it (one node a line).
inline QString XPath(const QString& file, const QString& expression)
{
    return RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file}).out.trimmed();
}

// A point as gpsbabel reads it back.
struct ReadPoint
{
    double latitude = 0;
    double longitude = 0;
    QString time; // "yyyy/MM/dd hh:mm:ss" in UTC; empty when the file gave none
    QString name;
};

// The tracks ("-t") or waypoints ("-w") of file in format ("gpx", "kml"), as gpsbabel reads them.
inline std::vector<ReadPoint> ReadBack(const QString& format, const QString& file, const char* kind)
{
    const ToolRun run = RunTool(QStringLiteral("gpsbabel"),
                                {QLatin1String(kind), QStringLiteral("-i"), format, QStringLiteral("-f"),
                                 file, QStringLiteral("-o"), QStringLiteral("unicsv,utc=0"),
                                 QStringLiteral("-F"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<ReadPoint> points;
    if (lines.isEmpty())
        return points;
    const QStringList header = lines.takeFirst().trimmed().split(QLatin1Char(','));
    const auto column = [&header](const char* name) {
        return header.indexOf(QLatin1String(name));
    };
    for (const QString& line : lines) {
        const QStringList cells = line.trimmed().split(QLatin1Char(','));
        const auto cell = [&cells](qsizetype at) {
            return at >= 0 && at < cells.size() ? cells[at] : QString();
        };
        ReadPoint point;
        point.latitude = cell(column("Latitude")).toDouble();
        point.longitude = cell(column("Longitude")).toDouble();
        if (column("Date") >= 0)
            point.time = cell(column("Date")) + QLatin1Char(' ') + cell(column("Time"));
        point.name = cell(column("Name")).remove(QLatin1Char('"'));
        points.push_back(point);
    }
    return points;
}

} // namespace talvo::test
