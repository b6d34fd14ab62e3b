#pragma once
// The process-wide message bus. A message is an enum value (Define::Msg for the game, Def::Msg for the
// level editor); a send calls every listener of that message, oldest registration first, before it
// returns. Listeners may send, add and remove during a send:
// - a listener added to the message being sent is called later in the same send;
// - a listener removed before its turn is not called, and removing one never skips another;
// - a listener whose owner has been destroyed is never called.
// A payload that does not fit a listener's parameters is a programming error: it is logged and thrown
// as std::logic_error at that listener, so the listeners after it are not called. What a listener throws
// reaches the sender the same way.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/MsgKey.h"

namespace MiniFramework {

class MsgHandle : public std::enable_shared_from_this<MsgHandle> {
public:
    // The one bus, made on first use and kept for the run.
    static MsgHandle& Instance();
    static void SetInstance(std::shared_ptr<MsgHandle> bus);

    template <class... T>
    void Add(MsgKey key, const GllobalDelegate<T...>& callback) {
        Listen(key, std::make_shared<GllobalDelegate<T...>>(callback));
    }
    // Takes away the newest registration of the callback's owner under the key (the handler is not
    // compared: an owner listens to a message with one handler).
    void Remove(MsgKey key, const GllobalDelegateBase& callback) { RemoveChild(key, callback); }

    // The registration every Add shares. A callback without an owner or a handler is refused.
    void Listen(MsgKey key, std::shared_ptr<const GllobalDelegateBase> callback);
    // The removal every Remove shares.
    void RemoveChild(MsgKey key, const GllobalDelegateBase& callback);

    // Sends the message with its payload. Text literals travel as std::string.
    template <class... A>
    void Dispatcher(MsgKey key, A&&... payload) {
        std::tuple<Payload<A>...> values(std::forward<A>(payload)...);
        Send(
            key,
            [&values](const GllobalDelegateBase& listener) {
                auto* typed = dynamic_cast<const GllobalDelegate<Payload<A>...>*>(&listener);
                if (!typed) return false;
                std::apply([typed](const auto&... v) { typed->Invoke(v...); }, values);
                return true;
            },
            [] { return GllobalDelegateBase::DescribeTypes({&typeid(Payload<A>)...}); });
    }

    // Forgets every registration.
    void Dispose();

private:
    template <class A>
    using Payload = std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> ||
                                           std::is_same_v<std::decay_t<A>, char*>,
                                       std::string, std::decay_t<A>>;

    struct Entry {
        uint64_t order;  // registration order; the walk of a send resumes after the last one it called
        std::shared_ptr<const GllobalDelegateBase> callback;
    };

    // `call` answers false when the listener's parameters do not fit the payload.
    // The payload's signature is only spelled out for the log line of a mismatch.
    using Describe = std::string (*)();
    template <class Call>
    void Send(MsgKey key, Call&& call, Describe payloadSignature);
    const Entry* NextAfter(MsgKey key, uint64_t order);
    [[noreturn]] void PayloadMismatch(MsgKey key, const GllobalDelegateBase& listener,
                                      Describe payloadSignature);

    std::unordered_map<MsgKey, std::vector<Entry>> ListenerDictionary;
    uint64_t nextOrder_ = 0;
};

template <class Call>
void MsgHandle::Send(MsgKey key, Call&& call, Describe payloadSignature) {
    // A listener may replace the bus; keep this one alive until the send is over.
    std::shared_ptr<MsgHandle> keep = weak_from_this().lock();
    uint64_t last = 0;
    while (const Entry* entry = NextAfter(key, last)) {
        last = entry->order;
        // Held here, because the listener may remove itself (and its entry) while it runs.
        std::shared_ptr<const GllobalDelegateBase> listener = entry->callback;
        if (!listener->Owner().IsAlive()) continue;
        if (!call(*listener)) PayloadMismatch(key, *listener, payloadSignature);
    }
}

}  // namespace MiniFramework
