#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// Holder of one process-wide object: its start-up step builds it (build),
// shutdown destroys it (destroy). Code that runs outside the start-up
// sequence (tools, tests) gets it built on first use, once, whatever thread
// asks first. A holder is constant-initialised, so it can be a plain global
// that no static initialiser touches; what it still holds at process exit is
// destroyed with it.
template <typename T>
class SxProcessObject
{
public:
    constexpr SxProcessObject() noexcept = default;
    ~SxProcessObject() { destroy(); }

    SxProcessObject(const SxProcessObject&) = delete;
    SxProcessObject& operator=(const SxProcessObject&) = delete;

    T& get()
    {
        if (T* existing = object.load(std::memory_order_acquire))
            return *existing;
        return build();
    }

    // Builds the object unless it exists.
    T& build()
    {
        const std::lock_guard<std::mutex> guard(lock);
        T* existing = object.load(std::memory_order_acquire);
        if (existing == nullptr)
        {
            existing = new T();
            object.store(existing, std::memory_order_release);
        }
        return *existing;
    }

    // Destroys the object; references handed out before are dangling.
    void destroy()
    {
        const std::lock_guard<std::mutex> guard(lock);
        delete object.exchange(nullptr, std::memory_order_acq_rel);
    }

    bool exists() const noexcept { return object.load(std::memory_order_acquire) != nullptr; }

private:
    std::mutex lock;
    std::atomic<T*> object{nullptr};
};
