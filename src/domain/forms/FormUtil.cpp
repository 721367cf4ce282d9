/*
 * Sends a form to a remote operation and finds the components that show its properties. The
 * configuration is held per runtime and read again at each use. A send goes through the configured
 * manager or, when no manager function is set, through the context registry. Both ways wrap the
 * form in a FormCommitResponder, which leads the answer back to it, and pass the form ahead of the
 * extra arguments.
 */
#include "domain/forms/FormUtil.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "domain/forms/FormBase.h"
#include "domain/forms/FormCommitResponder.h"
#include "platform/log/Log.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

struct FormUtilState {
    FormUtil::Configuration configuration;
};

FormUtilState& state() {
    return platform::perRuntime<FormUtilState>();
}

}  // namespace

void FormUtil::configure(Configuration configuration) {
    state().configuration = std::move(configuration);
}

const FormUtil::Configuration& FormUtil::configuration() {
    return state().configuration;
}

bool FormUtil::commitFormAtDestination(FormBase& form, const Text& destination, const Text& operation, Args extra) {
    if (!form.validateForm()) return false;
    // Unlike FormBase::commitForm, this sends a valid form even when no change is recorded.
    return commitForm(form, destination, operation, extra);
}

bool FormUtil::commitForm(FormBase& form, const Text& destination, const Text& operation, Args extra) {
    const Configuration& c = configuration();
    std::shared_ptr<IKalvoRPCManager> manager = c.rpcManager ? c.rpcManager() : nullptr;
    // The registry is tried only when no manager function is set. A function that returns null
    // makes the send fail instead.
    if (!manager && !c.rpcManager && Runtime::current().instance<Contexts>()) {
        return commitThroughContexts(form, destination, operation, extra);
    }
    if (!manager) {
        trace(Text("FormUtil has not been configured with contexts"));
        return false;
    }
    // The form must already be owned by a shared_ptr; the responder shares that ownership until
    // the answer is in.
    auto self = std::static_pointer_cast<FormBase>(form.shared_from_this());
    auto responder = std::make_shared<FormCommitResponder>(self);
    ValueList args;
    args.reserve(extra.size() + 1);
    args.emplace_back(std::static_pointer_cast<Object>(self));
    args.insert(args.end(), extra.begin(), extra.end());
    if (form.commitUninterceptable()) {
        manager->callRemoteMethodUninterceptable(destination, operation, std::move(responder), args);
    } else {
        manager->callRemoteMethod(destination, operation, std::move(responder), args);
    }
    return true;
}

bool FormUtil::commitThroughContexts(FormBase& form, const Text& destination, const Text& operation, Args extra) {
    std::shared_ptr<CallProxy> rpc = Contexts::available(contexts::RPCManager);
    if (!rpc) {
        trace(Text("FormUtil has not been configured with contexts"));
        return false;
    }
    auto self = std::static_pointer_cast<FormBase>(form.shared_from_this());
    auto responder = std::make_shared<FormCommitResponder>(self);
    // This call goes by method name, so destination, operation and responder lead the list, in the
    // order the manager's own methods take them.
    ValueList args{Value(destination), Value(operation), Value(std::static_pointer_cast<Object>(responder)),
                   Value(std::static_pointer_cast<Object>(self))};
    args.insert(args.end(), extra.begin(), extra.end());
    rpc->call(form.commitUninterceptable() ? "callRemoteMethodUninterceptable" : "callRemoteMethod", Args(args));
    return true;
}

UIComponentPtr FormUtil::getUIComponent(const UIComponentPtr& root, const Text& name, bool deep) {
    if (!root) return nullptr;
    // A member of that name settles the search: if it is not a UIComponent the result is null, and
    // the children are not tried.
    if (root->hasMember(name)) return std::dynamic_pointer_cast<UIComponent>(root->member(name));
    if (deep) return getChildByNameRecursive(name, root);
    return std::dynamic_pointer_cast<UIComponent>(root->getChildByName(name.view()));
}

UIComponentPtr FormUtil::getChildByNameRecursive(const Text& name, const UIComponentPtr& parent) {
    if (!parent) return nullptr;
    // Direct children are tried before any descent. After that the search is depth first, so a
    // deep match under an early child wins over a shallower one under a later child.
    if (auto direct = std::dynamic_pointer_cast<UIComponent>(parent->getChildByName(name.view()))) return direct;
    for (int i = 0; i < parent->numChildren(); ++i) {
        auto child = std::dynamic_pointer_cast<UIComponent>(parent->getChildAt(i));
        // A child that is not a UIComponent is skipped together with all it contains.
        if (!child) continue;
        if (auto hit = getChildByNameRecursive(name, child)) return hit;
    }
    return nullptr;
}

Text FormUtil::getPropertyForComponent(const UIComponentPtr& component) {
    const Configuration& c = configuration();
    return c.propertyForComponent ? c.propertyForComponent(component) : Text();
}

}  // namespace kalvo
