#pragma once
// The application object: the single-instance rule, then the main window run modally.

class CCorvaneApp
{
public:
    // Always false: the process ends when this returns (a second instance ends at once, silently).
    bool InitInstance();
};
