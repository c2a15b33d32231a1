/*
 * Loads a real shared library through Windows paths and follows it from handle to exports, file
 * name and addresses. The fixture installs the library before each test, and the tests then look
 * it up by path, by bare name and by an address inside it. Loads are counted, so each successful
 * LoadLibrary needs its own FreeLibrary, and pointers taken from the library may be used only
 * while it is loaded.
 */
#include "win/Module.h"

#include <gmock/gmock.h>

#include "WinSysTestSupport.h"
#include "win/Drives.h"

namespace win::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;

class ModuleTest : public WinSysTest {
 protected:
  void SetUp() override {
    WinSysTest::SetUp();
    Install("QrvTest.dll", "Program Files/Quorvane/QrvTest.dll");
  }
};

// Serves only as an address inside the program's own code; its result does not matter.
int ProgramFunction() { return 1; }

TEST_F(ModuleTest, LoadsALibraryByItsWindowsPathAndFindsExports) {
  HMODULE module = LoadLibrary("c:\\program files\\QUORVANE\\qrvtest");  // ".dll" added
  ASSERT_NE(module, nullptr) << GetLastError();
  auto add = reinterpret_cast<int (*)(int, int)>(GetProcAddress(module, "QrvTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  // GetProcAddress finds data as well as functions; this export is a variable, so the pointer is
  // read and not called.
  auto* counter = static_cast<int*>(GetProcAddress(module, "qrvTestCounter"));
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(*counter, 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  EXPECT_EQ(GetModuleFileName(module), "C:\\Program Files\\Quorvane\\QrvTest.dll");
  EXPECT_EQ(GetModuleHandle("qrvtest.DLL"), module);
  EXPECT_EQ(GetModuleHandle("QrvTest"), module);
  EXPECT_EQ(GetModuleHandle("C:\\Program Files\\Quorvane\\QrvTest.dll"), module);
  // Loading again returns the same handle and adds a reference, hence the two FreeLibrary calls
  // below.
  EXPECT_EQ(LoadLibrary("C:\\Program Files\\Quorvane\\QrvTest.dll"), module);  // one more ref
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, LibrariesThatCannotLoad) {
  MakeFile("Bad.dll", "not a library");
  struct Case {
    const char* path;
    DWORD error;
  };
  // A missing file, drive or bare name all count as module not found. Only a file that exists but
  // is no library gives the format error.
  const Case cases[] = {
      {"C:\\Missing.dll", ERROR_MOD_NOT_FOUND},
      {"Q:\\QrvTest.dll", ERROR_MOD_NOT_FOUND},
      {"C:\\Bad.dll", ERROR_BAD_EXE_FORMAT},
      {"NoSuchLibrary", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadLibrary(c.path), nullptr) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  EXPECT_EQ(GetModuleHandle("Missing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, ProgramFileNameAndTheModuleOfAnAddress) {
  const std::string program = GetModuleFileName(nullptr);
  EXPECT_THAT(program, EndsWith("\\win_tests"));
  EXPECT_EQ(program, ToWindowsPath(fs::read_symlink("/proc/self/exe")));

  HMODULE module = LoadLibrary("C:\\Program Files\\Quorvane\\QrvTest.dll");
  ASSERT_NE(module, nullptr);
  auto address = reinterpret_cast<const void* (*)()>(GetProcAddress(module, "QrvTestAddress"));
  ASSERT_NE(address, nullptr);
  // Tries one address from code and one from data, since both parts of the library must lead back
  // to it.
  for (const void* inLibrary :
       {address(), static_cast<const void*>(GetProcAddress(module, "qrvTestCounter"))}) {
    const auto info = ModuleFromAddress(inLibrary);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->module, module);
    EXPECT_EQ(info->fileName, "C:\\Program Files\\Quorvane\\QrvTest.dll");
    EXPECT_LE(info->base, inLibrary);
  }
  // The offset of the same code is the same in every load of the library.
  const auto first = ModuleFromAddress(address());
  // The difference is taken while the library is still loaded. The next load may use another base,
  // but address minus base must stay equal, which lets an offset identify code across runs.
  const auto offset = static_cast<const char*>(address()) - static_cast<const char*>(first->base);
  FreeLibrary(module);
  HMODULE again = LoadLibrary("C:\\Program Files\\Quorvane\\QrvTest.dll");
  auto addressAgain = reinterpret_cast<const void* (*)()>(GetProcAddress(again, "QrvTestAddress"));
  const auto second = ModuleFromAddress(addressAgain());
  ASSERT_TRUE(second);
  EXPECT_EQ(static_cast<const char*>(addressAgain()) - static_cast<const char*>(second->base),
            offset);
  FreeLibrary(again);

  const auto self = ModuleFromAddress(reinterpret_cast<const void*>(&ProgramFunction));
  ASSERT_TRUE(self);
  EXPECT_EQ(self->fileName, program);
  // An empty name stands for the program itself.
  EXPECT_EQ(self->module, GetModuleHandle(""));

  int onTheStack = 0;
  // Stack and heap memory belong to no module, so the result is empty rather than the nearest
  // module.
  EXPECT_FALSE(ModuleFromAddress(&onTheStack));
  auto onTheHeap = std::make_unique<int>(0);
  EXPECT_FALSE(ModuleFromAddress(onTheHeap.get()));
}

}  // namespace
}  // namespace win::testing
