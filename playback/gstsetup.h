#pragma once
// Start-up of the media framework for the playback engine.

namespace talvo {

// Initialises GStreamer once per process. Safe to call again.
void InitPlayback();

// Loads the demuxer and decoder plugins now, so that the first recording opens without the
// delay of loading them, and finds out whether a sound device exists.
void PreloadPlaybackPlugins();

// The sound sink to build: "autoaudiosink", or "fakesink" when no sound device can be opened
// (the clock must still run so that the pictures keep their pace).
const char* SoundSinkFactory();

} // namespace talvo
