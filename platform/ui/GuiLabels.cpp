#include "platform/ui/GuiLabels.h"

#include "platform/core/Engine.h"

namespace platform {

void GuiLabels::label(float x, float y, float w, float h, const std::string& text) {
    Engine::current("GUI labels (GuiLabels)").service<GuiLabels>().add(x, y, w, h, text);
}

const std::vector<GuiLabel>& GuiLabels::current() {
    static const std::vector<GuiLabel> none;
    GuiLabels* s = Engine::current("GUI labels (GuiLabels)").findService<GuiLabels>();
    return s ? s->labels_ : none;
}

void GuiLabels::add(float x, float y, float w, float h, const std::string& text) {
    GuiLabel l{x, y, w, h, {}};
    if (!spare_.empty()) {
        l.text = std::move(spare_.back());
        spare_.pop_back();
    }
    l.text.assign(text);
    labels_.push_back(std::move(l));
}

void GuiLabels::frameBegin() {
    for (GuiLabel& l : labels_) spare_.push_back(std::move(l.text));
    labels_.clear();
}

}  // namespace platform
