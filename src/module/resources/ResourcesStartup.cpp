#include "core/queue/Queue.h"
#include "core/vm/StartupPhases.h"
#include "module/resources/KalvoResourceManager.h"
#include "module/resources/LocaleBundleLoader.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"

namespace kalvo {

namespace {

void wireLocaleBundles(const BootstrapServices& services) {
    // The locale manager fetches the bundles a selected locale lacks through the loading queue.
    LocaleBundleLoader::install(services.loadingQueue);
    // The locale bundles that contexts declare come from the locale folder like those of a
    // selected locale.
    services.contextManager.setBundleLoader([](const Text& bundle) {
        KalvoResourceManager::loadBundle(bundle, Text(KalvoResourceManager::DEFAULT_LOCALE));
    });
}

}  // namespace

// Called by the library's register function (declared there).
void installLocaleBundles(Runtime& runtime) {
    StartupPhases::of(runtime).onBootstrap(&wireLocaleBundles);
}

}  // namespace kalvo
