/*
 * Holds property bundles by domain and name and fills the placeholders of a text from them. A
 * caller ensures a bundle first: while it loads, the ensure call throws ItemPendingError, and once
 * it has arrived the same call returns quietly. An entry in domains_ is either loading, with its
 * pending error and reference, or loaded, with its entries. The reading methods start no load, so
 * a bundle that has not arrived reads as having no values.
 */
#include "module/properties/PropertyManager.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.properties.PropertyManager");
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the run of word characters from `at`.
std::size_t wordEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && isWordChar(text[at])) ++at;
    // Equals the given start when no word character stands there, so an empty word is a run of
    // length zero.
    return at;
}

std::string withoutCarriageReturns(std::string_view text) {
    std::string out(text);
    std::erase(out, '\r');
    return out;
}

}  // namespace

PropertyManager::~PropertyManager() = default;

void PropertyManager::initialize() {
    auto user = Contexts::available(contexts::User);
    // Without a user context, or without the user's data below, the current domain stays as it
    // was.
    if (!user) return;
    if (auto data = user->as<IUserHost>().authUser()) currentDomain_ = data->currentDomain();
}

void PropertyManager::dispose() {}

std::string PropertyManager::addressOf(std::string_view bundleName, int32_t domainId) {
    // The run of word characters must cover the whole name: for "a/b" it ends at 1 while the size
    // is 3, so the address comes back empty.
    if (bundleName.empty() || wordEnd(bundleName, 0) != bundleName.size()) return {};
    return std::string(kAddressPrefix) + std::string(bundleName) + "/" + std::to_string(domainId);
}

bool PropertyManager::isAbsent(const Value& value) {
    if (value.isNullish()) return true;
    const Text text = coerceText(value);
    // A single space counts as absent just like an empty text; two spaces are a value.
    return text.isNull() || text.view().empty() || text.view() == " ";
}

// Only switches the domain that is read; unlike updateDomain it asks for no bundles.
void PropertyManager::setDomain(int32_t domainId) {
    currentDomain_ = domainId;
}

void PropertyManager::ensureBundle(Text bundleName) {
    ensureBundleDomain(std::move(bundleName), currentDomain_);
}

void PropertyManager::ensureBundleDomain(Text bundleName, int32_t domainId) {
    const std::string name = bundleName.str();
    const std::string address = addressOf(name, domainId);
    // Bundle names come from declarations and room data: only word characters reach an address.
    if (address.empty()) {
        logger().warn("property bundle name refused: \"{0}\"", {Value(bundleName)});
        return;
    }
    Bundles& bundles = domains_[domainId];
    if (auto it = bundles.find(name); it != bundles.end()) {
        if (it->second.entries) return;
        // An entry without entries is still loading and holds its pending error, so a second
        // request throws that one instead of starting another load.
        throw ItemPendingError(*it->second.pending);
    }
    auto ref = std::make_shared<ObjectRefImpl>(Text(address));
    Value data;
    try {
        data = ref->getData();
    } catch (const ItemPendingError& pending) {
        Bundle& entry = bundles[name];
        // The entry owns the reference while it loads. The callbacks hold it weakly, and
        // loadingEntry matches it against this one.
        entry.ref = ref;
        entry.pending = pending;
        // Weak, so that a load under way does not keep the manager alive.
        std::weak_ptr<PropertyManager> weak = std::static_pointer_cast<PropertyManager>(shared_from_this());
        std::weak_ptr<ObjectRefImpl> weakRef = ref;
        // Added before the readers' responders: they find the bundle settled when they try again.
        entry.pending->addResponder(
            platform::responder(weak, &PropertyManager::arrived, &PropertyManager::failed, domainId, name, weakRef));
        // The caller has to learn that the bundle is not there yet, just as when it finds one
        // already loading.
        throw;
    }
    // There at once (the cache held it). A reference without data (no repository to ask) loads
    // nothing: the bundle stays absent, and the next ensure asks again.
    if (auto object = data.asObject()) bundles[name].entries = object;
}

// Null when the entry is gone, already filled or made by another load, so a late callback changes
// nothing.
PropertyManager::Bundle* PropertyManager::loadingEntry(int32_t domainId, const std::string& name,
                                                       const std::shared_ptr<ObjectRefImpl>& ref) {
    auto domain = domains_.find(domainId);
    if (domain == domains_.end()) return nullptr;
    auto it = domain->second.find(name);
    // Only the load that made the entry settles it.
    if (it == domain->second.end() || it->second.entries || !ref || it->second.ref != ref) return nullptr;
    return &it->second;
}

void PropertyManager::arrived(int32_t domainId, const std::string& name, const std::weak_ptr<ObjectRefImpl>& ref,
                              const Value& event) {
    Bundle* entry = loadingEntry(domainId, name, ref.lock());
    if (!entry) return;
    auto result = event.as<ResultEvent>();
    std::shared_ptr<Object> entries = result ? result->result.asObject() : nullptr;
    if (!entries) {
        // Not a table: read as an empty bundle rather than asked for again and again.
        logger().warn("property bundle {0} holds no entries", {Value(Text(addressOf(name, domainId)))});
        entries = std::make_shared<Object>();
    }
    // From here the bundle counts as loaded: ensureBundleDomain returns at its entries, and the
    // pending error and the reference are no longer needed.
    entry->entries = std::move(entries);
    entry->pending.reset();
    entry->ref.reset();
}

void PropertyManager::failed(int32_t domainId, const std::string& name, const std::weak_ptr<ObjectRefImpl>& ref) {
    // A late fault must not erase an entry that a newer load has made under the same name.
    if (!loadingEntry(domainId, name, ref.lock())) return;
    // Absent again: the next ensure starts a new load. The readers hear the fault themselves.
    domains_[domainId].erase(name);
}

const PropertyManager::Bundle* PropertyManager::loaded(std::string_view bundleName, int32_t domainId) const {
    auto domain = domains_.find(domainId);
    if (domain == domains_.end()) return nullptr;
    auto it = domain->second.find(bundleName);
    // A bundle still loading is treated like one never asked for, so the readers can use the
    // entries without a check.
    if (it == domain->second.end() || !it->second.entries) return nullptr;
    return &it->second;
}

bool PropertyManager::hasBundle(Text bundleName) {
    return loaded(bundleName.view(), currentDomain_) != nullptr;
}

Text PropertyManager::getBundleProp(Text bundleName, Text key, int32_t domainId) {
    // A domain of -1 stands for the current one.
    const Bundle* bundle = loaded(bundleName.view(), domainId == -1 ? currentDomain_ : domainId);
    if (!bundle) return Text();
    const Value value = bundle->entries->get(key.view());
    return isAbsent(value) ? Text() : coerceText(value);
}

// Gives the values without their keys, and an empty array, not null, for a bundle that is not
// loaded. Absent values are left out, and getBundleEntriesAmount counts the same way: the values
// "a", "" and " " give one entry.
std::shared_ptr<Array> PropertyManager::getBundleEntries(Text bundleName) {
    auto out = std::make_shared<Array>();
    if (const Bundle* bundle = loaded(bundleName.view(), currentDomain_)) {
        for (const auto& [key, value] : bundle->entries->members().entries())
            if (!isAbsent(value)) out->push(value);
    }
    return out;
}

int32_t PropertyManager::getBundleEntriesAmount(Text bundleName) {
    return static_cast<int32_t>(getBundleEntries(std::move(bundleName))->length());
}

void PropertyManager::updateDomain(int32_t domainId) {
    if (domainId == currentDomain_) return;
    const int32_t previous = currentDomain_;
    // Switched before the loads start, so a bundle still on its way reads as absent rather than
    // with the old domain's texts.
    currentDomain_ = domainId;
    // The names are copied first, so the walk over the old domain is over before
    // ensureBundleDomain adds entries to domains_. Bundles still loading in the old domain are
    // asked for too.
    std::vector<std::string> names;
    if (auto it = domains_.find(previous); it != domains_.end())
        for (const auto& [name, bundle] : it->second) names.push_back(name);
    for (const auto& name : names) {
        // The load goes on; nobody waits for it here.
        readIfLoaded([&] { ensureBundleDomain(Text(name), domainId); });
    }
}

// Copies the text piece by piece, with `copied` marking the end of what is already dealt with. If
// key b of bundle a holds "X", then in "1%{a.b}2" the placeholder starts at 1, the dot is at 4 and
// the brace at 6; "1" and "X" are appended, copied becomes 7, and the rest gives "1X2".
Text PropertyManager::replace(Text text, bool removeUnresolved) {
    if (text.isNull() || text.view().empty()) return text;
    const std::string_view in = text.view();
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = in.find("%{"); at != std::string_view::npos; at = in.find("%{", at)) {
        // "%{" bundle "." key "}", bundle and key of word characters, either may be empty.
        const std::size_t dot = wordEnd(in, at + 2);
        const std::size_t close = dot < in.size() && in[dot] == '.' ? wordEnd(in, dot + 1) : std::string_view::npos;
        if (close == std::string_view::npos || close >= in.size() || in[close] != '}') {
            // One character on, not past the whole run, so a good placeholder inside a broken one
            // is still found: in "%{a%{b.c}" the search goes on from 1 and finds the one at 3.
            ++at;
            continue;
        }
        const std::string_view bundle = in.substr(at + 2, dot - at - 2);
        const std::string_view key = in.substr(dot + 1, close - dot - 1);
        // Null when the bundle is not loaded or the value counts as absent; removeUnresolved then
        // decides whether the placeholder is dropped or stays as written.
        const Text value = getBundleProp(Text(bundle), Text(key));
        out.append(in.substr(copied, at - copied));
        // An inserted value is never read again for placeholders, and brings no carriage return.
        if (!value.isNull())
            out += withoutCarriageReturns(value.view());
        else if (!removeUnresolved)
            out.append(in.substr(at, close + 1 - at));
        copied = at = close + 1;
    }
    // Zero means that no placeholder was found, as even the shortest, "%{.}", ends at 4. The text
    // then goes back as it came.
    if (copied == 0) return text;
    out.append(in.substr(copied));
    return Text(out);
}

}  // namespace kalvo
