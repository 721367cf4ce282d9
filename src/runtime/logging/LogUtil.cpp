/*
 * Builds category strings and wraps them in loggers. Class names, context names and clip ids each
 * have their own category method, which puts the optional prefix in front; the logger getters pass
 * the result to make. Nothing is kept between calls.
 */
#include "runtime/logging/LogUtil.h"

#include <nlohmann/json.hpp>

#include "platform/value/ClassInfo.h"
#include "runtime/logging/KalvoLogger.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

std::string withPrefix(std::string_view prefix, std::string name) {
    if (prefix.empty()) return name;
    return std::string(prefix) + "." + name;
}

std::shared_ptr<IKalvoLogger> make(std::string category) {
    return std::make_shared<KalvoLogger>(Text(category));
}

}  // namespace

// Swaps characters one for one, so the length stays the same and dots survive: "com.kalvo::World"
// becomes "com.kalvo--World". Different names can end up equal, as "a/b" and "a:b" both give
// "a-b".
std::string LogUtil::cleanCategory(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (categoryDisallowedCharacters.find(c) != std::string_view::npos) c = '-';
    return out;
}

std::string LogUtil::classCategory(std::string_view qualifiedClassName, std::string_view prefix) {
    std::string name(qualifiedClassName);
    // Only the last separator turns into a dot, so "a::b::C" gives "a::b.C"; a name without one
    // stays as it is.
    if (auto at = name.rfind("::"); at != std::string::npos) name.replace(at, 2, ".");
    return withPrefix(prefix, std::move(name));
}

std::string LogUtil::contextCategory(std::string_view contextName, std::string_view prefix) {
    // The prefix is added after the cleaning and is therefore used as given: "a::B" with prefix
    // "x" gives "x.ctx.a--B".
    return withPrefix(prefix, "ctx." + cleanCategory(contextName));
}

std::string LogUtil::clipCategory(std::string_view id, std::string_view prefix) {
    return withPrefix(prefix, "ex." + cleanCategory(id));
}

std::shared_ptr<IKalvoLogger> LogUtil::getLogger(std::string_view qualifiedClassName, std::string_view prefix) {
    return make(classCategory(qualifiedClassName, prefix));
}

std::shared_ptr<IKalvoLogger> LogUtil::getLogger(const ClassInfo& cls, std::string_view prefix) {
    return getLogger(cls.qualifiedName(), prefix);
}

// Takes the category as it stands, with neither cleaning nor prefix.
std::shared_ptr<IKalvoLogger> LogUtil::getLoggerForCategory(std::string_view category) {
    return make(std::string(category));
}

std::shared_ptr<IKalvoLogger> LogUtil::getLoggerForContext(const IContextFacade& facade, std::string_view prefix) {
    return getLoggerForContextName(facade.getContext().view(), prefix);
}

std::shared_ptr<IKalvoLogger> LogUtil::getLoggerForContextName(std::string_view contextName, std::string_view prefix) {
    return make(contextCategory(contextName, prefix));
}

std::shared_ptr<IKalvoLogger> LogUtil::getLoggerForAdoptableMovieClip(std::string_view id, std::string_view prefix) {
    return make(clipCategory(id, prefix));
}

// Going through the JSON library escapes quotes and backslashes in the code, and the indent of -1
// keeps the token on one line.
std::string LogUtil::getFaultCodeTokenString(std::string_view faultCode) {
    nlohmann::json token = nlohmann::json::object();
    token["faultCode"] = std::string(faultCode);
    // Invalid UTF-8 in a code must not make logging fail.
    return "$" + token.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kalvo
