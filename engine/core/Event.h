#pragma once
// A list of callbacks that can be added and removed while it is being invoked.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        int id = ++nextId_;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.first == id) e.second = nullptr;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : handlers_) e.second = nullptr;
        if (depth_ == 0) Compact();
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.second) return false;
        return true;
    }
    // Handlers added during the call are not called this time; removed ones are skipped.
    void Invoke(Args... args) {
        ++depth_;
        size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            Handler h = handlers_[i].second;
            if (h) h(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(handlers_, [](const auto& e) { return !e.second; });
    }
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
