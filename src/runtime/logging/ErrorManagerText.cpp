#include "runtime/logging/ErrorManagerText.h"

#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/log/Log.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo {

void ErrorManagerText::show(int32_t level, std::string_view text, std::string_view loggerName) {
    if (auto proxy = Contexts::available(contexts::ErrorManager)) {
        IErrorManager::Stub(proxy).showErrorText(level, Text(std::string(text)));
        return;
    }
    const auto& logger = *Log::instance().getLogger(loggerName);
    if (level == ErrorLevel::INFO || level == ErrorLevel::DEBUG)
        logger.info(text);
    else if (level == ErrorLevel::WARNING)
        logger.warn(text);
    else
        logger.error(text);
}

}  // namespace kalvo
