#pragma once
// The static methods the host activity offers, found by class path, method
// name and signature. Calling a method nobody registered does nothing.
// By default the methods are a table the desktop host and the tests fill; a
// back-end (the JNI bridge on a phone) can take every call instead.
// Engine thread only.

#include <functional>
#include <map>
#include <memory>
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

    // Where calls go when they do not go to the table. Each call returns
    // false when the method is not there (and then calls nothing).
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) = 0;
        virtual bool callStaticVoid(const std::string& classPath, const std::string& name,
                                    const std::string& signature) = 0;
        virtual bool callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                                    const std::string& argument) = 0;
        // The method's answer; false when it is not there.
        virtual bool callStaticBool(const std::string& classPath, const std::string& name,
                                    const std::string& signature) = 0;
    };

    static HostBridge& instance();

    // Sends every lookup and call to `backend` while it is set; the table
    // stays as it is, unused. nullptr goes back to the table.
    void useBackend(std::unique_ptr<Backend> backend);
    bool hasBackend() const { return backend_ != nullptr; }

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
    // Empties the table and drops any back-end.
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
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
