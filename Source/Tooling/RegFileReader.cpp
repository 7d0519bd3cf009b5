// RegFileReader: .reg text into a list of changes, stopping at the first malformed line.
#include <string>
#include <vector>

#include "Platform/TextConversion.h"
#include "Tooling/RegFile.h"
#include "kivo/GuidText.h"

namespace kivo::platform {
namespace {

using Text = std::u16string_view;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

Text Trimmed(Text line) {
  while (!line.empty() && (IsBlank(line.back()) || line.back() == u'\r')) line.remove_suffix(1);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

using guid_text::HexValue;

// 1 to `maxDigits` hex digits, the whole of `digits`.
bool ParseHexNumber(Text digits, size_t maxDigits, uint32_t* value) {
  if (digits.empty() || digits.size() > maxDigits) return false;
  *value = 0;
  for (char16_t c : digits) {
    if (HexValue(c) < 0) return false;
    *value = *value << 4 | static_cast<uint32_t>(HexValue(c));
  }
  return true;
}

// The file's lines as 16-bit text: UTF-16LE after its byte-order mark,
// else UTF-8 (a byte-order mark skipped). False, with the line, when a
// line is not valid UTF-8.
bool DecodeLines(std::string_view bytes, std::vector<std::u16string>* lines, size_t* badLine) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    for (size_t start = 0;;) {
      size_t end = text.find(u'\n', start);
      lines->push_back(text.substr(start, end - start));
      if (end == std::u16string::npos) return true;
      start = end + 1;
    }
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  for (size_t start = 0;;) {
    size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end - start);
    std::u16string decoded = Utf8ToUtf16(line);
    if (Utf16ToUtf8(decoded) != line) {
      *badLine = lines->size() + 1;
      return false;
    }
    lines->push_back(std::move(decoded));
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

class Reader {
 public:
  Reader(std::vector<std::u16string> lines, std::vector<RegFileChange>* changes,
         RegFileError* error)
      : lines_(std::move(lines)), changes_(changes), error_(error) {}

  bool Run() {
    if (lines_.empty() || !IsHeader(Trimmed(lines_[0]))) {
      return Fail(1, "the first line is not \"Windows Registry Editor Version 5.00\"");
    }
    for (next_ = 1; next_ < lines_.size();) {
      size_t number = next_ + 1;
      Text line = Trimmed(lines_[next_++]);
      if (line.empty() || line.front() == u';') continue;
      bool read = line.front() == u'[' ? ReadSection(line, number) : ReadValue(line, number);
      if (!read) return false;
    }
    return true;
  }

 private:
  static bool IsHeader(Text line) {
    return line == u"Windows Registry Editor Version 5.00" || line == u"REGEDIT4";
  }

  bool Fail(size_t line, std::string message) {
    error_->line = line;
    error_->message = std::move(message);
    return false;
  }

  bool ReadSection(Text line, size_t number) {
    size_t close = line.rfind(u']');
    if (close != line.size() - 1) return Fail(number, "a section must end with ']'");
    Text name = line.substr(1, close - 1);
    bool deleting = !name.empty() && name.front() == u'-';
    if (deleting) name.remove_prefix(1);
    RegFileChange change;
    change.line = number;
    if (!FitsRegText(name) || !SplitKeyName(name, &change.root, &change.subkey)) {
      return Fail(number, "not a key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
    }
    if (deleting && change.subkey.empty()) return Fail(number, "a root key cannot be deleted");
    change.kind = deleting ? RegFileChange::Kind::kDeleteKey : RegFileChange::Kind::kCreateKey;
    section_ = deleting ? Section::kDeletes : Section::kWrites;
    sectionRoot_ = change.root;
    sectionSubkey_ = change.subkey;
    changes_->push_back(std::move(change));
    return true;
  }

  // A quoted text from `*at`, which ends past the closing quote.
  bool ReadQuoted(Text line, size_t* at, std::u16string* text) {
    if (*at >= line.size() || line[*at] != u'"') return false;
    for (size_t i = *at + 1; i < line.size(); ++i) {
      char16_t c = line[i];
      if (c == u'"') {
        *at = i + 1;
        return true;
      }
      if (c == u'\\') {
        if (i + 1 >= line.size() || (line[i + 1] != u'\\' && line[i + 1] != u'"')) return false;
        c = line[++i];
      }
      *text += c;
    }
    return false;
  }

  bool ReadValue(Text line, size_t number) {
    if (section_ == Section::kNone) return Fail(number, "a value before any section");
    if (section_ == Section::kDeletes) {
      return Fail(number, "a value in a section that deletes its key");
    }
    RegFileChange change;
    change.root = sectionRoot_;
    change.subkey = sectionSubkey_;
    change.line = number;
    size_t at = 0;
    if (line.front() == u'@') {
      at = 1;
    } else if (!ReadQuoted(line, &at, &change.name)) {
      return Fail(number, "a value line must start with @ or a quoted name");
    }
    if (change.name.size() > kMaxValueNameLength) return Fail(number, "the value name is too long");
    if (at >= line.size() || line[at] != u'=') return Fail(number, "'=' expected after the name");
    Text data = line.substr(at + 1);
    if (!ReadData(data, number, &change)) return false;
    if (change.data.size() > kMaxValueDataSize) return Fail(number, "the value is too large");
    changes_->push_back(std::move(change));
    return true;
  }

  bool ReadData(Text data, size_t number, RegFileChange* change) {
    change->kind = RegFileChange::Kind::kSetValue;
    if (data == u"-") {
      change->kind = RegFileChange::Kind::kDeleteValue;
      return true;
    }
    if (!data.empty() && data.front() == u'"') {
      std::u16string text;
      size_t at = 0;
      if (!ReadQuoted(data, &at, &text) || at != data.size()) {
        return Fail(number, "malformed quoted text");
      }
      change->type = REG_SZ;
      for (char16_t c : text) {
        change->data.push_back(static_cast<uint8_t>(c));
        change->data.push_back(static_cast<uint8_t>(c >> 8));
      }
      change->data.insert(change->data.end(), {0, 0});
      return true;
    }
    if (data.starts_with(u"dword:")) {
      uint32_t value = 0;
      if (!ParseHexNumber(data.substr(6), 8, &value)) return Fail(number, "malformed dword");
      change->type = REG_DWORD;
      change->data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
      return true;
    }
    if (data.starts_with(u"hex")) return ReadHex(data.substr(3), number, change);
    return Fail(number, "unknown value data");
  }

  // ":01,02" or "(N):01,02", continued over lines that end in "\".
  bool ReadHex(Text data, size_t number, RegFileChange* change) {
    change->type = REG_BINARY;
    if (!data.empty() && data.front() == u'(') {
      size_t close = data.find(u')');
      if (close == Text::npos || !ParseHexNumber(data.substr(1, close - 1), 8, &change->type)) {
        return Fail(number, "malformed hex type");
      }
      data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != u':') return Fail(number, "':' expected after hex");
    std::u16string bytes(data.substr(1));
    while (!bytes.empty() && bytes.back() == u'\\') {
      bytes.pop_back();
      Text continued = next_ < lines_.size() ? Trimmed(lines_[next_++]) : Text{};
      if (continued.empty()) return Fail(number, "the hex data continues past its end");
      bytes += continued;
    }
    Text rest = bytes;
    while (!rest.empty()) {
      size_t comma = rest.find(u',');
      Text item = Trimmed(rest.substr(0, comma));
      uint32_t value = 0;
      if (!ParseHexNumber(item, 2, &value)) return Fail(number, "malformed hex byte");
      change->data.push_back(static_cast<uint8_t>(value));
      if (comma == Text::npos) break;
      rest.remove_prefix(comma + 1);
      if (Trimmed(rest).empty()) break;  // a trailing comma
    }
    return true;
  }

  std::vector<std::u16string> lines_;
  std::vector<RegFileChange>* changes_;
  RegFileError* error_;
  size_t next_ = 0;
  enum class Section { kNone, kWrites, kDeletes } section_ = Section::kNone;
  RegistryKey sectionRoot_ = kNoKey;
  std::u16string sectionSubkey_;
};

}  // namespace

bool ParseRegFile(std::string_view text, std::vector<RegFileChange>* changes, RegFileError* error) {
  std::vector<std::u16string> lines;
  size_t badLine = 0;
  if (!DecodeLines(text, &lines, &badLine)) {
    error->line = badLine;
    error->message = "not UTF-8 text";
    return false;
  }
  std::vector<RegFileChange> read;
  if (!Reader(std::move(lines), &read, error).Run()) return false;
  *changes = std::move(read);
  return true;
}

}  // namespace kivo::platform
