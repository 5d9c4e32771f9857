#pragma once
// The small map window: 300 x 150 over the top left corner of the main window's video area.

#include "map/mapwindow.h"

namespace talvo {

class CSmallMapDlg : public MapWindow
{
    Q_OBJECT
public:
    enum ControlId
    {
        IDC_EXPLORER = 1036
    };
    static constexpr int kBackground = 2006;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 150;
    // Timer 1: the map page's files are removed 4 s after this window's page became ready.
    static constexpr int kTimerCleanUp = 1;
    static constexpr int kCleanUpMs = 4000;

    CSmallMapDlg(IMapOwner* owner, const MapTileSettings& tiles, QWidget* parent = nullptr);
    ~CSmallMapDlg() override;

    void OnTimer(int id) override;

    // Where the window sits over the owner: its left + 10, top + 42.
    static QRect Placement(const QRect& ownerRect);

protected:
    QRect placement(const QRect& ownerRect) const override { return Placement(ownerRect); }
    void afterShow() override;
    void pageReady() override;
    void switchSize() override;
};

} // namespace talvo
