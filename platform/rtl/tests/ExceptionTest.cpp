/*
 * Checks that exceptions know their class, message and the code address that raised them. A small
 * throwing function is instantiated per exception type, and the recorded address is compared with
 * that function's own location.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace {

class EDerived : public rtl::EConvertError {
  RTL_DECLARE_CLASS(EDerived)
 public:
  using EConvertError::EConvertError;
};
RTL_DEFINE_ABSTRACT_CLASS(EDerived, rtl::EConvertError)

// The raise address must fall inside the function that raised, for every derived class.
template <typename E>
[[gnu::noinline]] void RaiseHere() {
  // The function must stay out of line: inlined, the throw would sit in the caller and its address
  // would miss the range tested from &RaiseHere<E>.
  throw E("raised");
}

bool InsideFunction(const void* address, const void* function) {
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  const auto f = reinterpret_cast<std::uintptr_t>(function);
  // The length of a function is not available in C++, so 4096 bytes serves as an upper bound.
  return a > f && a < f + 4096;
}

template <typename E>
void ExpectRaisedInside() {
  try {
    RaiseHere<E>();
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_TRUE(InsideFunction(e.ExceptAddr(), reinterpret_cast<const void*>(&RaiseHere<E>)))
        << e.ClassName() << " at " << e.ExceptAddr();
    EXPECT_EQ(e.Message(), "raised");
    EXPECT_STREQ(e.what(), "raised");
  }
}

TEST(Exception, RecordsTheAddressOfTheRaiser) {
  ExpectRaisedInside<rtl::Exception>();
  ExpectRaisedInside<rtl::EConvertError>();
  ExpectRaisedInside<EDerived>();
}

TEST(Exception, ClassNamesAndHierarchy) {
  EDerived e("x");
  EXPECT_EQ(e.ClassName(), "EDerived");
  EXPECT_TRUE(e.InheritsFrom(rtl::Exception::StaticClass()));
  EXPECT_FALSE(rtl::Exception("x").InheritsFrom(rtl::EConvertError::StaticClass()));
  // Going through the standard base shows that plain std::exception handlers get the message too.
  const std::exception& std = e;
  EXPECT_STREQ(std.what(), "x");
}

TEST(Exception, ConversionErrorsComeFromTheirCaller) {
  try {
    rtl::StrToInt("abc");
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    // Only the presence of an address is checked here, not its location.
    EXPECT_NE(e.ExceptAddr(), nullptr);
  }
  EXPECT_THROW(rtl::Abort(), rtl::EAbort);
}

}  // namespace
