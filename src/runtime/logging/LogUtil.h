#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/ClassInfo.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

class IContextFacade;

// Makes the client's loggers and forms their categories. Each call gives a new logger.
class LogUtil {
public:
    // "pkg.Class" from a qualified class name "pkg::Class" (or a class's reflection record);
    // with a prefix: prefix + "." + that.
    static std::shared_ptr<IKalvoLogger> getLogger(std::string_view qualifiedClassName, std::string_view prefix = {});
    static std::shared_ptr<IKalvoLogger> getLogger(const ClassInfo& cls, std::string_view prefix = {});
    static std::shared_ptr<IKalvoLogger> getLoggerForCategory(std::string_view category);
    // "ctx." + the cleaned context name: context loggers never reach the server log.
    static std::shared_ptr<IKalvoLogger> getLoggerForContext(const IContextFacade& facade,
                                                             std::string_view prefix = {});
    static std::shared_ptr<IKalvoLogger> getLoggerForContextName(std::string_view contextName,
                                                                 std::string_view prefix = {});
    // "ex." + the cleaned clip id: clip loggers never reach the server log either.
    static std::shared_ptr<IKalvoLogger> getLoggerForAdoptableMovieClip(std::string_view id,
                                                                        std::string_view prefix = {});

    // "$" followed by {"faultCode":"<code>"}.
    static std::string getFaultCodeTokenString(std::string_view faultCode);

    // The category forms, for code that needs the text without a logger.
    static std::string classCategory(std::string_view qualifiedClassName, std::string_view prefix = {});
    static std::string contextCategory(std::string_view contextName, std::string_view prefix = {});
    static std::string clipCategory(std::string_view id, std::string_view prefix = {});
    // Replaces each character the framework does not allow in a category by "-".
    static std::string cleanCategory(std::string_view text);
    static constexpr std::string_view categoryDisallowedCharacters = "[]~$^&/(){}><+=`!#%?,:;'\"";
};

}  // namespace kalvo
