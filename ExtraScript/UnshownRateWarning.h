#pragma once

/// The warning of a frame-rate label whose smoothed count cannot be shown: it says whether the smoothed frame time
/// is 0 or the rate is merely too large, once per cause until a count is shown again.
class UnshownRateWarning {
public:
    /// Warns for `owner` (the component's name in the line), unless this cause was the last one warned.
    void report(const char* owner, float smoothedFrameTime);
    /// A count was shown: the next cause warns again.
    void shown() { reported_ = Cause::None; }

private:
    enum class Cause { None, ZeroFrameTime, RateTooLarge };
    Cause reported_ = Cause::None;
};
