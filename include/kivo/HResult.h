// The result codes of the system. Negative values are failures.
#pragma once

#include "kivo/Types.h"

#define KIVO_HRESULT(value) ((HRESULT)(value))

#define S_OK KIVO_HRESULT(0)
// Nothing to do, nothing found, no error recorded or retry requested.
#define S_FALSE KIVO_HRESULT(1)
#define E_NOTIMPL KIVO_HRESULT(0x80004001u)
#define E_NOINTERFACE KIVO_HRESULT(0x80004002u)
#define E_POINTER KIVO_HRESULT(0x80004003u)
#define E_FAIL KIVO_HRESULT(0x80004005u)
#define E_OUTOFMEMORY KIVO_HRESULT(0x8007000Eu)
#define E_INVALIDARG KIVO_HRESULT(0x80070057u)
// A registry helper failed.
#define E_UNEXPECTED KIVO_HRESULT(0x8000FFFFu)
// The class does not support aggregation (a non-null outer object).
#define CLASS_E_NOAGGREGATION KIVO_HRESULT(0x80040110u)
// The class or module is not registered.
#define REGDB_E_CLASSNOTREG KIVO_HRESULT(0x80040154u)
// There was no registration to remove.
#define KIVO_E_NOTHING_TO_REMOVE KIVO_HRESULT(0x80040111u)
// A registration cannot be written.
#define KIVO_E_CANNOT_REGISTER KIVO_HRESULT(0x80040201u)
// The module's library cannot be loaded.
#define KIVO_E_LIBRARY_NOT_LOADED KIVO_HRESULT(0x800401F8u)
// The library does not export _CreateModule.
#define KIVO_E_NO_CREATE_MODULE KIVO_HRESULT(0x800401F9u)
// A character above 255 has no 8-bit form.
#define KIVO_E_CANNOT_NARROW KIVO_HRESULT(0x80040064u)

#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)
