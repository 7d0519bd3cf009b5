// IString: the one interface of every string object, 8- or 16-bit storage.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

// Positions and counts are characters; a count of kToEnd means "up to the
// end". Width and mode flags: 0 is false (8-bit text, lower case), any
// other value true. Boolean out-values are bytes: 0 or 0xFF.
struct IString : IUnknown {
  static constexpr uint32_t kToEnd = 0xFFFFFFFFu;
  // No operation grows a string beyond this many characters.
  static constexpr uint32_t kMaxLength = 0xFFFCu;

  virtual HRESULT Clear() = 0;                                                   // 3
  virtual uint32_t GetLength() = 0;                                              // 4
  virtual HRESULT Clone(IString** out) = 0;                                      // 5
  virtual HRESULT Assign(IString* source, uint32_t start, uint32_t count) = 0;   // 6
  virtual HRESULT Prepend(IString* source, uint32_t start, uint32_t count) = 0;  // 7
  virtual HRESULT Append(IString* source, uint32_t start, uint32_t count) = 0;   // 8
  virtual HRESULT Insert(uint32_t position, IString* source, uint32_t start,
                         uint32_t count) = 0;                     // 9
  virtual HRESULT Remove(uint32_t position, uint32_t count) = 0;  // 10
  virtual HRESULT Replace(uint32_t position, uint32_t count, IString* source, uint32_t start,
                          uint32_t sourceCount) = 0;  // 11
  virtual HRESULT AssignText(const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 12
  virtual HRESULT PrependText(const void* text, uint32_t start, uint32_t count,
                              uint32_t isWide) = 0;  // 13
  virtual HRESULT AppendText(const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 14
  virtual HRESULT InsertText(uint32_t position, const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 15
  virtual HRESULT CopyToWide(char16_t* destination, uint32_t start, uint32_t count,
                             uint32_t* copied) = 0;  // 16
  virtual HRESULT CopyToNarrow(char* destination, uint32_t start, uint32_t count, uint32_t* copied,
                               const char* replacement) = 0;               // 17
  virtual HRESULT GetBuffer(const void** text, uint8_t* isWide) = 0;       // 18
  virtual HRESULT LockBuffer(char16_t** buffer, uint32_t newLength) = 0;   // 19
  virtual HRESULT UnlockBuffer(uint32_t ignored, uint32_t maxLength) = 0;  // 20
  virtual HRESULT Fill(const char16_t* pattern, uint32_t repeat) = 0;      // 21
  virtual int32_t Compare(IString* other, uint32_t maxCount) = 0;          // 22
  virtual HRESULT FindFirstOf(const char16_t* set, uint32_t start, uint32_t count,
                              uint32_t* position) = 0;  // 23
  virtual HRESULT FindFirstNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                 uint32_t* position) = 0;  // 24
  virtual HRESULT FindLastOf(const char16_t* set, uint32_t start, uint32_t count,
                             uint32_t* position) = 0;  // 25
  virtual HRESULT FindLastNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                uint32_t* position) = 0;  // 26
  virtual HRESULT Find(IString* pattern, uint32_t start, uint32_t count,
                       uint32_t* position) = 0;  // 27
  virtual HRESULT FindText(const void* pattern, uint32_t start, uint32_t count, uint32_t isWide,
                           uint32_t* position) = 0;  // 28
  // Argument slots are pointer-wide; integer conversions read the low 32 bits.
  virtual HRESULT Format(const char16_t* format, const uintptr_t* args) = 0;  // 29
  virtual HRESULT ChangeCase(uint32_t upper) = 0;                             // 30
  virtual HRESULT Reserve(uint32_t count, uint32_t wide) = 0;                 // 31
  virtual HRESULT Compact() = 0;                                              // 32
  virtual HRESULT SetChar(uint32_t index, uint32_t character) = 0;            // 33
  virtual uint32_t GetChar(uint32_t index) = 0;                               // 34
  virtual HRESULT ReplaceText(uint32_t position, uint32_t count, const void* text, uint32_t start,
                              uint32_t textCount, uint32_t isWide) = 0;          // 35
  virtual HRESULT Substring(uint32_t start, uint32_t count, IString** out) = 0;  // 36

 protected:
  ~IString() = default;
};
