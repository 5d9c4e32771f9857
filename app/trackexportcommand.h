#pragma once
// The track export's work once the recording is known: its GPS track, read from its file (any
// line of the list, not only the open one), saved as GPX or KML under a name the user chooses in
// the save dialog. A recording without a position, or a file that cannot be written, is reported;
// nothing is written then.

class CCorvaneDlg;

namespace talvo {

struct RecordingEntry;

void ExportTrackOf(CCorvaneDlg& window, const RecordingEntry& entry);

} // namespace talvo
