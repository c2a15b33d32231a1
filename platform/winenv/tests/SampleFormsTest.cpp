// The sample projects' form files in every version survive the trip between their text and
// binary forms unchanged.

#include <gtest/gtest.h>

#include "SampleProject.h"
#include "vcl/ObjectStreams.h"

namespace winenv::sample {
namespace {

TEST(SampleForms, TextAndBinaryFormsConvertWithoutLoss) {
  std::vector<TSampleFile> forms;
  for (const auto& files : {SampleProjectFiles(), ReportsProjectFiles()})
    for (const TSampleFile& file : files)
      if (file.name.ends_with(".dfm")) forms.push_back(file);
  // These two later versions come from functions of their own, not from the project lists; their
  // names serve only as labels in the trace.
  forms.push_back({"Main.dfm v2", MainFormWithCustomerButton()});
  forms.push_back({"Customers.dfm v2", CustomersFormWithSearch()});
  // Four forms come from the two projects and two are added above, so a form gained or lost in
  // either list stops the test here.
  ASSERT_EQ(forms.size(), 6u);

  int binaries = 0;
  for (const TSampleFile& form : forms) {
    SCOPED_TRACE(form.name);
    if (vcl::TestStreamFormat(form.content) == vcl::sofBinary) {
      ++binaries;
      const std::string text = vcl::ObjectResourceToText(form.content);
      // The resource form must come back byte for byte; the next check takes the same text through
      // the plain binary form.
      EXPECT_EQ(vcl::ObjectTextToResource(text), form.content);
      EXPECT_EQ(vcl::ObjectBinaryToText(vcl::ObjectTextToBinary(text)), text);
    } else {
      EXPECT_EQ(vcl::ObjectBinaryToText(vcl::ObjectTextToBinary(form.content)), form.content);
      EXPECT_EQ(vcl::ObjectResourceToText(vcl::ObjectTextToResource(form.content)), form.content);
    }
  }
  // Keeps the binary branch exercised: if the one binary sample became text, the loop alone would
  // still pass.
  EXPECT_EQ(binaries, 1);
}

}  // namespace
}  // namespace winenv::sample
