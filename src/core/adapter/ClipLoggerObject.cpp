/*
 * Presents a native logger as an object with callable members, under the same names that
 * AdopterLogger looks up. Each function takes its arguments by position, fills in defaults for
 * missing ones and passes the remainder on as values.
 */
#include "core/adapter/ClipLoggerObject.h"

#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

Text textAt(Args a, std::size_t i) {
    return i < a.size() && !a[i].isNullish() ? platform::toDisplayText(a[i]) : Text("");
}
// For log(level, "m", 1, 2), starting at 2 leaves 1 and 2. With the level alone, 2 is past the end
// and the result is empty.
Args restFrom(Args a, std::size_t i) {
    return i < a.size() ? a.subspan(i) : Args();
}

// Only the listed levels are cast to the enum; any other number counts as DEBUG.
LogEventLevel levelOf(const Value& v) {
    const int32_t n = platform::toInt32(v);
    switch (n) {
        case static_cast<int>(LogEventLevel::DEBUG):
        case static_cast<int>(LogEventLevel::INFO):
        case static_cast<int>(LogEventLevel::WARN):
        case static_cast<int>(LogEventLevel::ERROR):
        case static_cast<int>(LogEventLevel::FATAL):
            return static_cast<LogEventLevel>(n);
        default:
            return LogEventLevel::DEBUG;
    }
}

}  // namespace

ClipLoggerObject::ClipLoggerObject(std::shared_ptr<IKalvoLogger> logger) : logger_(std::move(logger)) {
    // The functions hold the logger itself, not this object, so no cycle keeps either alive.
    auto l = logger_;
    // This helper captures the object but is used only during construction. The functions it
    // stores must capture just the logger.
    auto add = [this](const char* name, Function::Fn fn) {
        members().set(Text(name), Value(std::make_shared<Function>(std::move(fn), Text(name))));
    };
    // The category is copied once, so a later change in the logger does not show here.
    members().set(Text("category"), Value(l->category()));
    add("log", [l](Args a) {
        // The text is a temporary that lives until this call returns, so the logger must not keep
        // the view.
        l->log(levelOf(a.empty() ? Value() : a[0]), textAt(a, 1).view(), restFrom(a, 2));
        return Value();
    });
    add("debug", [l](Args a) {
        l->debug(textAt(a, 0).view(), restFrom(a, 1));
        return Value();
    });
    add("info", [l](Args a) {
        l->info(textAt(a, 0).view(), restFrom(a, 1));
        return Value();
    });
    add("warn", [l](Args a) {
        l->warn(textAt(a, 0).view(), restFrom(a, 1));
        return Value();
    });
    add("error", [l](Args a) {
        l->error(textAt(a, 0).view(), restFrom(a, 1));
        return Value();
    });
    add("fatal", [l](Args a) {
        l->fatal(textAt(a, 0).view(), restFrom(a, 1));
        return Value();
    });
    add("warnWithFault", [l](Args a) {
        l->warnWithFault(textAt(a, 0).view(), textAt(a, 1).view(), restFrom(a, 2));
        return Value();
    });
    add("errorWithFault", [l](Args a) {
        l->errorWithFault(textAt(a, 0).view(), textAt(a, 1).view(), restFrom(a, 2));
        return Value();
    });
    add("fatalWithFault", [l](Args a) {
        l->fatalWithFault(textAt(a, 0).view(), textAt(a, 1).view(), restFrom(a, 2));
        return Value();
    });
}

}  // namespace kalvo
