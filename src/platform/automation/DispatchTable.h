/*
 * Lets code that knows a member only by its number call it on a C++ object. method() and
 * property() fill a map from id to callables and return the table, so that calls can be chained;
 * invoke() finds the entry, checks the argument count and runs the callable for the requested kind
 * on the target passed in. The table holds no target, so one table can serve many objects of type
 * T.
 */
#pragma once
// Binds dispatch ids to typed members of T: unknown id 438, wrong argument count 450,
// a bad argument 13 (raised by the conversions).
#include "platform/automation/IDispatchById.h"
#include "platform/ui/Error.h"

#include <functional>
#include <map>

namespace automation {

template <typename T>
class DispatchTable {
public:
    using Method = std::function<Variant(T&, std::vector<Variant>&)>;
    using Getter = std::function<Variant(T&)>;
    using Setter = std::function<void(T&, const Variant&)>;
    // As maxArgs this lifts the upper limit; minArgs still holds.
    static constexpr int kAnyCount = -1;

    // A method taking between minArgs and maxArgs arguments (optional ones at the end).
    DispatchTable& method(std::int32_t id, int minArgs, int maxArgs, Method m) {
        m_entries[id].method = typename Entry::Bound{minArgs, maxArgs, std::move(m)};
        return *this;
    }
    DispatchTable& property(std::int32_t id, Getter get, Setter put = nullptr) {
        // Getter and setter are both replaced, so registering an id again without put makes it
        // read-only. A method under the same id stays.
        m_entries[id].get = std::move(get);
        m_entries[id].put = std::move(put);
        return *this;
    }
    bool has(std::int32_t id) const { return m_entries.count(id) != 0; }
    std::vector<std::int32_t> ids() const {
        std::vector<std::int32_t> out;
        // The map is sorted by key, so the ids come out in ascending order.
        for (const auto& [id, e] : m_entries) out.push_back(id);
        return out;
    }

    Variant invoke(T& target, std::int32_t id, Invoke kind, std::vector<Variant>& args) const {
        const auto it = m_entries.find(id);
        if (it == m_entries.end()) fail(platform::err::NotSupported, "Object doesn't support this property or method");
        const Entry& e = it->second;
        switch (kind) {
            case Invoke::Method:
                if (e.method.call) {
                    // With minArgs 1 and maxArgs 2, one or two arguments pass, while none or three
                    // raise the error.
                    if (static_cast<int>(args.size()) < e.method.minArgs ||
                        (e.method.maxArgs != kAnyCount && static_cast<int>(args.size()) > e.method.maxArgs))
                        fail(platform::err::WrongArgumentCount, "Wrong number of arguments or invalid property assignment");
                    return e.method.call(target, args);
                }
                // A method call without arguments on an id that has just a getter reads the
                // property.
                if (e.get && args.empty()) return e.get(target);
                break;
            case Invoke::Get:
                if (e.get) {
                    if (!args.empty()) fail(platform::err::WrongArgumentCount, "Wrong number of arguments or invalid property assignment");
                    return e.get(target);
                }
                break;
            case Invoke::Put:
                if (e.put) {
                    if (args.size() != 1) fail(platform::err::WrongArgumentCount, "Wrong number of arguments or invalid property assignment");
                    e.put(target, args[0]);
                    return Variant();
                }
                break;
        }
        // Reached when the id is known but has nothing bound for this kind, such as Put on a
        // read-only property.
        fail(platform::err::NotSupported, "Object doesn't support this property or method");
    }

private:
    struct Entry {
        struct Bound {
            int minArgs = 0;
            int maxArgs = 0;
            Method call;
        } method;
        Getter get;
        Setter put;
    };
    [[noreturn]] static void fail(int number, const char* text) {
        throw platform::Error(number, QStringLiteral("Automation.Invoke"), QString::fromLatin1(text));
    }
    std::map<std::int32_t, Entry> m_entries;
};

}  // namespace automation
