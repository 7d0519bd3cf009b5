// Ref: a smart pointer that holds one reference on an interface pointer.
#pragma once

#ifndef __cplusplus
#error "kivo/Ref.h is for C++; C uses kivo/Kivo.h"
#endif

#include <cassert>
#include <concepts>
#include <cstddef>
#include <utility>

#include "kivo/HResult.h"
#include "kivo/IHost.h"
#include "kivo/InterfaceId.h"

namespace kivo {

// Holds one counted reference, released when the holder goes. Copies add a
// reference; moves hand it over. Use Put() wherever an operation fills an
// interface out-parameter.
template <class T>
class Ref {
 public:
  constexpr Ref() noexcept = default;
  constexpr Ref(std::nullptr_t) noexcept {}
  Ref(const Ref& other) noexcept : pointer_(other.pointer_) { AddRefHeld(); }
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
  noexcept : pointer_(other.Get()) { AddRefHeld(); }
  template <class U>
  requires std::convertible_to<U*, T*> Ref(Ref<U>&& other)
  noexcept : pointer_(other.Detach()) {}
  ~Ref() { Reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  // Takes over a reference the caller owns (an object just created).
  [[nodiscard]] static Ref Adopt(T* pointer) noexcept {
    Ref ref;
    ref.pointer_ = pointer;
    return ref;
  }
  // Adds a reference of its own to a pointer the caller keeps.
  [[nodiscard]] static Ref Share(T* pointer) noexcept {
    Ref ref;
    ref.pointer_ = pointer;
    ref.AddRefHeld();
    return ref;
  }

  // Releases what is held and takes over `pointer`'s reference.
  void Attach(T* pointer) noexcept {
    Reset();
    pointer_ = pointer;
  }
  // Hands the reference to the caller; the holder is then empty.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(pointer_, nullptr); }
  void Reset() noexcept {
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }

  // For an out-parameter: releases what is held first, so that an operation
  // which stores a new reference never overwrites one without releasing it.
  [[nodiscard]] T** Put() noexcept {
    Reset();
    return &pointer_;
  }
  [[nodiscard]] void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  // Asks the object for another of its interfaces.
  template <class U>
  [[nodiscard]] HRESULT As(Ref<U>* out) const {
    assert(out != nullptr);
    if (pointer_ == nullptr) {
      out->Reset();
      return E_POINTER;
    }
    return pointer_->QueryInterface(kIidOf<U>, out->PutVoid());
  }

  [[nodiscard]] T* Get() const noexcept { return pointer_; }
  T* operator->() const noexcept {
    assert(pointer_ != nullptr);
    return pointer_;
  }
  T& operator*() const noexcept {
    assert(pointer_ != nullptr);
    return *pointer_;
  }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.pointer_ == b.pointer_; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.pointer_ == nullptr; }

 private:
  void AddRefHeld() noexcept {
    if (pointer_ != nullptr) pointer_->AddRef();
  }

  T* pointer_ = nullptr;
};

// Creates an object of `clsid` through the host and asks it for U.
template <class U>
[[nodiscard]] HRESULT CreateInstance(IHost* host, const GUID& clsid, Ref<U>* out) {
  assert(host != nullptr && out != nullptr);
  return host->CreateInstance(clsid, nullptr, kIidOf<U>, out->PutVoid());
}

}  // namespace kivo
