// RegFileReader: .reg text into a list of changes, stopping at the first malformed line.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/TextConversion.h"
#include "Tooling/RegFile.h"
#include "kivo/GuidText.h"

namespace kivo::platform {
namespace {

using Text = std::u16string_view;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Dropping the carriage return here is what lets lines ending in "\r\n" be read. The result is a
// view into the caller's text.
Text Trimmed(Text line) {
  while (!line.empty() && (IsBlank(line.back()) || line.back() == u'\r')) line.remove_suffix(1);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

using guid_text::HexValue;

// 1 to `maxDigits` hex digits, the whole of `digits`.
bool ParseHexNumber(Text digits, size_t maxDigits, uint32_t* value) {
  // Callers pass at most 8 digits, so the shifts below cannot push a digit out of 32 bits.
  if (digits.empty() || digits.size() > maxDigits) return false;
  *value = 0;
  // For "1f" the value goes from 1 to 1 << 4 | 15, which is 31.
  for (char16_t c : digits) {
    if (HexValue(c) < 0) return false;
    *value = *value << 4 | static_cast<uint32_t>(HexValue(c));
  }
  return true;
}

// The file's lines one at a time as 16-bit text: UTF-16LE after its
// byte-order mark, else UTF-8 (a byte-order mark skipped). Decoded as they
// are read, so that the text is held once.
class LineSource {
 public:
  explicit LineSource(std::string_view bytes) {
    // The casts matter where char is signed: 0xFF would otherwise compare as -1 and never match.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
      wide_ = true;
      units_.reserve(bytes.size() / 2);
      // Starts after the mark; an odd last byte is left out.
      for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        units_ += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        static_cast<unsigned char>(bytes[i + 1]) << 8);
      }
      return;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Only a view: the caller's text must outlive this object.
    bytes_ = bytes;
  }

  // The next line into `line`; false past the last one, and when the line
  // is not valid UTF-8 (then bad() tells).
  bool Next(std::u16string* line) {
    if (ended_) return false;
    ++number_;
    size_t end = wide_ ? units_.find(u'\n', at_) : bytes_.find('\n', at_);
    // With no further line break the size stays npos, and substr takes all that is left.
    size_t size = end == std::string_view::npos ? std::string_view::npos : end - at_;
    if (wide_) {
      line->assign(std::u16string_view(units_).substr(at_, size));
    } else {
      std::string_view narrow = bytes_.substr(at_, size);
      *line = Utf8ToUtf16(narrow);
      // Malformed bytes show up as a difference: a line is accepted only when converting it back
      // gives exactly the same bytes.
      if (Utf16ToUtf8(*line) != narrow) {
        bad_ = ended_ = true;
        return false;
      }
    }
    // The rest after the last line break is still a line, perhaps an empty one. So empty text
    // gives one empty line, and the end is reported by the call after it.
    if (end == std::string_view::npos) {
      ended_ = true;
    } else {
      at_ = end + 1;
    }
    return true;
  }

  // The 1-based number of the line Next read last.
  [[nodiscard]] size_t number() const { return number_; }
  [[nodiscard]] bool bad() const { return bad_; }

 private:
  bool wide_ = false;
  std::u16string units_;
  std::string_view bytes_;
  size_t at_ = 0;
  size_t number_ = 0;
  bool ended_ = false;
  bool bad_ = false;
};

// The levels of a key's path below its root.
size_t Depth(std::u16string_view subkey) {
  // Without this the root itself would count as one level; "Software\X" has one backslash and so
  // two levels.
  if (subkey.empty()) return 0;
  return static_cast<size_t>(std::count(subkey.begin(), subkey.end(), u'\\')) + 1;
}

class Reader {
 public:
  Reader(std::string_view text, std::vector<RegFileChange>* changes, RegFileError* error,
         size_t bound)
      : source_(text), changes_(changes), error_(error), bound_(bound) {}

  bool Run() {
    std::u16string current;
    if (!source_.Next(&current) || !IsHeader(Trimmed(current))) {
      // Checked first, because a first line that cannot be decoded would otherwise be reported as
      // a wrong header.
      if (source_.bad()) return Fail(source_.number(), "not UTF-8 text");
      return Fail(1, "the first line is not \"Windows Registry Editor Version 5.00\"");
    }
    while (source_.Next(&current)) {
      // Kept before the line is read: continued hex data moves the source on, and errors should
      // name the line where the value starts.
      size_t number = source_.number();
      Text line = Trimmed(current);
      if (line.empty() || line.front() == u';') continue;
      bool read = line.front() == u'[' ? ReadSection(line, number) : ReadValue(line, number);
      if (!read) return false;
    }
    // Next returns false both at the end and at an undecodable line; only bad() tells them apart.
    return !source_.bad() || Fail(source_.number(), "not UTF-8 text");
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
    // The last bracket is taken, so a key name may itself contain ']'. When there is none, npos
    // differs from the last index and the line is refused.
    size_t close = line.rfind(u']');
    if (close != line.size() - 1) return Fail(number, "a section must end with ']'");
    Text name = line.substr(1, close - 1);
    bool deleting = !name.empty() && name.front() == u'-';
    if (deleting) name.remove_prefix(1);
    RegFileChange change;
    change.line = number;
    std::u16string subkey;
    if (!FitsRegText(name) || !SplitKeyName(name, &change.root, &subkey)) {
      return Fail(number, std::string(kNotAKeyName));
    }
    if (deleting && subkey.empty()) return Fail(number, "a root key cannot be deleted");
    // Deeper keys are never made; an old one may still be deleted.
    if (!deleting && Depth(subkey) > kMaxKeyDepth) {
      return Fail(number, "the key lies deeper than " + std::to_string(kMaxKeyDepth) +
                              " levels below its root");
    }
    change.kind = deleting ? RegFileChange::Kind::kDeleteKey : RegFileChange::Kind::kCreateKey;
    section_ = deleting ? Section::kDeletes : Section::kWrites;
    sectionRoot_ = change.root;
    // The path is counted once here because all changes of the section share it; Add leaves it
    // out.
    if (!Hold(subkey.capacity() * sizeof(char16_t))) return false;
    sectionSubkey_ = std::make_shared<const std::u16string>(std::move(subkey));
    change.subkey = sectionSubkey_;
    // The section is a change of its own, so a key without any values is still created.
    return Add(std::move(change));
  }

  // Counts `bytes` more against the bound.
  bool Hold(size_t bytes) {
    held_ += bytes;
    if (held_ <= bound_) return true;
    return Fail(
        0, "the changes would take more than " + std::to_string(bound_ >> 20) + " MiB of memory");
  }

  // A vector may hold up to twice the changes it has.
  bool Add(RegFileChange change) {
    // Capacities are counted rather than lengths, since they are what the strings and data really
    // occupy.
    if (!Hold(2 * sizeof(RegFileChange) + change.name.capacity() * sizeof(char16_t) +
              change.data.capacity())) {
      return false;
    }
    changes_->push_back(std::move(change));
    return true;
  }

  // A quoted text from `*at`, which ends past the closing quote.
  bool ReadQuoted(Text line, size_t* at, std::u16string* text) {
    // On failure `*at` stays as it was, but `*text` may already hold part of the text.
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
    // The name stays empty, which means the default value; a quoted empty name gives the same.
    if (line.front() == u'@') {
      at = 1;
    } else if (!ReadQuoted(line, &at, &change.name)) {
      return Fail(number, "a value line must start with @ or a quoted name");
    }
    if (change.name.size() > kMaxValueNameLength) return Fail(number, "the value name is too long");
    // What export could not write back is not taken in either.
    if (!FitsRegText(change.name)) {
      return Fail(number, "the value name holds a NUL, a line break or an unpaired surrogate");
    }
    // No blank may stand before '='. For "a"=- the quoted name ends with `at` at 3, where '=' must
    // be, and the data is "-".
    if (at >= line.size() || line[at] != u'=') return Fail(number, "'=' expected after the name");
    Text data = line.substr(at + 1);
    if (!ReadData(data, number, &change)) return false;
    if (change.data.size() > kMaxValueDataSize) return Fail(number, "the value is too large");
    return Add(std::move(change));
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
      // Anything after the closing quote makes the line malformed.
      if (!ReadQuoted(data, &at, &text) || at != data.size()) {
        return Fail(number, "malformed quoted text");
      }
      change->type = REG_SZ;
      // Stored low byte first and ended by a 16-bit NUL: the text A becomes 41 00 00 00.
      for (char16_t c : text) {
        change->data.push_back(static_cast<uint8_t>(c));
        change->data.push_back(static_cast<uint8_t>(c >> 8));
      }
      change->data.insert(change->data.end(), {0, 0});
      return true;
    }
    if (data.starts_with(u"dword:")) {
      uint32_t value = 0;
      // Leading zeros may be left out: both "a" and "0000000a" give the bytes 0a 00 00 00.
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
      // For "(7):01" the bracket is at 2, so the one digit between is read as the type, in hex;
      // "()" has no digit and is refused.
      size_t close = data.find(u')');
      if (close == Text::npos || !ParseHexNumber(data.substr(1, close - 1), 8, &change->type)) {
        return Fail(number, "malformed hex type");
      }
      data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != u':') return Fail(number, "':' expected after hex");
    // A copy, because continued lines are appended to it.
    std::u16string bytes(data.substr(1));
    std::u16string next;
    while (!bytes.empty() && bytes.back() == u'\\') {
      bytes.pop_back();
      // Read into its own buffer; the view stays good until the next call of Next.
      Text continued = source_.Next(&next) ? Trimmed(next) : Text{};
      // Covers the end of the text, a blank line and a line that is not UTF-8 alike.
      if (continued.empty()) return Fail(number, "the hex data continues past its end");
      // A backslash at the end of this line comes along, and keeps the loop going.
      bytes += continued;
    }
    Text rest = bytes;
    // Nothing after the colon is allowed and gives a value of no bytes.
    while (!rest.empty()) {
      size_t comma = rest.find(u',');
      Text item = Trimmed(rest.substr(0, comma));
      uint32_t value = 0;
      // An empty item is malformed too, so "01,,02" is refused although a comma at the very end is
      // not.
      if (!ParseHexNumber(item, 2, &value)) return Fail(number, "malformed hex byte");
      change->data.push_back(static_cast<uint8_t>(value));
      if (comma == Text::npos) break;
      rest.remove_prefix(comma + 1);
      if (Trimmed(rest).empty()) break;  // a trailing comma
    }
    return true;
  }

  LineSource source_;
  std::vector<RegFileChange>* changes_;
  RegFileError* error_;
  size_t bound_;
  size_t held_ = 0;  // bytes the changes take so far
  // Decides whether value lines are allowed: not before the first section, nor in one that deletes
  // its key.
  enum class Section { kNone, kWrites, kDeletes } section_ = Section::kNone;
  RegistryKey sectionRoot_ = kNoKey;
  std::shared_ptr<const std::u16string> sectionSubkey_;
};

}  // namespace

bool ParseRegFile(std::string_view text, std::vector<RegFileChange>* changes, RegFileError* error,
                  size_t bound) {
  // Read into a local list, so the caller's list is left untouched when the text is malformed.
  std::vector<RegFileChange> read;
  if (!Reader(text, &read, error, bound).Run()) return false;
  *changes = std::move(read);
  return true;
}

}  // namespace kivo::platform
