#pragma once

#include <objbase.h>

#include <utility>

// Internal to the Win32 core: COM ownership without pulling in a framework.
namespace win {

// Owns one reference of a COM interface.
template<typename T>
class Com
{
public:
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    Com(Com &&otro) noexcept : _p(std::exchange(otro._p, nullptr)) {}
    ~Com() { soltar(); }

    T *operator->() const { return _p; }
    T *get() const { return _p; }
    explicit operator bool() const { return _p != nullptr; }
    // For out-parameters: drops what was held first.
    T **put()
    {
        soltar();
        return &_p;
    }
    void **putVoid() { return reinterpret_cast<void **>(put()); }

    template<typename U>
    Com<U> como(REFIID iid = __uuidof(U)) const
    {
        Com<U> r;
        if (_p)
            _p->QueryInterface(iid, r.putVoid());
        return r;
    }

private:
    void soltar()
    {
        if (_p)
            std::exchange(_p, nullptr)->Release();
    }
    T *_p = nullptr;
};

// The host initialises COM on its main thread; a call from any other thread (or a test)
// joins an apartment for its own duration so that the COM calls below work anywhere.
class ComHilo
{
public:
    ComHilo() : _propio(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComHilo()
    {
        if (_propio)
            CoUninitialize();
    }
    ComHilo(const ComHilo &) = delete;
    ComHilo &operator=(const ComHilo &) = delete;

private:
    bool _propio;
};

} // namespace win
