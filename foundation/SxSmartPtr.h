#pragma once

#include <atomic>
#include <memory>

// Intrusive reference-counting base of the image classes. A new object has
// one reference, held by its creator; the release that brings the count to
// zero deletes the object through its virtual destructor. An owner known to
// hold the only reference may delete the object directly.
//
// The count is atomic: images are made on worker threads and handed between
// threads, so retain and release must be safe from any thread.
class SxSmartPtr
{
public:
    SxSmartPtr() noexcept = default;
    virtual ~SxSmartPtr();

    virtual void retain() noexcept;
    virtual void release() noexcept;

    // Number of owners; for diagnostics and tests only (it may change at once
    // when the object is shared between threads).
    int getReferenceCount() const noexcept { return refcount.load(std::memory_order_relaxed); }

protected:
    // A copied object is a new object: it starts with its own single reference.
    SxSmartPtr(const SxSmartPtr&) noexcept {}
    SxSmartPtr& operator=(const SxSmartPtr&) noexcept { return *this; }

private:
    std::atomic<int> refcount{1};
};

// Releases the reference that object holds, if any, and clears the pointer.
template <typename T>
void releaseAndClear(T*& object) noexcept
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

// Holds one reference for a scope: a std::unique_ptr that releases instead
// of deleting, for objects made with new or handed over by a caller.
struct SxReleaser
{
    void operator()(SxSmartPtr* object) const noexcept
    {
        if (object != nullptr)
            object->release();
    }
};
template <typename T>
using SxHeld = std::unique_ptr<T, SxReleaser>;
