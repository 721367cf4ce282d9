/*
 * Turns a level, a message and its values into one text and hands it to the platform trace. The
 * level only picks the label; no entry is held back by it. log fills the message through
 * substituteEach directly, so a lone array there is one value, while substitute unpacks it first.
 */
#include "core/adapter/TraceLogger.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/value/Coerce.h"

namespace kalvo::cliplib {

// A null category is kept as an empty text; the line then has two spaces between the level and the
// message.
TraceLogger::TraceLogger(Text category) : category_(category.isNull() ? Text("") : std::move(category)) {}

Text TraceLogger::logLevelToLevelValue(int level) {
    switch (level) {
        case INFO:
            return Text("INFO");
        case WARN:
            return Text("WARN");
        case ERROR:
            return Text("ERROR");
        case FATAL:
            return Text("FATAL");
        default:
            return Text("DEBUG");
    }
}

Text TraceLogger::substituteEach(const Text& text, Args values) {
    if (text.isNull()) return Text("");
    std::string out = text.str();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const std::string replacement = platform::toDisplayText(values[i]).str();
        // Replace left to right, never rescanning what was put in.
        for (std::size_t at = out.find(placeholder); at != std::string::npos;
             at = out.find(placeholder, at + replacement.size())) {
            // With "{0}-{0}" and the value "ab", the hit at 0 gives "ab-{0}" and the search goes
            // on at 2. Starting after the inserted text also keeps a value that holds its own
            // placeholder from looping for ever.
            out.replace(at, placeholder.size(), replacement);
        }
    }
    return Text(out);
}

Text TraceLogger::substitute(const Text& text, Args values) {
    if (values.size() == 1) {
        if (auto list = values[0].as<Array>()) return substituteEach(text, Args(list->items()));
    }
    return substituteEach(text, values);
}

void TraceLogger::log(int level, const Text& message, Args values) {
    // "[{0}] {1} {2}", built directly so braces in the category or message are kept as they are.
    platform::trace(Text("[" + logLevelToLevelValue(level).str() + "] " + category().str() + " " +
                         substituteEach(message, values).str()));
}

}  // namespace kalvo::cliplib
