/*
 * Forms one debug line from the type name of a source value and the texts of further values, and
 * logs it under the tracer's category.
 */
#include "runtime/logging/Trazer.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

namespace kalvo {

std::string Trazer::qualifiedClassName(const Value& v) {
    // An object value with a null pointer has no class to ask, so it falls through to the tests
    // below.
    if (v.isObject() && v.asObject()) return std::string(v.asObject()->classInfo().qualifiedName());
    if (v.isText()) return "String";
    if (v.isBool()) return "Boolean";
    if (v.isInt()) return "int";
    if (v.isNumber()) return "Number";
    if (v.isNull()) return "null";
    // Whatever matches none of the tests above ends up here.
    return "void";
}

void Trazer::traze(const Value& source, Args rest) {
    std::string line = "[" + qualifiedClassName(source) + "]";
    for (const auto& v : rest) line += " " + toDisplayText(v).str();
    platform::Logger(Text(category)).log(LogEventLevel::DEBUG, line);
}

}  // namespace kalvo
