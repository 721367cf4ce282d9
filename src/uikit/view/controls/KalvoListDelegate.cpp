/*
 * Picks the factory, style and selectable flag for a list's renderers from three maps that are
 * filled together from the list's definition rows. An item leads through its class to a factory; a
 * finished renderer leads back, through the list's own factory map, to the factory that keys the
 * style and flag maps. Marking the definitions as changed rebuilds nothing by itself: the maps
 * follow on the next commitProperties.
 */
#include "uikit/view/controls/KalvoListDelegate.h"

#include "platform/value/Coerce.h"
#include "uikit/model/ListRenderFactoryDefinition.h"
#include "uikit/view/controls/IFactoryDrivenList.h"

namespace kalvo {

namespace {

bool isEmptyKey(const Value& v) {
    if (v.isUndefined() || v.isNull()) return true;
    if (v.isBool()) return !v.asBool();
    if (v.isNumber()) return v.asNumber() == 0;
    if (v.isText()) return v.asText().empty();
    return false;
}

}  // namespace

KalvoListDelegate::KalvoListDelegate(IFactoryDrivenList& list, std::function<void()> purgeRenderers,
                                     std::function<Value()> contentHolder)
    : list_(list), purgeRenderers_(std::move(purgeRenderers)), contentHolder_(std::move(contentHolder)) {}

// Before the first build there is no table, and each item gets null.
ItemRendererFactoryPtr KalvoListDelegate::getItemRendererFactory(const Value& item) const {
    if (!classTable_ || isEmptyKey(item)) return nullptr;
    Value key = item;
    const Text& field = list_.rendererDefinitionField();
    if (!field.isNull()) {
        // An item without the named field gives an undefined key, so it finds no factory; the item
        // itself is not tried instead.
        const auto* holder = item.asPtr<Object>();
        key = holder && holder->has(field.view()) ? holder->get(field.view()) : Value();
    }
    if (isEmptyKey(key) || !key.isObject()) return nullptr;
    auto it = classTable_->find(&key.asObject()->classInfo());
    return it == classTable_->end() ? nullptr : it->second;
}

Value KalvoListDelegate::getRenderererStyleDefinition(const UIComponent* renderer) const {
    if (renderer) {
        if (auto factory = list_.factoryMapDelegate(*renderer)) {
            auto it = styles_.find(factory.get());
            // A null or empty style name counts as none and falls through to the content holder.
            if (it != styles_.end() && !it->second.isNull() && !it->second.empty()) return Value(it->second);
        }
    }
    return contentHolder_ ? contentHolder_() : Value::null();
}

void KalvoListDelegate::buildDictionary() {
    // Filled as a new object, so a table passed in through setRendererFactoryDefinition is
    // replaced and not altered.
    auto table = std::make_shared<ClassTable>();
    std::unordered_map<const ItemRendererFactory*, Text> styles;
    std::unordered_map<const ItemRendererFactory*, bool> selectable;
    if (const auto& rows = list_.rendererFactoryDefinitions()) {
        for (const Value& v : rows->items()) {
            auto row = v.as<ListRenderFactoryDefinition>();
            if (!row) continue;
            (*table)[row->itemClass] = row->factory();
            // Keyed by factory: if two rows share one, the later row's style and flag hold for
            // both.
            styles[row->factory().get()] = row->rendererStylename;
            selectable[row->factory().get()] = row->selectable;
        }
    }
    classTable_ = std::move(table);
    styles_ = std::move(styles);
    selectable_ = std::move(selectable);
}

void KalvoListDelegate::commitProperties() {
    if (!changed_) return;
    buildDictionary();
    if (purgeRenderers_) purgeRenderers_();
    changed_ = false;
}

bool KalvoListDelegate::isItemSelectable(const UIComponent* renderer) const {
    if (!renderer) return true;
    auto factory = list_.factoryMapDelegate(*renderer);
    // A renderer with no known factory cannot be selected, unlike the null renderer above.
    if (!factory) return false;
    auto it = selectable_.find(factory.get());
    return it != selectable_.end() && it->second;
}

}  // namespace kalvo
