#pragma once
#include <string>
#include <vector>

/// Reports a missing scene reference once per component and field, so a per-frame step that cannot run
/// logs one warning instead of one a frame.
class SetupWarnings {
public:
    /// True when `present`; otherwise logs "<component>: '<field>' is not set; <consequence>" the first time.
    bool require(bool present, const char* component, const char* field, const char* consequence = "skipped");

private:
    std::vector<const char*> reported_;
};
