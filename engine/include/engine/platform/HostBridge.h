#pragma once
// The static methods the host activity offers, found by class path, method
// name and signature. Calling a method nobody registered does nothing.
// Engine thread only.

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

namespace engine {

class HostBridge {
public:
    using VoidMethod = std::function<void()>;
    using StringMethod = std::function<void(const std::string&)>;
    using BoolMethod = std::function<bool()>;
    using Method = std::variant<VoidMethod, StringMethod, BoolMethod>;

    static HostBridge& instance();

    // Replaces what was registered under the same key.
    void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        Method method);
    // Takes any callable and files it by its shape: one string argument,
    // returning bool, or plain.
    // clang-format off
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Method>)
    void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        F&& handler) {
        // clang-format on
        if constexpr (std::is_invocable_v<F&, const std::string&>) {
            registerMethod(classPath, name, signature, Method(StringMethod(std::forward<F>(handler))));
        } else if constexpr (std::is_same_v<std::invoke_result_t<F&>, bool>) {
            registerMethod(classPath, name, signature, Method(BoolMethod(std::forward<F>(handler))));
        } else {
            registerMethod(classPath, name, signature, Method(VoidMethod(std::forward<F>(handler))));
        }
    }
    void unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) const;
    void clear();

    // Each returns false (and calls nothing) when no method of that kind is
    // registered under the key; callStaticBool otherwise returns the method's answer.
    bool callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature);
    bool callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                        const std::string& argument);
    bool callStaticBool(const std::string& classPath, const std::string& name, const std::string& signature);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    template <class M>
    const M* find(const std::string& classPath, const std::string& name, const std::string& signature) const;

    std::map<Key, Method> methods_;
};

}  // namespace engine
