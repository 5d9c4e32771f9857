#pragma once
// The capture command's work: the frames the window shows now saved as JPEG files named after the
// moment of the capture in the user's capture folder, then the offer to open that folder; a
// picture that cannot be written is reported with the reason.

class CCorvaneDlg;

namespace talvo {

void SaveShownFrames(CCorvaneDlg& window);

} // namespace talvo
