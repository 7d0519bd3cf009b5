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
// written in C can pass null. The test takes the argument's address (`&iid`):
// binding it to another reference would already be undefined. The compiler
// may take that address to be non-null and drop a plain test, so it is
// read back from a volatile first.
template <typename T>
[[nodiscard]] bool IsNullReference(const T* address) {
  const T* volatile seen = address;
  return seen == nullptr;
}

}  // namespace kivo
