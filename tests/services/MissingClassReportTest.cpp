// The missing-class report over module objects placed in the host's loaded-module list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostAccess.h"
#include "RecordingAlerts.h"
#include "exports/HostAcquisition.h"
#include "kivo/Kivo.h"

namespace kivo::test {
namespace {

// Runs ReportMissingClass against stand-alone module objects and checks the alert text, which
// modules were asked, and that no declarations stay behind. A test builds DeclaringModule objects
// with names to declare, puts them into the host's module list with Load, then reports a class.
// The host calls back into DeclareClasses, which feeds the names to DeclareClass on that same
// host. Load order matters, because the search ends at the first module that names the class.
constexpr GUID kGrid = {0x6A1D0C11, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr GUID kChart = {0x6A1D0C11, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

// A module object that declares the names it is given when asked.
class DeclaringModule final : public IModule {
 public:
  struct Name {
    std::u16string text;
    GUID clsid;
  };

  DeclaringModule(CHost* host, std::vector<Name> names, uint32_t answer = 1)
      : host_(host), names_(std::move(names)), answer_(answer) {}

  HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
  // Modules live on the test's stack, so the counts are constants and no Release ever deletes one.
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  HRESULT CreateInstance(const GUID&, IUnknown*, const GUID&, void**) override {
    return REGDB_E_CLASSNOTREG;
  }
  HRESULT GetClassObject(const GUID&, const GUID&, void**) override { return E_NOTIMPL; }
  HRESULT Register() override { return S_OK; }
  uint32_t DeclareClasses() override {
    ++asked;
    // Read before this module adds its own names, so a count above zero means that earlier
    // declarations were not cleared.
    declarationsFound = HostAccess::Declarations(*host_).Count();
    for (const Name& name : names_) {
      EXPECT_EQ(host_->DeclareClass(7, name.text.c_str(), &name.clsid, 9), S_OK);
    }
    // The answer is independent of the names declared, so a test can declare some and still answer
    // 0.
    return answer_;
  }

  int asked = 0;
  uint16_t declarationsFound = 0;  // left over from before, when asked

 private:
  CHost* host_;
  std::vector<Name> names_;
  uint32_t answer_;
};

class MissingClassReportTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AcquireHost(&host), S_OK); }
  // The test's modules are already destroyed by now. Their records go first, so that none points
  // at a dead module when the host is released.
  void TearDown() override {
    HostAccess::Modules(*host).ClearRecords();
    host->Release();
  }

  // A record of its own for each, in load order.
  void Load(IModule* module) {
    // The counter goes into the first GUID field, giving the records the ids 1, 2, 3 and so on.
    const GUID moduleId{++loads, 0, 0, {}};
    ASSERT_TRUE(HostAccess::Modules(*host).Track(ModuleRecord{module, moduleId, nullptr}));
  }

  CHost* host = nullptr;
  uint32_t loads = 0;
  ScopedRecordingAlerts recorder;
  // Refers into recorder, which must therefore be declared first.
  RecordingAlerts& alerts = recorder.alerts;
};

TEST_F(MissingClassReportTest, AlertsWithTheDeclaredNameOnce) {
  // Chart comes first to show that the match is by class id, not by position. Two names share
  // kGrid, and only the earlier one is shown.
  DeclaringModule module(host, {{u"Chart", kChart}, {u"Grid", kGrid}, {u"Grid again", kGrid}});
  Load(&module);
  host->ReportMissingClass(kGrid);
  EXPECT_EQ(alerts.shown, (std::vector<std::u16string>{u"Missing class: Grid"}));
  EXPECT_EQ(alerts.captions, (std::vector<std::u16string>{u"Alert"}));
  EXPECT_EQ(HostAccess::Declarations(*host).Count(), 0);
}

TEST_F(MissingClassReportTest, NothingIsShownUnlessALoadedModuleDeclaresTheClass) {
  // With no modules loaded there is nobody to ask, and no alert appears.
  host->ReportMissingClass(kGrid);
  DeclaringModule other(host, {{u"Chart", kChart}});
  Load(nullptr);  // an unloaded module's record
  Load(&other);
  host->ReportMissingClass(kGrid);
  EXPECT_TRUE(alerts.shown.empty());
  // The record with a null module was passed over and the search went on to the next. The second
  // report is the only one this module saw.
  EXPECT_EQ(other.asked, 1);
  EXPECT_EQ(HostAccess::Declarations(*host).Count(), 0);
}

TEST_F(MissingClassReportTest, OnlyTheFirstDeclaringModuleCounts) {
  DeclaringModule first(host, {{u"First grid", kGrid}});
  DeclaringModule second(host, {{u"Second grid", kGrid}});
  Load(&first);
  Load(&second);
  host->ReportMissingClass(kGrid);
  EXPECT_EQ(alerts.shown, (std::vector<std::u16string>{u"Missing class: First grid"}));
  // The search stopped at the first match, so the second module was not called at all.
  EXPECT_EQ(second.asked, 0);
}

TEST_F(MissingClassReportTest, AModuleAnsweringZeroIsSkippedAndItsDeclarationsDropped) {
  // It does declare kGrid, but its answer of 0 means that the name is not used.
  DeclaringModule silent(host, {{u"Silent grid", kGrid}, {u"Chart", kChart}}, 0);
  DeclaringModule next(host, {{u"Grid", kGrid}});
  Load(&silent);
  Load(&next);
  host->ReportMissingClass(kGrid);
  EXPECT_EQ(alerts.shown, (std::vector<std::u16string>{u"Missing class: Grid"}));
  // Silent's two declarations were gone before the next module was asked.
  EXPECT_EQ(next.declarationsFound, 0);
}

TEST_F(MissingClassReportTest, DeclarationsMadeBeforeAReportAreEmptiedByIt) {
  EXPECT_EQ(host->DeclareClass(1, u"Stray", &kGrid, 2), S_OK);
  ASSERT_EQ(HostAccess::Declarations(*host).Count(), 1);
  const ClassDeclaration& stray = HostAccess::Declarations(*host).At(0);
  // The outer arguments of DeclareClass, 1 and 2, land in data1 and data2.
  EXPECT_EQ(stray.data1, 1u);
  EXPECT_EQ(stray.data2, 2u);
  EXPECT_TRUE(stray.clsid == kGrid);
  ASSERT_NE(stray.className, nullptr);
  EXPECT_EQ(stray.className->GetLength(), 5u);

  DeclaringModule module(host, {{u"Chart", kChart}});
  Load(&module);
  host->ReportMissingClass(kGrid);
  EXPECT_TRUE(alerts.shown.empty());  // the stray declaration is not searched
  // The stray entry was dropped before the module was asked, not just at the end of the report.
  EXPECT_EQ(module.declarationsFound, 0);
  EXPECT_EQ(HostAccess::Declarations(*host).Count(), 0);
}

TEST_F(MissingClassReportTest, AWideNameIsShownInFull) {
  // Cyrillic letters and the euro sign do not fit in Latin-1, so a pass through narrow characters
  // would damage the name.
  DeclaringModule module(host, {{u"\u0421\u0435\u0442\u043A\u0430 \u20AC", kGrid}});
  Load(&module);
  host->ReportMissingClass(kGrid);
  EXPECT_EQ(alerts.shown,
            (std::vector<std::u16string>{u"Missing class: \u0421\u0435\u0442\u043A\u0430 \u20AC"}));
  // The output text gets a line end that the shown alert does not have.
  EXPECT_EQ(alerts.output, u"Missing class: \u0421\u0435\u0442\u043A\u0430 \u20AC\n");
}

}  // namespace
}  // namespace kivo::test
