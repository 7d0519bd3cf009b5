// Json: one JSON document built up value by value, for --json output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::tool {

// Commas and nesting are kept track of; text is UTF-8 and escaped as JSON
// requires. Keys go before each value inside an object.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(uint64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A string value, or null when `text` is absent.
  JsonWriter& OptionalString(const std::string* text);
  JsonWriter& OptionalString(const std::optional<std::string>& text) {
    return OptionalString(text ? &*text : nullptr);
  }

  // A member of the open object: its key, then its value.
  JsonWriter& StringMember(std::string_view name, std::string_view text) {
    return Key(name).String(text);
  }
  JsonWriter& OptionalStringMember(std::string_view name, const std::optional<std::string>& text) {
    return Key(name).OptionalString(text);
  }
  JsonWriter& OptionalStringMember(std::string_view name, const std::string* text) {
    return Key(name).OptionalString(text);
  }
  JsonWriter& NumberMember(std::string_view name, uint64_t value) {
    return Key(name).Number(value);
  }
  JsonWriter& BoolMember(std::string_view name, bool value) { return Key(name).Bool(value); }

  // The document, with a final newline.
  [[nodiscard]] std::string Text() const { return text_ + "\n"; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string text_;
  std::vector<bool> hasMembers_;  // one per open object or array
  bool afterKey_ = false;
};

}  // namespace kivo::tool
