// Reference holders: out-variables that hold null or a reference the caller owns.
#pragma once

namespace kivo {

// Releases what the holder held and leaves it null.
template <class Interface>
void ReleaseHeld(Interface** holder) {
  if (*holder != nullptr) {
    Interface* held = *holder;
    *holder = nullptr;
    held->Release();
  }
}

// Hands the caller `owned`, whose reference it now owns, in place of what
// the holder held.
template <class Interface>
void StoreOwned(Interface** holder, Interface* owned) {
  Interface* previous = *holder;
  *holder = owned;
  if (previous != nullptr) previous->Release();
}

// Makes the holder hold its own reference to `shared` (or null). A holder
// already holding `shared` stays as it is.
template <class Interface>
void StoreShared(Interface** holder, Interface* shared) {
  if (*holder == shared) return;
  if (shared != nullptr) shared->AddRef();
  StoreOwned(holder, shared);
}

}  // namespace kivo
