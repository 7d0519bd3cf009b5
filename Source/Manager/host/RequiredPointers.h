// Required pointer arguments: the one answer every slot gives to a null one.
#pragma once

namespace kivo {

// True when one of the pointers a slot needs is null; the slot then
// answers E_POINTER (or, without a result, does nothing) before it reads
// any argument.
template <typename... Pointee>
[[nodiscard]] constexpr bool AnyNull(const Pointee*... pointers) {
  return ((pointers == nullptr) || ...);
}

// By-reference arguments are pointers in the binary interface, so a caller
// written in C can pass null. The compiler may take a reference to be
// non-null and drop a plain test, so the address is read back from a
// volatile first.
template <typename T>
[[nodiscard]] bool IsNullReference(const T& reference) {
  const T* volatile address = &reference;
  return address == nullptr;
}

}  // namespace kivo
