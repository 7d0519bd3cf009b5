/* CBindingCalls: a C99 client of the library, through the headers' C tables
 * and call helpers alone. */
#include "CBindingCalls.h"

#include <stddef.h>

#include "kivo/Kivo.h"

/* Plain C calls on host, string and date objects, made through the call helpers that take the
   object first. Each function stops at the first creation that fails and returns its HRESULT. Past
   that point it releases every object it obtained, on success and failure alike, and the host
   passed in stays the caller's. */
HRESULT CAppendStrings(IHost* host, const char16_t* first, const char16_t* second, char16_t* out,
                       uint32_t capacity, uint32_t* length) {
  IString* text = NULL;
  uint32_t copied = 0;
  HRESULT result = IHost_CreateWideString(host, first, &text);
  if (FAILED(result)) return result;
  result = IString_AppendText(text, second, 0, KIVO_STRING_TO_END, 1);
  if (SUCCEEDED(result)) {
    *length = IString_GetLength(text);
    /* The length is stored before the copy, so it is set even when the copy fails. */
    result = IString_CopyToWide(text, out, 0, capacity, &copied);
  }
  IUnknown_Release(text);
  return result;
}

HRESULT CDayOfWeek(IHost* host, uint32_t year, uint32_t month, uint32_t day, uint32_t* dayOfWeek) {
  IDate* date = NULL;
  IDate* copy = NULL;
  HRESULT result = IHost_CreateDate(host, year, month, day, 12, 0, 0, 0, &date);
  if (FAILED(result)) return result;
  result = IDate_Clone(date, &copy);
  /* Released before the clone is checked or read: neither path leaks it, and the weekday must come
     from the clone alone. */
  IUnknown_Release(date);
  if (FAILED(result)) return result;
  result = IDate_GetDayOfWeek(copy, dayOfWeek);
  IUnknown_Release(copy);
  return result;
}

HRESULT CQueryString(IHost* host, HRESULT* dateResult) {
  IString* text = NULL;
  IUnknown* unknown = NULL;
  void* date = NULL;
  HRESULT result = IHost_CreateNarrowString(host, "text", &text);
  /* On this path *dateResult is left unwritten. */
  if (FAILED(result)) return result;
  result = IUnknown_QueryInterface(text, &IID_IUnknown, (void**)&unknown);
  if (SUCCEEDED(result)) IUnknown_Release(unknown);
  *dateResult = IUnknown_QueryInterface(text, &IID_IDate, &date);
  IUnknown_Release(text);
  return result;
}

HRESULT CHostVersion(uint32_t* major, uint32_t* minor, uint32_t* build) {
  IHost* host = NULL;
  HRESULT result = GetHost(&host);
  if (FAILED(result)) return result;
  result = IHost_GetVersion(host, major, minor, build, NULL);
  IUnknown_Release(host);
  return result;
}
