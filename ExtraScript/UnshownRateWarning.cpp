/*
 * Logs why a frame rate cannot be shown, and holds back repeats of the same cause until shown()
 * clears it.
 */
#include "ExtraScript/UnshownRateWarning.h"

#include <string>

#include "platform/core/Log.h"

void UnshownRateWarning::report(const char* owner, float smoothedFrameTime) {
    const Cause why = smoothedFrameTime == 0.0f ? Cause::ZeroFrameTime : Cause::RateTooLarge;
    // Only the latest cause is remembered, so causes that alternate warn at each change.
    if (reported_ == why) return;
    reported_ = why;
    platform::Log::warning(std::string(owner) +
                           (why == Cause::ZeroFrameTime
                                ? ": the smoothed frame time is 0; the frame rate text is left unchanged."
                                : ": the smoothed frame rate is too large to show; the frame rate text is left "
                                  "unchanged."));
}
