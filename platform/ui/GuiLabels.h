#pragma once
#include <string>
#include <vector>

#include "platform/core/EngineService.h"

namespace platform {

/// One immediate-mode label: a screen rectangle in pixels and its text.
struct GuiLabel {
    /// Rectangle in pixels, origin top left as the UI pass gives it.
    float x = 0, y = 0, w = 0, h = 0;
    /// Label text.
    std::string text;
};

/// Immediate-mode labels drawn during the UI pass; the list is emptied at each frame's begin.
class GuiLabels : public EngineService {
public:
    /// Created by the first label() of an engine.
    explicit GuiLabels(Engine& engine) : EngineService(engine) {}

    /// Adds a label to this frame's list (call from onGuiPass); ignored when no engine exists.
    static void label(float x, float y, float w, float h, const std::string& text);
    /// Labels of the current frame in call order (empty when none were drawn).
    static const std::vector<GuiLabel>& current();

    /// Empties the list for the new frame.
    void frameBegin() override;

private:
    void add(float x, float y, float w, float h, const std::string& text);

    std::vector<GuiLabel> labels_;
    std::vector<std::string> spare_;  // texts of cleared labels, reused so steady frames do not allocate
};

}  // namespace platform
