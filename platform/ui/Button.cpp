/*
 * Passes a click on to onClick unless the button is inactive.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::click() {
    if (!isActiveAndEnabled()) return;
    onClick.invoke();
}

}  // namespace platform
