#pragma once
// The title of a camera's picture: the camera's label, after a half-filled circle and an
// ideographic space while that camera's picture is mirrored.

#include "i18n/labels.h"

#include <QString>

namespace talvo {

inline constexpr char16_t kMirrorMark[] = u"\u25D1\u3000";

// camera 1 or 2; "%s%s" of the mark (or nothing) and "Camera 1" / "Camera 2".
inline QString CameraTitle(int camera, bool mirrored, int languageIndex)
{
    const QString mark = mirrored ? QString::fromUtf16(kMirrorMark) : QString();
    return mark + LabelText(camera == 2 ? Label::Camera2 : Label::Camera1, languageIndex);
}

} // namespace talvo
