/*
 * Gives the base classes' name and lifecycle methods bodies that throw, so a call reaching a
 * method that was not overridden fails at once. The ControllerMediator defaults also log their
 * text at debug level first; those of Proxy only throw.
 */
#include "runtime/mvc/ControllerMediator.h"

#include "platform/log/Log.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Being noreturn, it lets getMediatorName end without a return value.
[[noreturn]] void abstractMember(std::string_view text) {
    Log::instance().getLogger("com.kalvo.core.mvc.ControllerMediator")->debug(text);
    throw Error(Text(text));
}

}  // namespace

Text ControllerMediator::getMediatorName() const {
    abstractMember("abstract method getMediatorName needs to be overridden");
}
void ControllerMediator::initialize() {
    abstractMember("abstract method initialize needs to be overridden");
}
void ControllerMediator::dispose() {
    abstractMember("abstract method dispose needs to be overridden");
}

Text Proxy::getProxyName() const {
    throw Error("abstract method getProxyName needs to be overriden");
}
void Proxy::initialize() {
    throw Error("abstract method initialize has to be overriden");
}
void Proxy::dispose() {
    throw Error("abstract method dispose needs to be overriden");
}

}  // namespace kalvo
