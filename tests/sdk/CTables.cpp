// sdk_c_tables: the C tables of the public headers (and of the C example)
// against their C++ classes. Each slot's signature is compared while this
// compiles; each slot's position, and the number of slots, when the build
// runs it: a slot declared in one and not the other, or in another place,
// fails the build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "adder/Adder.h"
#include "kivo/Kivo.h"

namespace {

// A C++ slot's signature as its C table entry declares it: the object
// first, references passed as pointers.
template <class T>
struct CParameter {
  using type = T;
};
// Compares each interface's C table with its C++ class and returns non-zero from main on any
// mismatch. CParameter and CEntry turn a member function's type into the C entry expected for it,
// which SLOT checks while compiling. SLOT also records the entry's index on both sides, the C one
// from offsetof and the C++ one from TableIndex. Describe joins an interface's list with its C++
// slot count, and Matches checks that both indexes equal the position in the list. The lists must
// therefore follow table order, inherited slots first.
template <class T>
struct CParameter<T&> {
  using type = T*;
};

// Left undefined, so a member whose type does not fit the specialization below stops the build
// instead of going unchecked.
template <class Interface, class Member>
struct CEntry;
// Class is deduced apart from Interface because a pointer to an inherited method names the base
// that declares it; the object parameter still has to be Interface*. For example,
// QueryInterface(const GUID&, void**) on IHost becomes a function taking (IHost*, const GUID*,
// void**).
template <class Interface, class Result, class Class, class... Parameters>
struct CEntry<Interface, Result (Class::*)(Parameters...)> {
  using type = Result (*)(Interface*, typename CParameter<Parameters>::type...);
};

// The table index of a virtual function: under the Itanium C++ ABI its
// member pointer holds 1 + the slot's byte offset in the table.
template <class Member>
std::ptrdiff_t TableIndex(Member member) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  // The copy below reads the member pointer's raw bytes, so the two sizes must agree.
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation raw;
  std::memcpy(&raw, &member, sizeof raw);
  // The low bit marks a virtual function; a non-virtual one holds its code address here, with that
  // bit clear.
  if ((raw.pointer & 1) == 0) return -1;  // not virtual
  // With 8-byte pointers, Release in slot 2 has offset 16 and is held as 17, so (17 - 1) / 8 gives
  // 2.
  return static_cast<std::ptrdiff_t>((raw.pointer - 1) / sizeof(void*));
}

// Adds one slot after the interface's own: its index is their count.
template <class Interface>
struct Extended : Interface {
  // A new virtual takes the first free index: IUnknown fills 0 to 2, so Next lands on 3, which is
  // the count.
  virtual void Next() = 0;
};

// cppIndex is signed so that it can carry the -1 of a method that is not virtual.
struct Slot {
  const char* name;
  std::size_t cIndex;
  std::ptrdiff_t cppIndex;
};

// The lambda is called on the spot, which lets a static_assert sit inside an array initializer.
// The C table's type is found by adding Table to the interface name, and its entries must bear the
// methods' names.
#define SLOT(Interface, name)                                                          \
  [] {                                                                                 \
    static_assert(std::is_same_v<decltype(Interface##Table::name),                     \
                                 CEntry<Interface, decltype(&Interface::name)>::type>, \
                  #Interface "::" #name ": the C table and the C++ class differ");     \
    return Slot{#name, offsetof(Interface##Table, name) / sizeof(void*),               \
                TableIndex(&Interface::name)};                                         \
  }()

struct InterfaceSlots {
  const char* name;
  const Slot* slots;
  std::size_t count;
  std::ptrdiff_t cppCount;
};

// Every slot of a C table, listed in its order.
template <class Interface, class Table, std::size_t count>
InterfaceSlots Describe(const char* name, const Slot (&slots)[count]) {
  // Catches an entry added to the C table but not to the list: five listed slots need a table of
  // exactly five pointers. Entries missing from both show up only in the C++ count.
  static_assert(sizeof(Table) == count * sizeof(void*), "a slot of the C table is not listed");
  return {name, slots, count, TableIndex(&Extended<Interface>::Next)};
}

const Slot kUnknownSlots[] = {
    SLOT(IUnknown, QueryInterface),
    SLOT(IUnknown, AddRef),
    SLOT(IUnknown, Release),
};

const Slot kClassFactorySlots[] = {
    SLOT(IClassFactory, QueryInterface), SLOT(IClassFactory, AddRef),
    SLOT(IClassFactory, Release),        SLOT(IClassFactory, CreateInstance),
    SLOT(IClassFactory, LockServer),
};

// Position matters here: Reserved33 has to stay listed at index 33, or it and the five entries
// after it no longer match their slots.
const Slot kHostSlots[] = {
    SLOT(IHost, QueryInterface),
    SLOT(IHost, AddRef),
    SLOT(IHost, Release),
    SLOT(IHost, CreateInstance),
    SLOT(IHost, GetClassObject),
    SLOT(IHost, FreeUnusedModules),
    SLOT(IHost, MarkModuleUnused),
    SLOT(IHost, RegisterModule),
    SLOT(IHost, RegisterClass),
    SLOT(IHost, DeclareClass),
    SLOT(IHost, CreateNarrowString),
    SLOT(IHost, CreateWideString),
    SLOT(IHost, AlertAndBreak),
    SLOT(IHost, TraceString),
    SLOT(IHost, TraceText),
    SLOT(IHost, SetError),
    SLOT(IHost, ClearError),
    SLOT(IHost, GetError),
    SLOT(IHost, Alloc),
    SLOT(IHost, Realloc),
    SLOT(IHost, MemMove),
    SLOT(IHost, MemFill),
    SLOT(IHost, Free),
    SLOT(IHost, HandleAlloc),
    SLOT(IHost, HandleRealloc),
    SLOT(IHost, HandleWrite),
    SLOT(IHost, HandleLock),
    SLOT(IHost, HandleUnlock),
    SLOT(IHost, HandleFree),
    SLOT(IHost, CreateDate),
    SLOT(IHost, CreateCurrentDate),
    SLOT(IHost, SetDeviceTime),
    SLOT(IHost, GetTicks),
    SLOT(IHost, Reserved33),
    SLOT(IHost, GetTotalMemory),
    SLOT(IHost, GetFreeMemory),
    SLOT(IHost, GetTotalMemory2),
    SLOT(IHost, GetFreeMemory2),
    SLOT(IHost, GetVersion),
};

const Slot kModuleSlots[] = {
    SLOT(IModule, QueryInterface), SLOT(IModule, AddRef),         SLOT(IModule, Release),
    SLOT(IModule, CreateInstance), SLOT(IModule, GetClassObject), SLOT(IModule, Register),
    SLOT(IModule, DeclareClasses),
};

const Slot kStringSlots[] = {
    SLOT(IString, QueryInterface), SLOT(IString, AddRef),      SLOT(IString, Release),
    SLOT(IString, Clear),          SLOT(IString, GetLength),   SLOT(IString, Clone),
    SLOT(IString, Assign),         SLOT(IString, Prepend),     SLOT(IString, Append),
    SLOT(IString, Insert),         SLOT(IString, Remove),      SLOT(IString, Replace),
    SLOT(IString, AssignText),     SLOT(IString, PrependText), SLOT(IString, AppendText),
    SLOT(IString, InsertText),     SLOT(IString, CopyToWide),  SLOT(IString, CopyToNarrow),
    SLOT(IString, GetBuffer),      SLOT(IString, LockBuffer),  SLOT(IString, UnlockBuffer),
    SLOT(IString, Fill),           SLOT(IString, Compare),     SLOT(IString, FindFirstOf),
    SLOT(IString, FindFirstNotOf), SLOT(IString, FindLastOf),  SLOT(IString, FindLastNotOf),
    SLOT(IString, Find),           SLOT(IString, FindText),    SLOT(IString, Format),
    SLOT(IString, ChangeCase),     SLOT(IString, Reserve),     SLOT(IString, Compact),
    SLOT(IString, SetChar),        SLOT(IString, GetChar),     SLOT(IString, ReplaceText),
    SLOT(IString, Substring),
};

const Slot kDateSlots[] = {
    SLOT(IDate, QueryInterface), SLOT(IDate, AddRef),           SLOT(IDate, Release),
    SLOT(IDate, SetDate),        SLOT(IDate, GetDate),          SLOT(IDate, SetTime),
    SLOT(IDate, GetTime),        SLOT(IDate, SetUniversalTime), SLOT(IDate, ToUniversalTime),
    SLOT(IDate, ToLocalTime),    SLOT(IDate, GetDayOfWeek),     SLOT(IDate, GetDayOfYear),
    SLOT(IDate, Clone),
};

const Slot kAdderSlots[] = {
    SLOT(IAdder, QueryInterface),
    SLOT(IAdder, AddRef),
    SLOT(IAdder, Release),
    SLOT(IAdder, Add),
};

bool Matches(const InterfaceSlots& interface) {
  bool matches = true;
  for (std::size_t i = 0; i < interface.count; ++i) {
    const Slot& slot = interface.slots[i];
    // Both sides are held to the list position rather than to each other, so a list in the wrong
    // order fails too. The loop carries on after a mismatch to print each wrong slot.
    if (slot.cIndex != i || slot.cppIndex != static_cast<std::ptrdiff_t>(i)) {
      std::fprintf(stderr, "%s::%s: listed %zu, C slot %zu, C++ slot %td\n", interface.name,
                   slot.name, i, slot.cIndex, slot.cppIndex);
      matches = false;
    }
  }
  // Finds virtuals added at the end of the C++ class alone, which leave the earlier indexes
  // unchanged.
  if (interface.cppCount != static_cast<std::ptrdiff_t>(interface.count)) {
    std::fprintf(stderr, "%s: %zu slots in C, %td in C++\n", interface.name, interface.count,
                 interface.cppCount);
    matches = false;
  }
  return matches;
}

}  // namespace

int main() {
  const InterfaceSlots interfaces[] = {
      Describe<IUnknown, IUnknownTable>("IUnknown", kUnknownSlots),
      Describe<IClassFactory, IClassFactoryTable>("IClassFactory", kClassFactorySlots),
      Describe<IHost, IHostTable>("IHost", kHostSlots),
      Describe<IModule, IModuleTable>("IModule", kModuleSlots),
      Describe<IString, IStringTable>("IString", kStringSlots),
      Describe<IDate, IDateTable>("IDate", kDateSlots),
      Describe<IAdder, IAdderTable>("IAdder", kAdderSlots),
  };
  bool matches = true;
  // Matches stands left of &&, so it still runs and prints its findings after an earlier interface
  // has failed.
  for (const InterfaceSlots& interface : interfaces) matches = Matches(interface) && matches;
  return matches ? 0 : 1;
}
