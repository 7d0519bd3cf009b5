// IString: the one interface of every string object, 8- or 16-bit storage.
#pragma once

#include <stdint.h>

#include "kivo/IUnknown.h"

// A count meaning "up to the end" (IString::kToEnd).
#define KIVO_STRING_TO_END 0xFFFFFFFFu
// No operation grows a string beyond this many characters (IString::kMaxLength).
#define KIVO_STRING_MAX_LENGTH 0xFFFCu

#ifdef __cplusplus
// Positions and counts are characters; a count of kToEnd means "up to the
// end". Width and mode flags: 0 is false (8-bit text, lower case), any
// other value true. Boolean out-values are bytes: 0 or 0xFF.
struct IString : IUnknown {
  // Static constants take no room in the object, so its layout stays the same as the C struct's
  // single table pointer. C code uses the KIVO_ macros with the same values.
  static constexpr uint32_t kToEnd = KIVO_STRING_TO_END;
  // This is 65532 characters: a string of 65530 can grow by 2 more but not by 3.
  static constexpr uint32_t kMaxLength = KIVO_STRING_MAX_LENGTH;

  virtual HRESULT Clear() = 0;                                                   // 3
  // Returns the length directly, with no way to report an error. The unit is characters, so a
  // 16-bit string of length 5 holds 10 bytes of text.
  virtual uint32_t GetLength() = 0;                                              // 4
  virtual HRESULT Clone(IString** out) = 0;                                      // 5
  // The range selects from the source, not from this string: with "abcdef" as source, start 2 and
  // count kToEnd select "cdef". Prepend and Append read their range the same way.
  virtual HRESULT Assign(IString* source, uint32_t start, uint32_t count) = 0;   // 6
  virtual HRESULT Prepend(IString* source, uint32_t start, uint32_t count) = 0;  // 7
  virtual HRESULT Append(IString* source, uint32_t start, uint32_t count) = 0;   // 8
  // The first argument is a place in this string; start and count belong to the source. Inserting
  // into "ab" at position 1 from "wxyz" with start 2 and count 2 gives "ayzb".
  virtual HRESULT Insert(uint32_t position, IString* source, uint32_t start,
                         uint32_t count) = 0;                     // 9
  virtual HRESULT Remove(uint32_t position, uint32_t count) = 0;  // 10
  // Two ranges of the same type follow each other: position and count pick what goes out of this
  // string, start and sourceCount what comes in. On "abcd", position 1 and count 2 with source
  // "WXYZ", start 0 and sourceCount 1 give "aWd".
  virtual HRESULT Replace(uint32_t position, uint32_t count, IString* source, uint32_t start,
                          uint32_t sourceCount) = 0;  // 11
  // The untyped pointer means the compiler cannot check isWide against the text, so the caller
  // must get it right. As start counts characters, a start of 3 skips 3 bytes of 8-bit text but 6
  // bytes of 16-bit text.
  virtual HRESULT AssignText(const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 12
  virtual HRESULT PrependText(const void* text, uint32_t start, uint32_t count,
                              uint32_t isWide) = 0;  // 13
  virtual HRESULT AppendText(const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 14
  virtual HRESULT InsertText(uint32_t position, const void* text, uint32_t start, uint32_t count,
                             uint32_t isWide) = 0;  // 15
  // The destination's size is not passed, so the caller must provide room for the characters asked
  // for. With kToEnd, work that out from GetLength and start first.
  virtual HRESULT CopyToWide(char16_t* destination, uint32_t start, uint32_t count,
                             uint32_t* copied) = 0;  // 16
  // Characters above 255 have no 8-bit form: 233 fits, 8364 does not. The replacement is passed by
  // address, so a literal 0 is a null pointer and not a zero character.
  virtual HRESULT CopyToNarrow(char* destination, uint32_t start, uint32_t count, uint32_t* copied,
                               const char* replacement) = 0;               // 17
  // Look at isWide before casting the text pointer, since it decides the size of a character. A
  // true value arrives as 0xFF, so test for nonzero; a comparison with 1 would fail for 16-bit
  // text.
  virtual HRESULT GetBuffer(const void** text, uint8_t* isWide) = 0;       // 18
  // Hands out a writable 16-bit buffer whatever the string's width was. UnlockBuffer is the
  // closing half of the pair and comes after the caller has finished writing.
  virtual HRESULT LockBuffer(char16_t** buffer, uint32_t newLength) = 0;   // 19
  virtual HRESULT UnlockBuffer(uint32_t ignored, uint32_t maxLength) = 0;  // 20
  virtual HRESULT Fill(const char16_t* pattern, uint32_t repeat) = 0;      // 21
  // The result is a comparison value and not an HRESULT, so a negative answer is not a failure and
  // must not go through FAILED.
  virtual int32_t Compare(IString* other, uint32_t maxCount) = 0;          // 22
  // The set is 16-bit text without a width flag or a length, so it must end with a zero character.
  // S_FALSE can mean "nothing found" and passes SUCCEEDED, so check for S_OK before using
  // position.
  virtual HRESULT FindFirstOf(const char16_t* set, uint32_t start, uint32_t count,
                              uint32_t* position) = 0;  // 23
  virtual HRESULT FindFirstNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                 uint32_t* position) = 0;  // 24
  virtual HRESULT FindLastOf(const char16_t* set, uint32_t start, uint32_t count,
                             uint32_t* position) = 0;  // 25
  virtual HRESULT FindLastNotOf(const char16_t* set, uint32_t start, uint32_t count,
                                uint32_t* position) = 0;  // 26
  // Looks for the pattern as a whole, unlike the four methods above, which test single characters
  // against a set. FindText does the same for raw text of either width.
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
  // Returns the character itself and has no separate status, so keep index below GetLength.
  virtual uint32_t GetChar(uint32_t index) = 0;                               // 34
  virtual HRESULT ReplaceText(uint32_t position, uint32_t count, const void* text, uint32_t start,
                              uint32_t textCount, uint32_t isWide) = 0;          // 35
  // Hands the range out as another string object, while Assign with the same range stores it in an
  // existing one.
  virtual HRESULT Substring(uint32_t start, uint32_t count, IString** out) = 0;  // 36

 protected:
  // Keeps callers from deleting a string through the interface, and being non-virtual it leaves
  // Substring as the last slot.
  ~IString() = default;
};
#else
typedef struct IString {
  const struct IStringTable* table;
} IString;
#endif

// The same slots for C.
typedef struct IStringTable {
  // Provides slots 0 to 2. The numbers at the line ends are the contract with the C++ declaration:
  // a method added or moved there needs the same change here, or later slots no longer match.
  KIVO_UNKNOWN_SLOTS(IString);
  HRESULT (*Clear)(IString* self);                                                     // 3
  uint32_t (*GetLength)(IString* self);                                                // 4
  HRESULT (*Clone)(IString* self, IString** out);                                      // 5
  HRESULT (*Assign)(IString* self, IString* source, uint32_t start, uint32_t count);   // 6
  HRESULT (*Prepend)(IString* self, IString* source, uint32_t start, uint32_t count);  // 7
  HRESULT (*Append)(IString* self, IString* source, uint32_t start, uint32_t count);   // 8
  HRESULT(*Insert)
  (IString* self, uint32_t position, IString* source, uint32_t start, uint32_t count);  // 9
  HRESULT (*Remove)(IString* self, uint32_t position, uint32_t count);                  // 10
  HRESULT(*Replace)
  (IString* self, uint32_t position, uint32_t count, IString* source, uint32_t start,
   uint32_t sourceCount);  // 11
  HRESULT(*AssignText)
  (IString* self, const void* text, uint32_t start, uint32_t count, uint32_t isWide);  // 12
  HRESULT(*PrependText)
  (IString* self, const void* text, uint32_t start, uint32_t count, uint32_t isWide);  // 13
  HRESULT(*AppendText)
  (IString* self, const void* text, uint32_t start, uint32_t count, uint32_t isWide);  // 14
  HRESULT(*InsertText)
  (IString* self, uint32_t position, const void* text, uint32_t start, uint32_t count,
   uint32_t isWide);  // 15
  HRESULT(*CopyToWide)
  (IString* self, char16_t* destination, uint32_t start, uint32_t count, uint32_t* copied);  // 16
  HRESULT(*CopyToNarrow)
  (IString* self, char* destination, uint32_t start, uint32_t count, uint32_t* copied,
   const char* replacement);                                                     // 17
  HRESULT (*GetBuffer)(IString* self, const void** text, uint8_t* isWide);       // 18
  HRESULT (*LockBuffer)(IString* self, char16_t** buffer, uint32_t newLength);   // 19
  HRESULT (*UnlockBuffer)(IString* self, uint32_t ignored, uint32_t maxLength);  // 20
  HRESULT (*Fill)(IString* self, const char16_t* pattern, uint32_t repeat);      // 21
  int32_t (*Compare)(IString* self, IString* other, uint32_t maxCount);          // 22
  HRESULT(*FindFirstOf)
  (IString* self, const char16_t* set, uint32_t start, uint32_t count, uint32_t* position);  // 23
  HRESULT(*FindFirstNotOf)
  (IString* self, const char16_t* set, uint32_t start, uint32_t count, uint32_t* position);  // 24
  HRESULT(*FindLastOf)
  (IString* self, const char16_t* set, uint32_t start, uint32_t count, uint32_t* position);  // 25
  HRESULT(*FindLastNotOf)
  (IString* self, const char16_t* set, uint32_t start, uint32_t count, uint32_t* position);  // 26
  HRESULT(*Find)
  (IString* self, IString* pattern, uint32_t start, uint32_t count, uint32_t* position);  // 27
  HRESULT(*FindText)
  (IString* self, const void* pattern, uint32_t start, uint32_t count, uint32_t isWide,
   uint32_t* position);                                                             // 28
  // Takes an array of slots, not variable arguments, and no slot count, so the array needs a slot
  // for each conversion in the format. An int of -1 widened to 64 bits still reads back as -1 from
  // the low 32 bits.
  HRESULT (*Format)(IString* self, const char16_t* format, const uintptr_t* args);  // 29
  HRESULT (*ChangeCase)(IString* self, uint32_t upper);                             // 30
  HRESULT (*Reserve)(IString* self, uint32_t count, uint32_t wide);                 // 31
  HRESULT (*Compact)(IString* self);                                                // 32
  HRESULT (*SetChar)(IString* self, uint32_t index, uint32_t character);            // 33
  uint32_t (*GetChar)(IString* self, uint32_t index);                               // 34
  HRESULT(*ReplaceText)
  (IString* self, uint32_t position, uint32_t count, const void* text, uint32_t start,
   uint32_t textCount, uint32_t isWide);                                               // 35
  HRESULT (*Substring)(IString* self, uint32_t start, uint32_t count, IString** out);  // 36
} IStringTable;

#ifndef __cplusplus
// These macros supply self as the first argument, so C code writes it once. It is evaluated twice,
// so keep side effects out of it.
#define IString_Clear(self) ((self)->table->Clear(self))
#define IString_GetLength(self) ((self)->table->GetLength(self))
#define IString_Clone(self, ...) ((self)->table->Clone((self), __VA_ARGS__))
#define IString_Assign(self, ...) ((self)->table->Assign((self), __VA_ARGS__))
#define IString_Prepend(self, ...) ((self)->table->Prepend((self), __VA_ARGS__))
#define IString_Append(self, ...) ((self)->table->Append((self), __VA_ARGS__))
#define IString_Insert(self, ...) ((self)->table->Insert((self), __VA_ARGS__))
#define IString_Remove(self, ...) ((self)->table->Remove((self), __VA_ARGS__))
#define IString_Replace(self, ...) ((self)->table->Replace((self), __VA_ARGS__))
#define IString_AssignText(self, ...) ((self)->table->AssignText((self), __VA_ARGS__))
#define IString_PrependText(self, ...) ((self)->table->PrependText((self), __VA_ARGS__))
#define IString_AppendText(self, ...) ((self)->table->AppendText((self), __VA_ARGS__))
#define IString_InsertText(self, ...) ((self)->table->InsertText((self), __VA_ARGS__))
#define IString_CopyToWide(self, ...) ((self)->table->CopyToWide((self), __VA_ARGS__))
#define IString_CopyToNarrow(self, ...) ((self)->table->CopyToNarrow((self), __VA_ARGS__))
#define IString_GetBuffer(self, ...) ((self)->table->GetBuffer((self), __VA_ARGS__))
#define IString_LockBuffer(self, ...) ((self)->table->LockBuffer((self), __VA_ARGS__))
#define IString_UnlockBuffer(self, ...) ((self)->table->UnlockBuffer((self), __VA_ARGS__))
#define IString_Fill(self, ...) ((self)->table->Fill((self), __VA_ARGS__))
#define IString_Compare(self, ...) ((self)->table->Compare((self), __VA_ARGS__))
#define IString_FindFirstOf(self, ...) ((self)->table->FindFirstOf((self), __VA_ARGS__))
#define IString_FindFirstNotOf(self, ...) ((self)->table->FindFirstNotOf((self), __VA_ARGS__))
#define IString_FindLastOf(self, ...) ((self)->table->FindLastOf((self), __VA_ARGS__))
#define IString_FindLastNotOf(self, ...) ((self)->table->FindLastNotOf((self), __VA_ARGS__))
#define IString_Find(self, ...) ((self)->table->Find((self), __VA_ARGS__))
#define IString_FindText(self, ...) ((self)->table->FindText((self), __VA_ARGS__))
// The variadic part here is the format and the address of the slot array; the values to print
// cannot be listed in the call itself.
#define IString_Format(self, ...) ((self)->table->Format((self), __VA_ARGS__))
#define IString_ChangeCase(self, ...) ((self)->table->ChangeCase((self), __VA_ARGS__))
#define IString_Reserve(self, ...) ((self)->table->Reserve((self), __VA_ARGS__))
#define IString_Compact(self) ((self)->table->Compact(self))
#define IString_SetChar(self, ...) ((self)->table->SetChar((self), __VA_ARGS__))
#define IString_GetChar(self, ...) ((self)->table->GetChar((self), __VA_ARGS__))
#define IString_ReplaceText(self, ...) ((self)->table->ReplaceText((self), __VA_ARGS__))
#define IString_Substring(self, ...) ((self)->table->Substring((self), __VA_ARGS__))
#endif
