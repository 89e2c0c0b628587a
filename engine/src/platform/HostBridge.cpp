/*
 * Routes calls, identified by class path, method name and signature, to an installed backend or
 * else to a local table of callables. While a backend is set it answers all calls and lookups;
 * registrations still go into the table, which takes over again once the backend is removed. No
 * locks are taken, so callers must not use the bridge from several threads at once.
 */
#include "engine/platform/HostBridge.h"

namespace engine {

HostBridge& HostBridge::instance() {
    static HostBridge bridge;
    return bridge;
}

// Passing null removes the backend and brings the table back into use.
void HostBridge::useBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

void HostBridge::registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                Method method) {
    // A later registration under the same key replaces the earlier one.
    methods_.insert_or_assign(Key{classPath, name, signature}, std::move(method));
}

void HostBridge::unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
    methods_.erase(Key{classPath, name, signature});
}

bool HostBridge::hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) const {
    if (backend_) {
        return backend_->hasMethod(classPath, name, signature);
    }
    return methods_.contains(Key{classPath, name, signature});
}

void HostBridge::clear() {
    methods_.clear();
    backend_.reset();
}

// Yields null when the key is unknown, when the entry holds another kind of callable than M, or
// when the callable is empty. The pointer refers into methods_, so it is good only until that
// entry is replaced or erased.
template <class M>
const M* HostBridge::find(const std::string& classPath, const std::string& name, const std::string& signature) const {
    auto it = methods_.find(Key{classPath, name, signature});
    if (it == methods_.end()) {
        return nullptr;
    }
    const M* method = std::get_if<M>(&it->second);
    return method != nullptr && *method ? method : nullptr;
}

// Each call runs a copy, so a method may register or clear others while it runs.
bool HostBridge::callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature) {
    if (backend_) {
        return backend_->callStaticVoid(classPath, name, signature);
    }
    const VoidMethod* method = find<VoidMethod>(classPath, name, signature);
    if (method == nullptr) {
        return false;
    }
    VoidMethod call = *method;
    call();
    return true;
}

bool HostBridge::callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                                const std::string& argument) {
    if (backend_) {
        return backend_->callStaticVoid(classPath, name, signature, argument);
    }
    const StringMethod* method = find<StringMethod>(classPath, name, signature);
    if (method == nullptr) {
        return false;
    }
    StringMethod call = *method;
    call(argument);
    return true;
}

// False means either that no method was found or that the method itself returned false; hasMethod
// helps to tell these apart.
bool HostBridge::callStaticBool(const std::string& classPath, const std::string& name, const std::string& signature) {
    if (backend_) {
        return backend_->callStaticBool(classPath, name, signature);
    }
    const BoolMethod* method = find<BoolMethod>(classPath, name, signature);
    if (method == nullptr) {
        return false;
    }
    BoolMethod call = *method;
    return call();
}

}  // namespace engine
