// The example modules: their module objects, classes and class objects.
#include <climits>
#include <fstream>
#include <sstream>

#include "ExampleModules.h"
#include "NativeLibrary.h"
#include "adder/Adder.h"
#include "counter/Counter.h"
#include "greeter/Greeter.h"
#include "kivo/StringConvert.h"

namespace {

using kivo::Ref;
using kivo::test::ExampleModule;

// A module DLL loaded by the test and its module object, made by its entry.
class LoadedModule {
 public:
  LoadedModule(const char* name, IHost* host) {
    library_ = kivo::test::OpenLibrary(ExampleModule(name).c_str());
    if (library_ == nullptr) return;
    entry_ =
        reinterpret_cast<CreateModuleFunction>(kivo::test::FindExport(library_, "_CreateModule"));
    if (entry_ != nullptr) result_ = entry_(host, &IID_IModule, module_.PutVoid());
  }
  ~LoadedModule() {
    module_.Reset();
    if (library_ != nullptr) kivo::test::CloseLibrary(library_);
  }
  [[nodiscard]] IModule* operator->() const { return module_.Get(); }
  [[nodiscard]] HRESULT result() const { return result_; }
  [[nodiscard]] CreateModuleFunction entry() const { return entry_; }

 private:
  void* library_ = nullptr;
  CreateModuleFunction entry_ = nullptr;
  HRESULT result_ = E_FAIL;
  Ref<IModule> module_;
};

class ExampleModules : public kivo::test::ExampleFixture {};

TEST_F(ExampleModules, EveryModuleEntryHandsOutAModuleObjectForIModuleOnly) {
  for (const char* name : kivo::test::kExampleModules) {
    LoadedModule module(name, host_.Get());
    ASSERT_EQ(module.result(), S_OK) << name;
    Ref<IModule> again;
    EXPECT_EQ(module->QueryInterface(IID_IModule, again.PutVoid()), S_OK) << name;
    void* out = &out;
    EXPECT_EQ(module->QueryInterface(IID_IString, &out), E_NOINTERFACE) << name;
    EXPECT_EQ(out, nullptr);

    Ref<IModule> refused;
    EXPECT_EQ(module.entry()(host_.Get(), &IID_IString, refused.PutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(refused);
    EXPECT_EQ(module.entry()(host_.Get(), &IID_IModule, nullptr), E_POINTER);
  }
}

TEST_F(ExampleModules, GreeterServesItsTwoClassesButNotTheOneItOnlyNames) {
  LoadedModule module("GreeterModule", host_.Get());
  ASSERT_EQ(module.result(), S_OK);
  struct Case {
    GUID clsid;
    const char* greeting;
  };
  for (const Case& c :
       {Case{CLSID_EnglishGreeter, "Hello, Ada!"}, Case{CLSID_FinnishGreeter, "Hei, Ada!"}}) {
    Ref<IGreeter> greeter;
    ASSERT_EQ(module->CreateInstance(c.clsid, nullptr, IID_IGreeter, greeter.PutVoid()), S_OK);
    Ref<IString> greeting;
    ASSERT_EQ(greeter->Greet(u"Ada", greeting.Put()), S_OK);
    EXPECT_EQ(kivo::ToUtf8(greeting.Get()), c.greeting);
  }
  Ref<IUnknown> object;
  EXPECT_EQ(module->CreateInstance(CLSID_FarewellGreeter, nullptr, IID_IUnknown, object.PutVoid()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(
      module->CreateInstance(CLSID_EnglishGreeter, host_.Get(), IID_IUnknown, object.PutVoid()),
      CLASS_E_NOAGGREGATION);
  EXPECT_EQ(module->CreateInstance(CLSID_EnglishGreeter, nullptr, IID_ICounter, object.PutVoid()),
            E_NOINTERFACE);
  EXPECT_FALSE(object);
  // No class objects of its own: the host is to wrap it.
  EXPECT_EQ(module->GetClassObject(CLSID_EnglishGreeter, IID_IClassFactory, object.PutVoid()),
            E_NOTIMPL);
}

TEST_F(ExampleModules, CounterHandsOutClassObjectsThatMakeIndependentCounters) {
  LoadedModule module("CounterModule", host_.Get());
  ASSERT_EQ(module.result(), S_OK);
  Ref<IClassFactory> factory;
  ASSERT_EQ(module->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid()),
            S_OK);
  Ref<ICounter> first, second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICounter, first.PutVoid()), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICounter, second.PutVoid()), S_OK);
  uint32_t ticket = 0;
  ASSERT_EQ(first->Next(&ticket), S_OK);
  ASSERT_EQ(first->Next(&ticket), S_OK);
  EXPECT_EQ(ticket, 2u);
  ASSERT_EQ(second->Next(&ticket), S_OK);
  EXPECT_EQ(ticket, 1u);
  EXPECT_EQ(factory->LockServer(1), S_OK);
  EXPECT_EQ(factory->LockServer(0), S_OK);

  Ref<IClassFactory> none;
  EXPECT_EQ(module->GetClassObject(CLSID_EnglishGreeter, IID_IClassFactory, none.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(ExampleModules, CAdderAddsAndSaturates) {
  LoadedModule module("AdderModule", host_.Get());
  ASSERT_EQ(module.result(), S_OK);
  Ref<IAdder> adder;
  ASSERT_EQ(module->CreateInstance(CLSID_Adder, nullptr, IID_IAdder, adder.PutVoid()), S_OK);
  struct Case {
    int32_t a, b, sum;
  };
  for (const Case& c : {Case{40, 2, 42}, Case{-5, 3, -2}, Case{INT32_MAX, 1, INT32_MAX},
                        Case{INT32_MIN, -1, INT32_MIN}}) {
    int32_t sum = 0;
    ASSERT_EQ(adder->Add(c.a, c.b, &sum), S_OK);
    EXPECT_EQ(sum, c.sum) << c.a << " + " << c.b;
  }
  EXPECT_EQ(adder->Add(1, 2, nullptr), E_POINTER);
  Ref<IUnknown> unknown;
  EXPECT_EQ(adder.As(&unknown), S_OK);
  Ref<ICounter> wrong;
  EXPECT_EQ(adder.As(&wrong), E_NOINTERFACE);
}

// An object keeps its module's code and data alive after the module object's
// own reference has gone (the sanitizer build sees any use after free).
TEST_F(ExampleModules, ObjectsOutliveTheReferenceOnTheirModuleObject) {
  for (const char* name : {"GreeterModule", "AdderModule"}) {
    LoadedModule module(name, host_.Get());
    ASSERT_EQ(module.result(), S_OK);
    Ref<IUnknown> object;
    const GUID& clsid = name[0] == 'G' ? CLSID_EnglishGreeter : CLSID_Adder;
    ASSERT_EQ(module->CreateInstance(clsid, nullptr, IID_IUnknown, object.PutVoid()), S_OK);
    EXPECT_EQ(module->Release(), 1u) << name;  // the object's reference remains
    EXPECT_EQ(module->AddRef(), 2u);
  }
}

// The example modules registered through ModuleRegisterMe; the modules the
// host loaded are unloaded again at the end (the host's end does not).
class RegisteredExamples : public kivo::test::ExampleFixture {
 protected:
  void SetUp() override {
    ExampleFixture::SetUp();
    for (const char* name : kivo::test::kExampleModules) {
      void* library = kivo::test::OpenLibrary(ExampleModule(name).c_str());
      ASSERT_NE(library, nullptr) << kivo::test::LibraryError();
      ASSERT_EQ(ModuleRegisterMe(library, 1), S_OK) << name;
      kivo::test::CloseLibrary(library);
    }
  }
  void TearDown() override {
    if (host_) host_->FreeUnusedModules();
  }
};

// Every example class is created by its CLSID through the host, which loads
// the module from the registry's path.
TEST_F(RegisteredExamples, ServeTheirClassesThroughTheHost) {
  Ref<IGreeter> greeter;
  ASSERT_EQ(kivo::CreateInstance(host_.Get(), CLSID_FinnishGreeter, &greeter), S_OK);
  Ref<IString> greeting;
  ASSERT_EQ(greeter->Greet(u"maailma", greeting.Put()), S_OK);
  EXPECT_EQ(kivo::ToUtf8(greeting.Get()), "Hei, maailma!");

  Ref<IAdder> adder;
  EXPECT_EQ(kivo::CreateInstance(host_.Get(), CLSID_Adder, &adder), S_OK);
  Ref<IClassFactory> factory;
  ASSERT_EQ(host_->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid()), S_OK);
  Ref<ICounter> counter;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICounter, counter.PutVoid()), S_OK);

  // The class GreeterModule names but no module serves: with the module
  // loaded, its declared name reaches the alert stream.
  Ref<IUnknown> missing;
  EXPECT_LT(host_->CreateInstance(CLSID_FarewellGreeter, nullptr, IID_IUnknown, missing.PutVoid()),
            0);
  std::ifstream log(registry_.folder() / "alerts.log");
  std::stringstream alerts;
  alerts << log.rdbuf();
  EXPECT_NE(alerts.str().find("Missing class: Farewell greeter"), std::string::npos)
      << alerts.str();
}

// Each module marks itself unused when its last object goes, so one
// FreeUnusedModules pass unloads every idle module and keeps a busy one.
TEST_F(RegisteredExamples, IdleModulesAreUnloadedAndBusyOnesStay) {
  Ref<IGreeter> greeter;
  Ref<IAdder> adder;
  Ref<IClassFactory> factory;
  ASSERT_EQ(kivo::CreateInstance(host_.Get(), CLSID_EnglishGreeter, &greeter), S_OK);
  ASSERT_EQ(kivo::CreateInstance(host_.Get(), CLSID_Adder, &adder), S_OK);
  ASSERT_EQ(host_->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid()), S_OK);
  EXPECT_EQ(host_->FreeUnusedModules(), 3u);  // all busy

  adder.Reset();
  factory.Reset();
  EXPECT_EQ(host_->FreeUnusedModules(), 1u);  // the adder's and counter's modules went

  // The greeter still works, and once released its module goes too.
  Ref<IString> greeting;
  ASSERT_EQ(greeter->Greet(u"again", greeting.Put()), S_OK);
  EXPECT_EQ(kivo::ToUtf8(greeting.Get()), "Hello, again!");
  greeter.Reset();
  EXPECT_EQ(host_->FreeUnusedModules(), 0u);

  // A module unloaded is loaded again on demand.
  ASSERT_EQ(kivo::CreateInstance(host_.Get(), CLSID_Adder, &adder), S_OK);
  int32_t sum = 0;
  EXPECT_EQ(adder->Add(2, 2, &sum), S_OK);
  EXPECT_EQ(sum, 4);
  adder.Reset();
  EXPECT_EQ(host_->FreeUnusedModules(), 0u);
}

}  // namespace

namespace {

// A lock on a class object keeps its module loaded with no object alive.
TEST_F(RegisteredExamples, ALockedClassObjectKeepsItsModuleLoaded) {
  Ref<IClassFactory> factory;
  ASSERT_EQ(host_->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  factory.Reset();
  EXPECT_EQ(host_->FreeUnusedModules(), 1u);

  ASSERT_EQ(host_->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(0), S_OK);
  factory.Reset();
  EXPECT_EQ(host_->FreeUnusedModules(), 0u);
}

// A host that ends keeps the modules it loaded (neither released nor
// unloaded); a new host loads them again. Under the sanitizers this also
// shows that the kept module objects are not lost memory.
TEST_F(RegisteredExamples, ModulesOutliveTheirHostAndServeTheNextOne) {
  for (int round = 0; round < 2; ++round) {
    Ref<IGreeter> greeter;
    ASSERT_EQ(kivo::CreateInstance(host_.Get(), CLSID_EnglishGreeter, &greeter), S_OK) << round;
    Ref<IString> greeting;
    ASSERT_EQ(greeter->Greet(u"host", greeting.Put()), S_OK);
    EXPECT_EQ(kivo::ToUtf8(greeting.Get()), "Hello, host!");
    greeting.Reset();
    greeter.Reset();
    host_.Reset();  // the host ends without FreeUnusedModules
    ASSERT_EQ(GetHost(host_.Put()), S_OK);
  }
}

}  // namespace
