#pragma once
// Base of plain objects made on first use. Release forgets (and frees) the instance without Dispose,
// so pointers taken from Instance() must not be kept across it.
#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        if (!m_instance) {
            m_instance = std::make_unique<T>();
            static_cast<Singleton*>(m_instance.get())->Init();
        }
        return m_instance.get();
    }
    static void Release() { m_instance.reset(); }

protected:
    virtual void Init() {}
    virtual void Dispose() = 0;

    static inline std::unique_ptr<T> m_instance;
};
