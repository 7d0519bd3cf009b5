// TextOf: the characters of any string object, as an operation reads its source or pattern.
#pragma once

#include <cstdint>
#include <cstring>

#include "kivo/IString.h"
#include "strings/StringObject.h"
#include "strings/TextView.h"

namespace kivo {

// What `string`'s GetBuffer and GetLength report. An object with the same
// operation table as `self` is a CStringObject, whose record is read
// directly; any other IString is asked through its interface.
[[nodiscard]] inline TextView TextOf(const CStringObject& self, IString* string) {
  // The table pointer is the first word of every object (the fixed layout).
  void* selfTable = nullptr;
  void* table = nullptr;
  std::memcpy(&selfTable, static_cast<const void*>(&self), sizeof selfTable);
  std::memcpy(&table, static_cast<const void*>(string), sizeof table);
  if (table == selfTable) {
    const CStringObject* object = CStringObject::From(string);
    return {object->buffer, object->length, object->isWide != 0};
  }
  TextView text;
  uint8_t wide = 0;
  string->GetBuffer(&text.chars, &wide);
  text.wide = wide != 0;
  text.length = string->GetLength();
  return text;
}

}  // namespace kivo
