#pragma once

namespace platform {

/// The running application of the current engine. The headless loop does not act on these; it records them.
class Application {
public:
    /// Records a quit request; the program's loop reads quitRequested() and ends.
    static void quit();
    static bool quitRequested();
    /// Target frame rate (-1: platform default). Stored only: the headless loop does not sleep.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    /// Always false: there is no editor.
    static bool isEditor() { return false; }
};

}  // namespace platform
