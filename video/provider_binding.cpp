// Installing a provider, and the default display behind the services.
#include <textwin/int10.h>
#include <textwin/simulated_display.h>

#include "provider_binding.h"

using namespace textwin::detail;

namespace textwin {

SimulatedDisplay &default_simulated_display() {
    return default_display();
}

} // namespace textwin

extern "C" {

void int10_set_provider(VideoProvider provider, void *context) {
    installed_provider = provider;
    installed_context = provider != nullptr ? context : nullptr;
}

VideoProvider int10_get_provider(void **context) {
    if (context != nullptr) {
        *context = installed_context;
    }
    return installed_provider;
}

} // extern "C"
