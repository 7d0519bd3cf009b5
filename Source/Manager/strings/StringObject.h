// CStringObject: the record behind every string object, 8- or 16-bit storage.
#pragma once

#include <cstdint>

#include "kivo/IString.h"

namespace kivo {

class StringOwner;

// One class serves both storage widths: `isWide` selects the operation set,
// so an object keeps its address (and its table) when it is widened or
// narrowed. The operations are defined by width in the strings/ files that
// own them.
//
// Invariants: the buffer holds `length` characters of the storage width and
// a NUL of that width; `capacity` is a multiple of 4 and at least
// (length + 1) * width bytes.
class CStringObject final : public IString {
 public:
  // As a creation length: measure the text up to its NUL. It is the longest
  // length a string can have, so a text of exactly that many characters is
  // measured too, which finds the same length at its terminator.
  static constexpr uint16_t kMeasure = IString::kMaxLength;
  static_assert(IString::kMaxLength <= 0xFFFF, "a creation length is 16 bits");

  HRESULT QueryInterface(const GUID& iid, void** out) override;               // 0
  uint32_t AddRef() override;                                                 // 1
  uint32_t Release() override;                                                // 2
  HRESULT Clear() override;                                                   // 3
  uint32_t GetLength() override;                                              // 4
  HRESULT Clone(IString** out) override;                                      // 5
  HRESULT Assign(IString* source, uint32_t start, uint32_t count) override;   // 6
  HRESULT Prepend(IString* source, uint32_t start, uint32_t count) override;  // 7
  HRESULT Append(IString* source, uint32_t start, uint32_t count) override;   // 8
  HRESULT Insert(uint32_t position, IString* source, uint32_t start,
                 uint32_t count) override;                     // 9
  HRESULT Remove(uint32_t position, uint32_t count) override;  // 10
  HRESULT Replace(uint32_t position, uint32_t count, IString* source, uint32_t start,
                  uint32_t sourceCount) override;  // 11
  HRESULT AssignText(const void* text, uint32_t start, uint32_t count,
                     uint32_t isWideText) override;  // 12
  HRESULT PrependText(const void* text, uint32_t start, uint32_t count,
                      uint32_t isWideText) override;  // 13
  HRESULT AppendText(const void* text, uint32_t start, uint32_t count,
                     uint32_t isWideText) override;  // 14
  HRESULT InsertText(uint32_t position, const void* text, uint32_t start, uint32_t count,
                     uint32_t isWideText) override;  // 15
  HRESULT CopyToWide(char16_t* destination, uint32_t start, uint32_t count,
                     uint32_t* copied) override;  // 16
  HRESULT CopyToNarrow(char* destination, uint32_t start, uint32_t count, uint32_t* copied,
                       const char* replacement) override;                    // 17
  HRESULT GetBuffer(const void** text, uint8_t* isWideOut) override;         // 18
  HRESULT LockBuffer(char16_t** lockedBuffer, uint32_t newLength) override;  // 19
  HRESULT UnlockBuffer(uint32_t ignored, uint32_t maxLength) override;       // 20
  HRESULT Fill(const char16_t* pattern, uint32_t repeat) override;           // 21
  int32_t Compare(IString* other, uint32_t maxCount) override;               // 22
  HRESULT FindFirstOf(const char16_t* set, uint32_t start, uint32_t count,
                      uint32_t* position) override;  // 23
  HRESULT FindFirstNotOf(const char16_t* set, uint32_t start, uint32_t count,
                         uint32_t* position) override;  // 24
  HRESULT FindLastOf(const char16_t* set, uint32_t start, uint32_t count,
                     uint32_t* position) override;  // 25
  HRESULT FindLastNotOf(const char16_t* set, uint32_t start, uint32_t count,
                        uint32_t* position) override;  // 26
  HRESULT Find(IString* pattern, uint32_t start, uint32_t count,
               uint32_t* position) override;  // 27
  HRESULT FindText(const void* pattern, uint32_t start, uint32_t count, uint32_t isWideText,
                   uint32_t* position) override;                           // 28
  HRESULT Format(const char16_t* format, const uintptr_t* args) override;  // 29
  HRESULT ChangeCase(uint32_t upper) override;                             // 30
  HRESULT Reserve(uint32_t count, uint32_t wideFlag) override;             // 31
  HRESULT Compact() override;                                              // 32
  HRESULT SetChar(uint32_t index, uint32_t character) override;            // 33
  uint32_t GetChar(uint32_t index) override;                               // 34
  HRESULT ReplaceText(uint32_t position, uint32_t count, const void* text, uint32_t start,
                      uint32_t textCount, uint32_t isWideText) override;      // 35
  HRESULT Substring(uint32_t start, uint32_t count, IString** out) override;  // 36

  // Grows the buffer to at least `bytes` (exactly that, no growth factor),
  // keeping the first `keep` bytes. Returns the buffer, or null with the
  // object unchanged when memory is exhausted.
  void* EnsureCapacity(uint32_t bytes, uint32_t keep) {
    return bytes <= capacity ? buffer : GrowBuffer(bytes, keep);
  }
  // Room for `characters` characters of the storage width, for an edit
  // that keeps the current ones: exact below kGrowthBytes, else at least
  // twice the capacity (amortised growth), up to the longest string.
  // False with the object unchanged when memory is exhausted.
  [[nodiscard]] bool MakeRoom(uint32_t characters);
  // Buffers of this many bytes or more are never pooled, so their capacity
  // is free to run ahead of the length.
  static constexpr uint32_t kGrowthBytes = 256;
  // 8-bit to 16-bit storage in place; E_OUTOFMEMORY leaves it unchanged.
  HRESULT Widen();
  // 16-bit to 8-bit storage; every character must be below 256.
  HRESULT Narrow();
  // True when one of the first `count` units is above 255.
  [[nodiscard]] static bool NeedsWide(const char16_t* text, uint32_t count);
  // The same up to the text's NUL.
  [[nodiscard]] static bool NeedsWide(const char16_t* text);

  [[nodiscard]] char* NarrowChars() const { return static_cast<char*>(buffer); }
  [[nodiscard]] char16_t* WideChars() const { return static_cast<char16_t*>(buffer); }
  [[nodiscard]] uint32_t Width() const { return isWide ? 2u : 1u; }

  // The object behind an IString pointer that this library made; TextOf
  // tells such a pointer from another implementation's.
  static CStringObject* From(IString* string) { return static_cast<CStringObject*>(string); }

  union {
    StringOwner* owner = nullptr;  // no reference: a string reaches its factory here
    CStringObject* nextFree;       // link while waiting on the factory's free list
  };
  uint16_t refCount = 0;
  uint16_t length = 0;
  void* buffer = nullptr;
  uint32_t capacity = 0;
  uint8_t isWide = 0;

 private:
  friend class CStringFactory;
  void* GrowBuffer(uint32_t bytes, uint32_t keep);
  bool GrowForEdit(uint32_t characters);
  CStringObject() = default;
  ~CStringObject() = default;
};

// Bytes a buffer of `characters` characters plus NUL needs, rounded up to 4.
[[nodiscard]] constexpr uint32_t BufferBytes(uint32_t characters, uint32_t width) {
  return ((characters + 1) * width + 3) & ~3u;
}

inline bool CStringObject::MakeRoom(uint32_t characters) {
  return BufferBytes(characters, Width()) <= capacity || GrowForEdit(characters);
}

}  // namespace kivo
