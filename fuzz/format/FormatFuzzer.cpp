// Formats random formats with random argument slots into an 8-bit and a 16-bit target.
//
// Each slot is made valid for the conversion that reads it (the fuzzer
// finds the conversions with ParseFormatSpec), including arguments that
// refer to the target itself. Checked: the result length is what the
// sizing pass counted, nothing past it in the buffer changed, a refused
// result leaves the target as it was, and the two targets agree.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"
#include "strings/FormatArguments.h"
#include "strings/FormatDirective.h"
#include "strings/FormatSizing.h"
#include "strings/StringObject.h"

namespace kivo {
namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "format_fuzzer: %s\n", what);
    std::abort();
  }
}

IHost* Host() {
  static test::TempRegistry registry;
  static IHost* host = [] {
    IHost* created = nullptr;
    Check(GetHost(&created) == S_OK, "no host");
    return created;
  }();
  return host;
}

// Mostly the grammar's own characters, so that directives are common.
char16_t FormatChar(uint8_t byte) {
  static const char16_t kAlphabet[] = u"%%%%--00123456789cCdosSuxXz%%ab. ql";
  if (byte < 0xC0) return kAlphabet[byte % (std::size(kAlphabet) - 1)];
  if (byte < 0xF8) return byte;  // 8-bit characters, 0xE9 among them
  static const char16_t kWide[] = {0x141, 0x263A, 0xFFFF, 0x100};
  return kWide[byte & 3];
}

std::u16string WideText(FuzzedDataProvider& data) {
  std::u16string text;
  for (size_t n = data.ConsumeIntegralInRange<size_t>(0, 24); n > 0; --n) {
    const char16_t c = data.ConsumeBool() ? data.ConsumeIntegralInRange<char16_t>(1, 0xFF)
                                          : data.ConsumeIntegral<char16_t>();
    if (c != 0) text += c;
  }
  return text;
}

Ref<IString> NewObject(const std::u16string& text) {
  Ref<IString> object;
  Check(Host()->CreateWideString(text.c_str(), object.Put()) == S_OK, "no string object");
  return object;
}

// The conversions of the format's valid directives, in slot order.
std::u16string Conversions(const std::u16string& format) {
  std::u16string conversions;
  for (size_t i = 0; i < format.size();) {
    FormatSpec spec;
    if (format[i] != u'%' || ParseFormatSpec(format.c_str() + i + 1, spec) != 0) {
      ++i;
      continue;
    }
    conversions += spec.conversion;
    i += spec.specLength + 1;
  }
  return conversions;
}

struct Arguments {
  std::vector<uintptr_t> slots;
  bool refersToTarget = false;
};

// Slots for `target`; `choices` holds one byte per slot, the same for both
// targets, so that they format the same thing.
Arguments MakeSlots(const std::u16string& conversions, const std::string& choices,
                    const std::u16string& values, IString* target,
                    const std::deque<std::string>& narrowTexts,
                    const std::deque<std::u16string>& wideTexts,
                    const std::vector<Ref<IString>>& objects) {
  Arguments arguments;
  const CStringObject* self = CStringObject::From(target);
  for (size_t k = 0; k < conversions.size(); ++k) {
    const auto choice = static_cast<uint8_t>(k < choices.size() ? choices[k] : 0);
    const uint64_t value = k < values.size() ? values[k] * 0x10001ull + k : k;
    uintptr_t slot = static_cast<uintptr_t>(value);
    const uint32_t selfOffset = self->length != 0 ? (choice >> 3) % (self->length + 1u) : 0;
    switch (conversions[k]) {
      case u's':
        if ((choice & 7) == 7) {
          slot = reinterpret_cast<uintptr_t>(self->NarrowChars() + selfOffset * self->Width());
          arguments.refersToTarget = true;
        } else {
          slot =
              (choice & 7) == 0
                  ? 0
                  : reinterpret_cast<uintptr_t>(narrowTexts[choice % narrowTexts.size()].c_str());
        }
        break;
      case u'S':
        // Only into 16-bit storage: in 8-bit storage a 16-bit read runs on
        // past the NUL byte into whatever the buffer holds behind it.
        if ((choice & 7) == 7 && self->isWide) {
          slot = reinterpret_cast<uintptr_t>(self->WideChars() + selfOffset);
          arguments.refersToTarget = true;
        } else {
          slot = (choice & 7) == 0
                     ? 0
                     : reinterpret_cast<uintptr_t>(wideTexts[choice % wideTexts.size()].c_str());
        }
        break;
      case u'z':
        // The target itself has the same text in both targets.
        slot = (choice & 7) == 0 ? 0
               : (choice & 7) == 7
                   ? reinterpret_cast<uintptr_t>(target)
                   : reinterpret_cast<uintptr_t>(objects[choice % objects.size()].Get());
        break;
      default:
        break;
    }
    arguments.slots.push_back(slot);
  }
  arguments.slots.push_back(0);  // never null, even for a format without fields
  return arguments;
}

// Formats into `target` and checks it; returns whether it succeeded.
template <typename MakeArguments>
bool FormatAndCheck(IString* target, const std::u16string& format, Arguments& arguments,
                    MakeArguments make) {
  CStringObject* object = CStringObject::From(target);
  FormatSize expected;
  {
    arguments = make(target);
    FormatArguments measuring(arguments.slots.data(), *object);
    FormatRecord unused;
    expected = MeasureFormat(format.c_str(), measuring, !object->isWide, unused);
  }
  // Room enough that Format does not move the buffer, and a tail to watch.
  // The buffer may move here, so pointers into it are made again.
  const size_t room = std::min<size_t>(expected.length + 64, IString::kMaxLength);
  Check(target->Reserve(static_cast<uint32_t>(room), 1) == S_OK, "cannot reserve");
  arguments = make(target);
  const auto* bytes = static_cast<const uint8_t*>(object->buffer);
  std::memset(object->NarrowChars() + (object->length + 1) * object->Width(), 0xA5,
              object->capacity - (object->length + 1) * object->Width());
  const std::vector<uint8_t> before(bytes, bytes + object->capacity);
  const void* bufferBefore = object->buffer;
  const uint16_t lengthBefore = object->length;
  const uint8_t wideBefore = object->isWide;

  const HRESULT result = target->Format(format.c_str(), arguments.slots.data());
  Check(object->buffer == bufferBefore && object->capacity == before.size(), "buffer moved");
  if (expected.length > IString::kMaxLength) {
    Check(result == E_OUTOFMEMORY, "a result too long was accepted");
    Check(object->length == lengthBefore && object->isWide == wideBefore &&
              std::memcmp(bytes, before.data(), before.size()) == 0,
          "a refused result changed the target");
    return false;
  }
  Check(result == S_OK, "Format failed");
  Check(object->length == expected.length, "length differs from the sizing pass");
  Check(object->isWide == (wideBefore || expected.needWide), "wrong storage width");
  const size_t end = static_cast<size_t>(object->length) * object->Width();
  for (size_t i = end; i < end + object->Width(); ++i) Check(bytes[i] == 0, "no NUL at the end");
  for (size_t i = end + object->Width(); i < before.size(); ++i)
    Check(bytes[i] == before[i], "written past the result");
  return true;
}

}  // namespace
}  // namespace kivo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace kivo;
  FuzzedDataProvider data(bytes, size);

  // The targets start with the same text, one of them in 16-bit storage.
  const std::string initial = data.ConsumeRandomLengthString(40);
  Ref<IString> narrow, wide;
  Check(Host()->CreateNarrowString(initial.c_str(), narrow.Put()) == S_OK, "no target");
  Check(Host()->CreateNarrowString(initial.c_str(), wide.Put()) == S_OK, "no target");
  char16_t* locked = nullptr;
  Check(wide->LockBuffer(&locked, IString::kToEnd) == S_OK, "cannot widen");
  Check(wide->UnlockBuffer(0, IString::kToEnd) == S_OK, "cannot unlock");

  std::deque<std::string> narrowTexts;
  std::deque<std::u16string> wideTexts;
  for (int i = 0; i < 3; ++i) narrowTexts.push_back(data.ConsumeRandomLengthString(32));
  for (int i = 0; i < 3; ++i) wideTexts.push_back(WideText(data));
  std::vector<Ref<IString>> objects = {NewObject(wideTexts[0]), NewObject(wideTexts[1]),
                                       NewObject(u"\u00E9t\u00E9")};
  if (data.ConsumeBool()) {
    // A long text, to reach the length limit.
    narrowTexts.push_back(std::string(data.ConsumeIntegralInRange<size_t>(0, 70000), 'L'));
  }

  const std::string choices = data.ConsumeRandomLengthString(64);
  const std::u16string values = WideText(data);
  std::u16string format;
  for (uint8_t byte : data.ConsumeRemainingBytes<uint8_t>()) format += FormatChar(byte);

  const std::u16string conversions = Conversions(format);
  const auto make = [&](IString* target) {
    return MakeSlots(conversions, choices, values, target, narrowTexts, wideTexts, objects);
  };
  Arguments forNarrow, forWide;
  const bool narrowDone = FormatAndCheck(narrow.Get(), format, forNarrow, make);
  const bool wideDone = FormatAndCheck(wide.Get(), format, forWide, make);

  // Pointers into a target's buffer read different bytes in the two widths.
  if (narrowDone && wideDone && !forNarrow.refersToTarget && !forWide.refersToTarget) {
    const std::u16string narrowText = ToU16String(narrow.Get());
    const std::u16string wideText = ToU16String(wide.Get());
    Check(narrowText.size() == wideText.size(), "the targets differ in length");
    for (size_t i = 0; i < narrowText.size(); ++i) {
      const bool same = CStringObject::From(narrow.Get())->isWide
                            ? narrowText[i] == wideText[i]
                            : narrowText[i] == (wideText[i] & 0xFF);
      Check(same, "the targets differ");
    }
  }
  return 0;
}
