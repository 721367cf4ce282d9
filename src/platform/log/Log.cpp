/*
 * Expands a logger's message and parameters into text, masks the stored secrets in it and hands it
 * to the registered targets that accept its level and category. Trace lines take a separate path:
 * they are masked the same way, then go to the trace listeners instead of the targets. Loggers,
 * targets and secrets are held by the Log object that instance() looks up per runtime.
 */
#include "platform/log/Log.h"

#include <cstdio>

#include "platform/util/ParseNumber.h"
#include "platform/value/Coerce.h"
#include "platform/value/PerRuntime.h"

namespace kalvo::platform {

std::string_view levelName(LogEventLevel level) {
    switch (level) {
        case LogEventLevel::DEBUG:
            return "DEBUG";
        case LogEventLevel::INFO:
            return "INFO";
        case LogEventLevel::WARN:
            return "WARN";
        case LogEventLevel::ERROR:
            return "ERROR";
        case LogEventLevel::FATAL:
            return "FATAL";
        default:
            return "ALL";
    }
}

// The level must reach the target's own and at least one filter must match, so a target with an
// empty filter list accepts nothing.
bool LogTarget::accepts(LogEventLevel level, std::string_view category) const {
    if (static_cast<int>(level) < static_cast<int>(level_)) return false;
    for (const auto& f : filters_) {
        if (!f.empty() && f.back() == '*') {
            // A trailing * compares only what stands before it: "app.*" takes "app.net" but not
            // "app", and "*" alone takes every category.
            if (category.substr(0, f.size() - 1) == std::string_view(f).substr(0, f.size() - 1)) return true;
        } else if (category == f) {
            return true;
        }
    }
    return false;
}

Text formatLogMessage(std::string_view message, std::initializer_list<Value> params) {
    return formatLogArgs(message, Args(params.begin(), params.size()));
}

// Replaces {n} by the text of parameter n: "{1}-{0}" with a and b gives "b-a". Braces that are
// empty, hold a non-digit or name no parameter stay as written.
Text formatLogArgs(std::string_view message, Args params) {
    if (params.empty()) return Text(message);
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '{') {
            std::size_t close = message.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = message.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    // Digits beyond any parameter count name no parameter.
                    const std::size_t index = parseInteger<std::size_t>(digits).value_or(params.size());
                    if (index < params.size()) {
                        out += toDisplayText(params[index]).view();
                        // Continues after the brace in the message, so braces inside an inserted
                        // value are not expanded.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += message[i];
    }
    return Text(out);
}

void Logger::log(LogEventLevel level, std::string_view message, std::initializer_list<Value> params) const {
    Log::instance().dispatch(level, category_.view(), formatLogMessage(message, params));
}

void Logger::logArgs(LogEventLevel level, std::string_view message, Args params) const {
    Log::instance().dispatch(level, category_.view(), formatLogArgs(message, params));
}

Log::Log() = default;

Log& Log::instance() {
    return platform::perRuntime<Log>();
}

std::shared_ptr<Logger> Log::getLogger(std::string_view category) {
    auto& slot = loggers_[std::string(category)];
    // One logger per category: later calls share the first one.
    if (!slot) slot = std::make_shared<Logger>(Text(category));
    return slot;
}

void Log::addTarget(std::shared_ptr<LogTarget> target) {
    for (const auto& t : targets_)
        if (t == target) return;
    targets_.push_back(std::move(target));
}

void Log::removeTarget(const LogTarget& target) {
    std::erase_if(targets_, [&](const auto& t) { return t.get() == &target; });
}

void Log::setTargetLevel(const std::shared_ptr<LogTarget>& target, LogEventLevel level) {
    target->setLevel(level);
    addTarget(target);
}

// Nested calls run up to three deep; a fourth is dropped.
void Log::dispatch(LogEventLevel level, std::string_view category, const Text& message) {
    // A target that logs while it handles an entry (a remote log call that warns) must not loop.
    if (dispatchDepth_ > 2) return;
    ++dispatchDepth_;
    // Iterates over a copy, so a target may add or remove targets while it handles an entry, and
    // those in the copy stay alive.
    auto targets = targets_;
    const Text scrubbed = scrub(message);
    const LogEntry entry{level, category, scrubbed};
    try {
        for (const auto& t : targets)
            if (t->accepts(level, category)) t->logEvent(entry);
    } catch (...) {
        // Without this, each throwing target would leave the depth raised, and after three of them
        // every entry would be dropped.
        --dispatchDepth_;
        throw;
    }
    --dispatchDepth_;
}

void Log::trace(const Text& raw) {
    const Text line = scrub(raw);
    if (traceListeners_.empty()) {
        std::fprintf(stderr, "%s\n", line.data());
        return;
    }
    traceListeners_.notify(line);
}

// Setting a name again replaces its value; an empty value just removes it. scrub relies on no
// stored value being empty, since its search would never advance past one.
void Log::setSecret(std::string_view name, std::string_view value) {
    std::erase_if(secrets_, [&](const auto& s) { return s.first == name; });
    if (!value.empty()) secrets_.emplace_back(std::string(name), std::string(value));
}

// Applies the secrets one after another, each to the result of the one before.
Text Log::scrub(const Text& text) const {
    if (secrets_.empty() || text.empty()) return text;
    std::string out;
    bool changed = false;
    std::string_view rest = text.view();
    for (const auto& [name, secret] : secrets_) {
        if (rest.find(secret) == std::string_view::npos) continue;
        std::string next;
        std::size_t from = 0;
        for (std::size_t at = rest.find(secret); at != std::string_view::npos; at = rest.find(secret, from)) {
            next.append(rest.substr(from, at - from));
            next.append(secretMask);
            from = at + secret.size();
        }
        next.append(rest.substr(from));
        out = std::move(next);
        // rest views out, so the next pass builds its result in a fresh string before out is
        // overwritten.
        rest = out;
        changed = true;
    }
    return changed ? Text(out) : text;
}

Subscription Log::onTrace(std::function<void(const Text&)> listener) {
    return traceListeners_.add(std::move(listener));
}

void trace(const Text& line) {
    Log::instance().trace(line);
}

}  // namespace kalvo::platform
