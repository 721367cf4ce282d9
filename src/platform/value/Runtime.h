#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo::platform {

// Owner of everything the client makes exactly once. Each test makes its own, so two
// clients can live in one process; X::getInstance() reads the current runtime.
class Runtime {
public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The runtime of this thread; throws Error when none exists.
    static Runtime& current();
    static Runtime* currentOrNull() noexcept;

    // Makes another runtime current on this thread for the scope's lifetime.
    class Scope {
    public:
        explicit Scope(Runtime& rt);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Runtime* previous_;
    };

    ClassRegistry& classes() noexcept { return classes_; }

    // The one instance of T made in this runtime, or null.
    template <class T>
    T* instance() const noexcept {
        auto it = instances_.find(std::type_index(typeid(T)));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Claims the single slot of T; a second claim throws Error(secondConstructionMessage).
    template <class T>
    void claim(T* self, std::string_view secondConstructionMessage) {
        claimSlot(std::type_index(typeid(T)), self, secondConstructionMessage);
    }
    template <class T>
    void release(T* self) noexcept {
        releaseSlot(std::type_index(typeid(T)), self);
    }
    // Keeps an object alive until the runtime ends; owned objects die in reverse order.
    template <class T>
    T& own(std::shared_ptr<T> object) {
        T& ref = *object;
        owned_.push_back(std::move(object));
        return ref;
    }
    // The owned instance of T, made with make() on first use.
    template <class T, class Make>
    T& lazy(Make&& make) {
        if (T* p = instance<T>()) return *p;
        std::shared_ptr<T> made = make();
        T& ref = own(made);
        if (!instance<T>()) instances_[std::type_index(typeid(T))] = made.get();
        return ref;
    }

private:
    void claimSlot(std::type_index type, void* self, std::string_view message);
    void releaseSlot(std::type_index type, void* self) noexcept;

    ClassRegistry classes_;
    std::unordered_map<std::type_index, void*> instances_;
    std::vector<std::shared_ptr<void>> owned_;
    Runtime* previous_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Runtime;
}  // namespace kalvo
