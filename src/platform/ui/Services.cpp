// The current services.
#include "ui/Services.h"

#include "QtServices.h"

namespace ui {

namespace {
Services*& current() {
    static Services* installed = nullptr;
    return installed;
}
} // namespace

Services& services() {
    // Built on the first call, so code running during static initialisation can use it too. A null
    // current() selects it.
    static QtServices qtServices;
    return current() ? *current() : qtServices;
}

Services* setServices(Services* s) {
    Services* previous = current();
    current() = s;
    return previous;
}

} // namespace ui
