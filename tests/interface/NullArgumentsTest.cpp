// Every pointer argument of IHost, IString and IDate given null, one probe per test.
//
// Each slot is called by number through the object's table, as a client in
// C calls it (a by-reference GUID is then a pointer that can be null too).
// CTest runs every probe in a process of its own, so a probe that crashes
// fails alone. A required pointer that is null answers E_POINTER and changes
// nothing; where null has a meaning of its own (an empty text, an out-value
// that is skipped) the slot answers as for that meaning.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "HostTest.h"
#include "StringProbes.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"

namespace kivo::test {
namespace {

// Typed as uint32_t here because CallSlot builds the call's signature from the types it deduces,
// so each probe that passes the constant passes 32 bits.
constexpr uint32_t kToEnd = IString::kToEnd;
// A well-formed class id for the arguments that are not the null one. CreateInstance_outer also
// depends on it being unserved, since that probe expects the creation itself to fail.
constexpr GUID kUnknownClass = {
    0x5E0C6A71, 0x19D2, 0x4F0B, {0x8A, 0x44, 0x2C, 0x61, 0x0D, 0x7E, 0x93, 0xB5}};

// Slot `slot` of the object's table, called with the object first.
template <typename Result = HRESULT, typename... Args>
Result CallSlot(void* object, size_t slot, Args... args) {
  // A COM interface pointer points at an object whose first word is the address of its function
  // table, so one read through the object gives the table. Slot 5 of a string is then table[5],
  // called with the string as first argument.
  void** table = *static_cast<void***>(object);
  // The function type comes from the deduced argument types, and nothing checks it against the
  // slot's real parameters. A probe has to spell each argument in its exact width: 0u for 32 bits,
  // and nullptr, whose type has the size of a pointer, for a pointer argument. Adding or
  // reordering a slot in the interface moves the numbers the probes use, and the compiler does not
  // notice.
  return reinterpret_cast<Result (*)(void*, Args...)>(table[slot])(object, args...);
}

// What a probe works on; scratch space for the arguments that are not null.
struct Objects {
  // Borrowed: SetUp copies the fixture's pointer without AddRef, and TearDown releases nothing
  // through this field.
  IHost* host = nullptr;
  // Null for host and date probes. The test body sets it anew for each storage width and releases
  // it after the probe.
  IString* string = nullptr;
  IString* pattern = nullptr;
  IDate* date = nullptr;
  // Sixteen bytes from Alloc. The memory probes use it as the argument that is not null, and
  // HandleWrite_source and HandleLock_pointer pass it as the first argument of a handle slot,
  // expecting E_POINTER for the null one.
  void* block = nullptr;
  // Receives interface pointers only in probes that expect a failure, and the result of locking a
  // null handle. No reference is expected here, so TearDown has none to release.
  void* pointer = nullptr;
  const void* text = nullptr;
  // Filled by the two creation probes with a null text, which succeed; the reference is the
  // fixture's to release.
  IString* out = nullptr;
  char16_t wide[8] = {};
  char narrow[8] = {};
  uint32_t number = 0;
  // Plays two parts: the fill byte that MemFill_destination points to, and the isWide out of
  // GetBuffer_text.
  uint8_t byte = 0;
  // Format takes its arguments from such an array. Left at zero, the three entries give the three
  // conversions of "%s%S%z" null values, which that probe expects to succeed.
  uintptr_t slots[3] = {};
};

// Decides how the test body runs a probe: kString twice, once per storage width on a new string,
// the other two once on the objects from SetUp.
enum class Interface : uint8_t { kHost, kString, kDate };

// A slot that returns nothing: the probe only has to come back.
constexpr int64_t kNoResult = INT64_MIN;

struct Probe {
  // Becomes the last part of the test's name, so it has to be made of letters, digits and
  // underscores and be unique within its table; googletest rejects other names.
  const char* name;
  Interface on;
  // The 64-bit result takes in an HRESULT, the int32_t of Compare and the marker kNoResult.
  // INT64_MIN lies outside the 32-bit range, so no 32-bit answer can be taken for the marker.
  std::function<int64_t(Objects&)> call;
  // Widened from the same HRESULT constants the slots answer with, so a code such as E_POINTER
  // compares equal after both sides grow to 64 bits.
  int64_t expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in Probe's namespace.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Probe& probe, std::ostream* out) { *out << probe.name; }

// Gives a void slot a value to compare: the marker is returned only once the call has come back.
// The call runs before this returns, so the lambdas can capture the probe's argument by reference.
int64_t Returned(const std::function<void()>& call) {
  call();
  return kNoResult;
}

// Host slots 0 to 38.
const Probe kHostProbes[] = {
    {"QueryInterface_iid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 0, nullptr, &o.pointer); }, E_POINTER},
    {"QueryInterface_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 0, &IID_IHost, nullptr); }, E_POINTER},
    {"CreateInstance_clsid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 3, nullptr, nullptr, &IID_IUnknown, &o.pointer); },
     E_POINTER},
    {"CreateInstance_outer", Interface::kHost,
     [](Objects& o) {
       // A null outer means no aggregation and is legal, so the call passes its pointer checks and
       // answers E_FAIL for a class that nothing serves.
       return CallSlot(o.host, 3, &kUnknownClass, nullptr, &IID_IUnknown, &o.pointer);
     },
     E_FAIL},
    {"CreateInstance_iid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 3, &kUnknownClass, nullptr, nullptr, &o.pointer); },
     E_POINTER},
    {"CreateInstance_out", Interface::kHost,
     [](Objects& o) {
       // The class is unserved here as well, yet the answer is E_POINTER and not the E_FAIL of the
       // null outer: the null out takes precedence over the failed lookup.
       return CallSlot(o.host, 3, &kUnknownClass, nullptr, &IID_IUnknown, nullptr);
     },
     E_POINTER},
    {"GetClassObject_clsid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 4, nullptr, &IID_IClassFactory, &o.pointer); },
     E_POINTER},
    {"GetClassObject_iid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 4, &kUnknownClass, nullptr, &o.pointer); },
     E_POINTER},
    {"GetClassObject_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 4, &kUnknownClass, &IID_IClassFactory, nullptr); },
     E_POINTER},
    {"MarkModuleUnused_module", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 6, nullptr); }, S_FALSE},
    {"RegisterModule_moduleId", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 7, 0u, nullptr, 1u, u"Module"); }, E_POINTER},
    {"RegisterModule_name", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 7, 0u, &kUnknownClass, 1u, nullptr); }, E_POINTER},
    {"RegisterClass_clsid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 8, 0u, nullptr, 1u, u"Class"); }, E_POINTER},
    {"RegisterClass_name", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 8, 0u, &kUnknownClass, 1u, nullptr); }, E_POINTER},
    {"DeclareClass_name", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 9, 0u, nullptr, &kUnknownClass, 0u); }, S_OK},
    {"DeclareClass_clsid", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 9, 0u, u"Class", nullptr, 0u); }, E_POINTER},
    {"CreateNarrowString_text", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 10, nullptr, &o.out); }, S_OK},
    {"CreateNarrowString_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 10, "x", nullptr); }, E_POINTER},
    {"CreateWideString_text", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 11, nullptr, &o.out); }, S_OK},
    {"CreateWideString_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 11, u"x", nullptr); }, E_POINTER},
    {"AlertAndBreak_text", Interface::kHost,
     [](Objects& o) { return Returned([&] { CallSlot<void>(o.host, 12, 0u, 0u, 0u, nullptr); }); },
     kNoResult},
    {"TraceString_text", Interface::kHost,
     [](Objects& o) { return Returned([&] { CallSlot<void>(o.host, 13, nullptr); }); }, kNoResult},
    {"TraceText_text", Interface::kHost,
     [](Objects& o) { return Returned([&] { CallSlot<void>(o.host, 14, nullptr); }); }, kNoResult},
    {"SetError_texts_and_object", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 15, nullptr, 7u, nullptr, nullptr); }, S_OK},
    {"GetError_every_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 17, nullptr, nullptr, nullptr, nullptr); }, S_FALSE},
    {"Alloc_block", Interface::kHost, [](Objects& o) { return CallSlot(o.host, 18, nullptr, 16u); },
     E_POINTER},
    {"Realloc_block", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 19, nullptr, 16u); }, E_POINTER},
    {"Realloc_block_to_size_0", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 19, nullptr, 0u); }, S_FALSE},
    {"MemMove_destination", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 20, nullptr, o.block, 4u); }, E_POINTER},
    {"MemMove_source", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 20, o.block, nullptr, 4u); }, E_POINTER},
    {"MemFill_destination", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 21, nullptr, &o.byte, 4u); }, E_POINTER},
    {"MemFill_fill", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 21, o.block, nullptr, 4u); }, E_POINTER},
    {"Free_block", Interface::kHost, [](Objects& o) { return CallSlot(o.host, 22, nullptr); },
     S_FALSE},
    {"HandleAlloc_handle", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 23, nullptr, 16u); }, E_POINTER},
    {"HandleRealloc_handle", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 24, nullptr, 16u); }, E_POINTER},
    {"HandleWrite_destination", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 25, nullptr, 0u, o.block, 4u); }, E_POINTER},
    {"HandleWrite_source", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 25, o.block, 0u, nullptr, 4u); }, E_POINTER},
    {"HandleLock_handle", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 26, nullptr, &o.pointer); }, S_OK},
    {"HandleLock_pointer", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 26, o.block, nullptr); }, E_POINTER},
    {"HandleUnlock_handle", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 27, nullptr); }, S_OK},
    {"HandleFree_handle", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 28, nullptr); }, S_FALSE},
    {"CreateDate_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 29, 2004u, 2u, 29u, 0u, 0u, 0u, 0u, nullptr); },
     E_POINTER},
    {"CreateCurrentDate_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 30, nullptr); }, E_POINTER},
    {"SetDeviceTime_date", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 31, nullptr); }, E_POINTER},
    {"Reserved33_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 33, 0u, nullptr); }, E_POINTER},
    {"GetTotalMemory_bytes", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 34, nullptr); }, E_POINTER},
    {"GetFreeMemory_bytes", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 35, nullptr); }, E_POINTER},
    {"GetTotalMemory2_bytes", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 36, nullptr); }, E_POINTER},
    {"GetFreeMemory2_bytes", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 37, nullptr); }, E_POINTER},
    {"GetVersion_every_out", Interface::kHost,
     [](Objects& o) { return CallSlot(o.host, 38, nullptr, nullptr, nullptr, nullptr); }, S_OK},
};

// String slots 0 to 36; each probe runs on 8-bit and on 16-bit storage.
const Probe kStringProbes[] = {
    {"QueryInterface_iid", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 0, nullptr, &o.pointer); }, E_POINTER},
    {"QueryInterface_out", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 0, &IID_IString, nullptr); }, E_POINTER},
    {"Clone_out", Interface::kString, [](Objects& o) { return CallSlot(o.string, 5, nullptr); },
     E_POINTER},
    {"Assign_source", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 6, nullptr, 0u, kToEnd); }, S_OK},
    {"Prepend_source", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 7, nullptr, 0u, kToEnd); }, S_OK},
    {"Append_source", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 8, nullptr, 0u, kToEnd); }, S_OK},
    {"Insert_source", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 9, 1u, nullptr, 0u, kToEnd); }, S_OK},
    {"Replace_source", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 11, 0u, 1u, nullptr, 0u, kToEnd); }, S_OK},
    {"AssignText_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 12, nullptr, 0u, kToEnd, 1u); }, S_OK},
    {"PrependText_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 13, nullptr, 0u, kToEnd, 0u); }, S_OK},
    {"AppendText_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 14, nullptr, 0u, kToEnd, 1u); }, S_OK},
    {"InsertText_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 15, 1u, nullptr, 0u, kToEnd, 0u); }, S_OK},
    {"CopyToWide_destination", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 16, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"CopyToWide_copied", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 16, o.wide, 0u, kToEnd, nullptr); }, S_OK},
    {"CopyToNarrow_destination", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 17, nullptr, 0u, kToEnd, &o.number, "?"); },
     E_POINTER},
    {"CopyToNarrow_copied", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 17, o.narrow, 0u, kToEnd, nullptr, "?"); }, S_OK},
    {"CopyToNarrow_replacement", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 17, o.narrow, 0u, kToEnd, &o.number, nullptr); },
     S_OK},
    {"GetBuffer_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 18, nullptr, &o.byte); }, E_POINTER},
    {"GetBuffer_isWide", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 18, &o.text, nullptr); }, E_POINTER},
    {"LockBuffer_buffer", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 19, nullptr, 10u); }, E_POINTER},
    {"Fill_pattern", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 21, nullptr, 3u); }, E_POINTER},
    {"Compare_other", Interface::kString,
     [](Objects& o) { return int64_t{CallSlot<int32_t>(o.string, 22, nullptr, kToEnd)}; }, 1},
    {"FindFirstOf_set", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 23, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"FindFirstOf_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 23, u"b", 0u, kToEnd, nullptr); }, E_POINTER},
    {"FindFirstNotOf_set", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 24, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"FindFirstNotOf_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 24, u"b", 0u, kToEnd, nullptr); }, E_POINTER},
    {"FindLastOf_set", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 25, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"FindLastOf_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 25, u"b", 0u, kToEnd, nullptr); }, E_POINTER},
    {"FindLastNotOf_set", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 26, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"FindLastNotOf_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 26, u"b", 0u, kToEnd, nullptr); }, E_POINTER},
    {"Find_pattern", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 27, nullptr, 0u, kToEnd, &o.number); }, E_POINTER},
    {"Find_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 27, o.pattern, 0u, kToEnd, nullptr); }, E_POINTER},
    {"FindText_pattern", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 28, nullptr, 0u, kToEnd, 1u, &o.number); },
     E_POINTER},
    {"FindText_position", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 28, u"b", 0u, kToEnd, 1u, nullptr); }, E_POINTER},
    {"Format_format", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 29, nullptr, o.slots); }, S_OK},
    {"Format_args_read", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 29, u"%d", nullptr); }, E_POINTER},
    {"Format_args_unread", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 29, u"plain", nullptr); }, S_OK},
    {"Format_text_arguments", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 29, u"%s%S%z", o.slots); }, S_OK},
    {"ReplaceText_text", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 35, 0u, 1u, nullptr, 0u, kToEnd, 0u); }, S_OK},
    {"Substring_out", Interface::kString,
     [](Objects& o) { return CallSlot(o.string, 36, 0u, 1u, nullptr); }, E_POINTER},
};

// Date slots 0 to 12.
const Probe kDateProbes[] = {
    {"QueryInterface_iid", Interface::kDate,
     [](Objects& o) { return CallSlot(o.date, 0, nullptr, &o.pointer); }, E_POINTER},
    {"QueryInterface_out", Interface::kDate,
     [](Objects& o) { return CallSlot(o.date, 0, &IID_IDate, nullptr); }, E_POINTER},
    {"GetDate_every_out", Interface::kDate,
     [](Objects& o) { return CallSlot(o.date, 4, nullptr, nullptr, nullptr); }, S_OK},
    {"GetTime_every_out", Interface::kDate,
     [](Objects& o) { return CallSlot(o.date, 6, nullptr, nullptr, nullptr, nullptr); }, S_OK},
    {"GetDayOfWeek_out", Interface::kDate, [](Objects& o) { return CallSlot(o.date, 10, nullptr); },
     S_OK},
    {"GetDayOfYear_out", Interface::kDate, [](Objects& o) { return CallSlot(o.date, 11, nullptr); },
     S_OK},
    {"Clone_out", Interface::kDate, [](Objects& o) { return CallSlot(o.date, 12, nullptr); },
     E_POINTER},
};

// Prepares what the probes share, while the string is made in the test body because it is needed
// once per storage width. googletest builds a new fixture for each probe, so what one probe leaves
// in objects does not reach the next.
class NullArguments : public HostTest, public ::testing::WithParamInterface<Probe> {
 protected:
  void SetUp() override {
    // Goes first, since the lines below create their objects through host.
    HostTest::SetUp();
    ASSERT_EQ(host->CreateNarrowString("b", &objects.pattern), S_OK);
    ASSERT_EQ(host->CreateDate(2004, 2, 29, 12, 30, 0, 0, &objects.date), S_OK);
    ASSERT_EQ(host->Alloc(&objects.block, 16), S_OK);
    objects.host = host;
  }
  void TearDown() override {
    // Null unless a probe created a string, so the release needs the check.
    if (objects.out != nullptr) objects.out->Release();
    objects.pattern->Release();
    objects.date->Release();
    host->Free(&objects.block);
    // Last, because Free above still needs the host, and the objects it made are given back before
    // it goes.
    HostTest::TearDown();
  }

  // "abc" in 8-bit storage, or in 16-bit storage with the same characters.
  IString* MakeString(bool wide) {
    IString* string = nullptr;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a pointer.
    EXPECT_EQ(host->CreateNarrowString("abc", &string), S_OK);
    if (wide) {
      // Locking is what changes the storage: LockBuffer hands out 16-bit units, so a string held
      // in 8 bits has to be widened first. Nothing is written through the pointer, so the text is
      // still "abc" after the unlock.
      char16_t* locked = nullptr;
      EXPECT_EQ(string->LockBuffer(&locked, kToEnd), S_OK);
      EXPECT_EQ(string->UnlockBuffer(0, kToEnd), S_OK);
    }
    return string;
  }

  // Alerts and traces go to files of the test's own, not to its output.
  TempDirectory logs;
  // Both variables are set while the fixture is constructed, before SetUp touches the host. They
  // are declared after logs because their paths come from it, and members go in reverse order, so
  // the directory outlasts them.
  ScopedEnvironment alertLog{"KIVO_ALERT_LOG", (logs / "alerts.log").string()};
  ScopedEnvironment debugLog{"KIVO_DEBUG_LOG", (logs / "debug.log").string()};
  Objects objects;
};

TEST_P(NullArguments, AnswersWithoutCrashing) {
  const Probe& probe = GetParam();
  if (probe.on != Interface::kString) {
    EXPECT_EQ(probe.call(objects), probe.expected);
    return;
  }
  // A new string for each round: a probe that succeeds may change it, as Assign with a null source
  // can, and the second round must start from "abc" again.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "16-bit storage" : "8-bit storage");
    objects.string = MakeString(wide);
    EXPECT_EQ(probe.call(objects), probe.expected);
    // Only a refusal promises an unchanged string. Probes that expect S_OK may alter it, so their
    // text is not compared.
    if (probe.expected == E_POINTER) {
      // Refused before anything was read or changed.
      EXPECT_EQ(Contents(objects.string), u"abc");
      // Width counts as state too: LockBuffer with a null out must not have widened an 8-bit
      // string before refusing.
      EXPECT_EQ(IsWide(objects.string), wide);
    }
    objects.string->Release();
  }
}

// The prefix and the row's name make the full name, for example
// IHost/NullArguments.AnswersWithoutCrashing/Alloc_block, which can be given to a filter to run
// one probe.
INSTANTIATE_TEST_SUITE_P(IHost, NullArguments, ::testing::ValuesIn(kHostProbes),
                         [](const auto& info) { return std::string(info.param.name); });
// QueryInterface_iid stands in all three tables; the prefix keeps the names apart.
INSTANTIATE_TEST_SUITE_P(IString, NullArguments, ::testing::ValuesIn(kStringProbes),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(IDate, NullArguments, ::testing::ValuesIn(kDateProbes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivo::test
