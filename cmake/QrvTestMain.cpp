// The main() of every GoogleTest executable. ctest cannot hand a list of environment variables to
// discovered tests, so the defaults every test process needs are set here, before any test runs,
// and inherited by the programs the tests start.
#include <gtest/gtest.h>

#include <cstdlib>

#ifndef QRV_BIN_DIR
#error "QRV_BIN_DIR must name the build's bin folder"
#endif
#ifndef QRV_LSAN_SUPPRESSIONS
#error "QRV_LSAN_SUPPRESSIONS must name the leak suppression file"
#endif

namespace {

constexpr const char* kAsanOptions = "detect_leaks=1:detect_stack_use_after_return=0";
constexpr const char* kUbsanOptions = "print_stacktrace=1:halt_on_error=1";
constexpr const char* kLsanOptions = "suppressions=" QRV_LSAN_SUPPRESSIONS ":print_suppressions=0";

void SetDefault(const char* name, const char* value) { ::setenv(name, value, /*overwrite=*/0); }

}  // namespace

// The sanitizer runtimes of this process read these before main(); children read the variables.
extern "C" const char* __asan_default_options() { return kAsanOptions; }
extern "C" const char* __ubsan_default_options() { return kUbsanOptions; }
extern "C" const char* __lsan_default_options() { return kLsanOptions; }

int main(int argc, char** argv) {
  SetDefault("QT_QPA_PLATFORM", "offscreen");
  SetDefault("QRV_BIN_DIR", QRV_BIN_DIR);
  SetDefault("ASAN_OPTIONS", kAsanOptions);
  SetDefault("UBSAN_OPTIONS", kUbsanOptions);
  SetDefault("LSAN_OPTIONS", kLsanOptions);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
