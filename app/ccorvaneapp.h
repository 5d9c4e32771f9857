#pragma once
// The application object: the single-instance rule, then the main window run modally.

#include <QString>

class CCorvaneApp
{
public:
    // `folder`: the folder named on the command line (checked to be one), empty for none.
    explicit CCorvaneApp(const QString& folder) : m_folder(folder) {}

    // Always false: the process ends when this returns (a second instance ends at once, silently).
    bool InitInstance();

private:
    QString m_folder;
};
