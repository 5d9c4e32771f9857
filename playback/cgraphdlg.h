#pragma once
// The G-sensor graph panel under the video: the open recording's shock level and speed plotted
// second by second, and a row of bookmark markers, one every 5 seconds, that set or clear the
// bookmark of their second when clicked. The data it plots belong to the main window, which
// replaces them for every recording and hands them over again through Setup.

#include "skin/ownerlook.h"

#include <QPen>
#include <QWidget>

#include <cstdint>
#include <vector>

class CColorToolTip;
class CxSkinButton;

namespace talvo {
class IGraphOwner;
}

class CGraphDlg : public QWidget
{
    Q_OBJECT

public:
    // Slot k (k = 1, 2, ...) has control id IDC_MARKER_BASE + k in both marker rows.
    enum ControlId
    {
        IDC_MARKER_BASE = 25000
    };
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 43;
    static constexpr int kSlotSeconds = 5;
    // The span the markers cover while the recording's length is unknown; their tips read as a
    // percentage of it.
    static constexpr int kUnknownSpan = 100;
    static constexpr int kMarkerWidth = 13;
    static constexpr int kMarkerHeight = 44;
    // Pictures of the marker of a slot with a bookmark, and of one without.
    static constexpr int kSetNormalBitmap = 2195;
    static constexpr int kSetHoverBitmap = 2196;
    static constexpr int kSetMaskBitmap = 2197;
    static constexpr int kEmptyNormalBitmap = 2204;
    static constexpr int kEmptyHoverBitmap = 2205;
    static constexpr int kEmptyMaskBitmap = 2206;

    CGraphDlg(talvo::IGraphOwner* owner, const talvo::OwnerLook& look, QWidget* parent);
    ~CGraphDlg() override;

    // The recording's length in whole seconds (below 1 when unknown) and its per-second data:
    // x pixel of each second (duration + 1 entries), shock in pixels above the base line, speed
    // in km/h, and 1 where a bookmark is set. Null or empty means absent. The vectors stay the
    // owner's and must outlive the next Setup. Rebuilds the markers.
    void Setup(int duration, const std::vector<int>* xpos, const std::vector<int>* shock,
               const std::vector<int>* speed, const std::vector<std::uint8_t>* flags);

    // The markers of slot k; nullptr when the slot has none.
    CxSkinButton* setMarker(int k) const;
    CxSkinButton* emptyMarker(int k) const;
    int markerCount() const;
    CColorToolTip* toolTip() { return m_toolTip; }
    int duration() const { return m_duration; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DestroyMarkers();
    void CreateMarkers();
    CxSkinButton* CreateMarker(int id, int x, int normal, int hover, int mask, bool shown);
    // The length the markers are laid out on.
    int MarkerSpan() const;
    void OnMarkerEntered(int id);
    void OnMarkerClicked(int id);
    void DrawCurve(QPainter& painter, const std::vector<int>& values, bool isSpeed) const;

    talvo::IGraphOwner* m_owner;
    int m_languageIndex;
    int m_screenClass;
    CColorToolTip* m_toolTip = nullptr; // child
    QPen m_speedPen;
    QPen m_shockPen;

    // Element 0 of each row is never created; slot k's markers are at index k.
    std::vector<CxSkinButton*> m_setMarkers;   // children
    std::vector<CxSkinButton*> m_emptyMarkers; // children
    // Counts the rebuilds, so a click can tell that the owner replaced the recording while it
    // was asking.
    int m_generation = 0;

    // Borrowed from the owner.
    bool m_isSetUp = false;
    int m_duration = 0;
    const std::vector<int>* m_xpos = nullptr;
    const std::vector<int>* m_shock = nullptr;
    const std::vector<int>* m_speed = nullptr;
    const std::vector<std::uint8_t>* m_flags = nullptr;
};
