/*
 * Collects a frame's labels and recycles their strings: frameBegin moves the old texts to spare_,
 * and add takes them back from there.
 */
#include "platform/ui/GuiLabels.h"

#include "platform/core/Engine.h"

namespace platform {

void GuiLabels::label(float x, float y, float w, float h, const std::string& text) {
    if (Engine* e = Engine::currentOrNull()) e->service<GuiLabels>().add(x, y, w, h, text);
}

const std::vector<GuiLabel>& GuiLabels::current() {
    // Returned by reference when there is no service, so it has to outlive the call.
    static const std::vector<GuiLabel> none;
    Engine* e = Engine::currentOrNull();
    GuiLabels* s = e ? e->findService<GuiLabels>() : nullptr;
    return s ? s->labels_ : none;
}

void GuiLabels::add(float x, float y, float w, float h, const std::string& text) {
    GuiLabel l{x, y, w, h, {}};
    if (!spare_.empty()) {
        l.text = std::move(spare_.back());
        spare_.pop_back();
    }
    // Overwrites the recycled text, reusing its buffer when the new text fits.
    l.text.assign(text);
    labels_.push_back(std::move(l));
}

void GuiLabels::frameBegin() {
    for (GuiLabel& l : labels_) spare_.push_back(std::move(l.text));
    labels_.clear();
}

}  // namespace platform
