#pragma once
// Exporting a clip of the open recording: the export dialog filled from the session (the
// recording's files, camera sizes, tables, start time and the range marked with I and O), the
// folder of the last export remembered, and the clip written reported.

class CCorvaneDlg;

namespace talvo {

void ExportVideoOf(CCorvaneDlg& window);

} // namespace talvo
