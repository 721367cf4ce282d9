/*
 * Requests each bundle from the property manager and strikes its name from waiting_ once it is
 * settled; the last one struck runs the callback. Bundles that are ready settle inside start,
 * pending ones later through a responder. Failures are logged and then go through completed as
 * well, so one bad bundle cannot hold up the callback.
 */
#include "module/tasks/controller/PropertyBundleLoader.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "module/tasks/controller/TaskLog.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

std::shared_ptr<PropertyBundleLoader> PropertyBundleLoader::load(std::vector<std::string> bundles,
                                                                 std::function<void()> done) {
    auto loader = std::make_shared<PropertyBundleLoader>();
    // Each bundle once, in the order given.
    for (auto& bundle : bundles)
        if (std::find(loader->waiting_.begin(), loader->waiting_.end(), bundle) == loader->waiting_.end())
            loader->waiting_.push_back(std::move(bundle));
    loader->done_ = std::move(done);
    // The loader owns itself from here on, since the responders hold it only weakly and the caller
    // may drop the returned pointer.
    loader->self_ = loader;
    // With no names, completed would never run, so the callback and the release of self_ happen
    // here.
    if (loader->waiting_.empty()) {
        auto finish = std::move(loader->done_);
        loader->self_.reset();
        if (finish) finish();
        return loader;
    }
    loader->start();
    return loader;
}

void PropertyBundleLoader::start() {
    // A copy, because completed erases from waiting_ while this loop is still running.
    const auto bundles = waiting_;
    auto properties = Contexts::available(contexts::PropertyManager);
    for (const auto& bundle : bundles) {
        if (!properties) {
            failed(bundle, Value(Text("no property manager")));
            continue;
        }
        try {
            properties->as<IPropertyManager>().ensureBundle(Text(bundle));
            // A return without an exception means the bundle has nothing left to wait for.
            completed(bundle);
        } catch (ItemPendingError& pending) {
            std::weak_ptr<PropertyBundleLoader> weak = self_;
            pending.addResponder(
                responder(weak, &PropertyBundleLoader::completed, &PropertyBundleLoader::failed, bundle));
        } catch (const std::exception& e) {
            failed(bundle, Value(Text(e.what())));
        }
    }
}

void PropertyBundleLoader::failed(const std::string& bundle, const Value& fault) {
    std::string text;
    if (auto event = fault.as<FaultEvent>(); event && event->fault)
        text = event->fault->faultString.str();
    else
        text = platform::toDisplayText(fault).str();
    TaskLog::send(kShortMessage, "[object PropertyBundleLoader]", "bundle: " + bundle + "\n error: " + text,
                  kFaultCode);
    completed(bundle);
}

void PropertyBundleLoader::completed(const std::string& bundle) {
    auto at = std::find(waiting_.begin(), waiting_.end(), bundle);
    // A name already struck is ignored, so a repeated answer cannot run the callback again.
    if (at == waiting_.end()) return;
    waiting_.erase(at);
    if (!waiting_.empty()) return;
    auto done = std::move(done_);
    done_ = nullptr;
    // Ends the self-ownership but holds the loader until this method returns; clearing self_
    // directly could destroy the object while its own code still runs.
    auto keep = std::move(self_);
    if (done) done();
}

}  // namespace kalvo
