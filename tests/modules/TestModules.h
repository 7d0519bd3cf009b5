// Identifiers and the object interface shared by the test module DLLs and their tests.
#pragma once

#include "kivo/InterfaceId.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// The objects the test modules make answer which class made them.
inline constexpr GUID IID_ITestObject = {
    0x6B1D7E01, 0x0A11, 0x4C0D, {0x9E, 0x51, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
struct ITestObject : IUnknown {
  virtual uint32_t Identify() = 0;  // 3

 protected:
  ~ITestObject() = default;
};

constexpr GUID TestGuid(uint16_t group, uint8_t number) {
  return {0x6B1D0000u + group, 0x5EED, 0x4B1D, {0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, number}};
}

// module_pair: two classes, no class objects (GetClassObject answers E_NOTIMPL).
inline constexpr GUID kPairModule = TestGuid(1, 0);
inline constexpr GUID kAlphaClass = TestGuid(1, 1);
inline constexpr GUID kBetaClass = TestGuid(1, 2);
inline constexpr uint32_t kPairModuleVersion = 2;
inline constexpr uint32_t kAlphaIdentity = 1;
inline constexpr uint32_t kBetaIdentity = 2;

// module_factory: real class objects; one class whose creation runs out of memory.
inline constexpr GUID kFactoryModule = TestGuid(2, 0);
inline constexpr GUID kGammaClass = TestGuid(2, 1);
inline constexpr GUID kStarvedClass = TestGuid(2, 2);
inline constexpr uint32_t kGammaIdentity = 3;

// module_marking: a single class; like every module built on the module
// base, it calls MarkModuleUnused when its last object goes.
inline constexpr GUID kMarkingModule = TestGuid(3, 0);
inline constexpr GUID kDeltaClass = TestGuid(3, 1);
inline constexpr uint32_t kDeltaIdentity = 4;

// module_older: module_pair's identifier at a lower version, with a class of its own.
inline constexpr uint32_t kOlderModuleVersion = 1;
inline constexpr GUID kEpsilonClass = TestGuid(4, 1);
inline constexpr uint32_t kEpsilonIdentity = 5;

// module_failing: its _CreateModule answers this.
inline constexpr HRESULT kCreateModuleFailure = HRESULT(0x80070005u);

// module_lean (bench/modules): objects as cheap as a plain new.
inline constexpr GUID kLeanClass = TestGuid(5, 1);
inline constexpr uint32_t kLeanIdentity = 6;

// A class no test module serves.
inline constexpr GUID kUnservedClass = TestGuid(9, 9);

}  // namespace kivo::test

KIVO_INTERFACE_ID(kivo::test::ITestObject, kivo::test::IID_ITestObject);
