// The discovered tests' own settings, data and cache folders, set before anything reads them, for
// the test and for any viewer it starts. (A list of variables does not survive test discovery's
// properties, so the tests set them themselves.)
#include <cstdlib>

namespace {

const bool kTestHomeSet = [] {
    setenv("XDG_CONFIG_HOME", TALVO_TEST_HOME "/config", 1);
    setenv("XDG_DATA_HOME", TALVO_TEST_HOME "/data", 1);
    setenv("XDG_CACHE_HOME", TALVO_TEST_HOME "/cache", 1);
    // The browser control refuses to start as root with its sandbox on (CI runs as root).
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    return true;
}();

} // namespace
