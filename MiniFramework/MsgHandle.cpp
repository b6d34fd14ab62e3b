#include "MiniFramework/MsgHandle.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace MiniFramework {
namespace {
// Never destroyed: a listener that goes away during static destruction (an object still alive at exit)
// may still reach the bus to leave it.
std::shared_ptr<MsgHandle>& SharedBus() {
    static auto* bus = new std::shared_ptr<MsgHandle>;
    return *bus;
}
}  // namespace

std::string MsgKey::ToString() const {
    std::string type = GllobalDelegateBase::DescribeTypes({type_});
    return type.substr(1, type.size() - 2) + " " + std::to_string(value_);
}

MsgHandle& MsgHandle::Instance() {
    auto& bus = SharedBus();
    if (!bus) bus = std::make_shared<MsgHandle>();
    return *bus;
}

void MsgHandle::SetInstance(std::shared_ptr<MsgHandle> bus) {
    SharedBus() = std::move(bus);
}

void MsgHandle::Listen(MsgKey key, std::shared_ptr<const GllobalDelegateBase> callback) {
    if (!callback || !callback->HasHandler() || callback->Owner().IsEmpty()) {
        engine::Debug::LogError("A listener of " + key.ToString() + " needs an owner and a handler");
        return;
    }
    std::vector<Entry>& list = ListenerDictionary[key];
    // Entries of destroyed owners can never be called or matched again.
    std::erase_if(list, [](const Entry& e) { return !e.callback->Owner().IsAlive(); });
    list.push_back({++nextOrder_, std::move(callback)});
}

void MsgHandle::RemoveChild(MsgKey key, const GllobalDelegateBase& callback) {
    auto found = ListenerDictionary.find(key);
    if (found == ListenerDictionary.end()) return;
    std::vector<Entry>& list = found->second;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->callback->Owner() == callback.Owner()) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

void MsgHandle::Dispose() {
    ListenerDictionary.clear();
}

const MsgHandle::Entry* MsgHandle::NextAfter(MsgKey key, uint64_t order) {
    // Looked up afresh at every step: listeners change the list (and may dispose the map) as they run.
    auto found = ListenerDictionary.find(key);
    if (found == ListenerDictionary.end()) return nullptr;
    const std::vector<Entry>& list = found->second;
    auto next = std::upper_bound(list.begin(), list.end(), order,
                                 [](uint64_t o, const Entry& e) { return o < e.order; });
    return next == list.end() ? nullptr : &*next;
}

void MsgHandle::PayloadMismatch(MsgKey key, const GllobalDelegateBase& listener, Describe payloadSignature) {
    std::string message = "Message " + key.ToString() + " was sent with " + payloadSignature() +
                          " to a listener that takes " + listener.Signature();
    engine::Debug::LogError(message);
    throw std::logic_error(message);
}

}  // namespace MiniFramework
