// Form files that hold the binary form resource: the IDE opens them as it opens text forms and
// saves them binary again.

#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "vcl/ObjectStreams.h"

namespace hostide::testing {
namespace {

using BinaryForms = TIdeFixture;

TEST_F(BinaryForms, OpenAndSaveKeepTheBinaryForm) {
  const std::string text = env.ReadFile(kMainForm);
  env.WriteFile(kMainForm, vcl::ObjectTextToResource(text));

  TModule* main = ide->OpenFile(kMain);
  ASSERT_NE(main, nullptr) << ide->LastError();
  ASSERT_NE(main->Form(), nullptr) << ide->LastError();
  EXPECT_TRUE(main->FormBinary());
  EXPECT_EQ(main->Form()->Write(), TFormObject::Parse(text)->Write());

  ASSERT_TRUE(ide->MoveForm(*main, 130, 240));
  ASSERT_TRUE(ide->SaveFile(kMain)) << ide->LastError();
  const std::string saved = env.ReadFile(kMainForm);
  ASSERT_EQ(vcl::TestStreamFormat(saved), vcl::sofBinary);
  const auto again = TFormObject::Parse(vcl::ObjectResourceToText(saved));
  EXPECT_EQ(again->GetInt("Top"), 130);
  EXPECT_EQ(again->GetInt("Left"), 240);
  EXPECT_EQ(again->All().size(), main->Form()->All().size());

  // Read again from disk, the form is still binary.
  ASSERT_TRUE(ide->ReloadFile(kMain)) << ide->LastError();
  EXPECT_TRUE(main->FormBinary());
  EXPECT_EQ(main->Form()->GetInt("Top"), 130);

  // A text form stays text.
  TModule* child = ide->OpenFile(kChild);
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->FormBinary());
  ASSERT_TRUE(ide->MoveForm(*child, 10, 20));
  ASSERT_TRUE(ide->SaveFile(kChild));
  EXPECT_EQ(vcl::TestStreamFormat(env.ReadFile(kChildForm)), vcl::sofText);
}

TEST_F(BinaryForms, ABrokenBinaryFormLeavesTheUnitWithoutItsForm) {
  const std::string binary = vcl::ObjectTextToResource(env.ReadFile(kMainForm));
  env.WriteFile(kMainForm, binary.substr(0, binary.size() - 10));
  TModule* main = ide->OpenFile(kMain);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Form(), nullptr);
  EXPECT_NE(ide->LastError().find("Main.dfm: Invalid form resource"), std::string::npos)
      << ide->LastError();
}

}  // namespace
}  // namespace hostide::testing
