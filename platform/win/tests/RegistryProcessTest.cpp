// Several processes sharing one hive: concurrent writers lose nothing, and a writer killed at any
// moment leaves a whole hive behind.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "RegistryTestPrefix.h"
#include "win/Registry.h"
#include "win/RegistryHive.h"

namespace win {
namespace {

class RegistryProcessTest : public testing::TempPrefixTest {};

TEST_F(RegistryProcessTest, TwoProcessesWritingAtOnceLoseNoValue) {
  constexpr int kCount = 500;
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Shared", true));
  registry.WriteString("Before", "kept");
  EXPECT_EQ(registry.GetValueNames().size(), 1u);  // this process has the hive cached now

  testing::Child a = testing::StartHelper("reg_writer", {"values", "Software\\Shared", "A", "500"});
  testing::Child b = testing::StartHelper("reg_writer", {"values", "Software\\Shared", "B", "500"});
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  // Both start writing only when both are running.
  ASSERT_EQ(::write(a.input, "go\n", 3), 3);
  ASSERT_EQ(::write(b.input, "go\n", 3), 3);
  EXPECT_EQ(testing::Wait(a), 0);
  EXPECT_EQ(testing::Wait(b), 0);

  EXPECT_EQ(registry.GetValueNames().size(), 1u + 2 * kCount);
  EXPECT_EQ(registry.ReadString("Before"), "kept");
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kCount; ++i) {
      const std::string name = prefix + std::to_string(i);
      ASSERT_EQ(registry.ReadString(name), name);
    }
  }
}

// Runs reg_writer to write the value `name` (holding its own name) into HKEY_CURRENT_USER\<key>.
int WriteInChild(const std::string& key, const std::string& name) {
  testing::Child child = testing::StartHelper("reg_writer", {"values", key, name, "1"});
  if (child.pid <= 0 || ::write(child.input, "go\n", 3) != 3) return -1;
  return testing::Wait(child);
}

TEST_F(RegistryProcessTest, AKeyHeldOpenSeesWritesOfOtherProcessesAlsoAfterTheLockFileIsReplaced) {
  const std::string key = "Software\\Seen";
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key, true));
  registry.WriteString("Own", "own");
  // Reads of an unchanged hive now answer from memory.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(registry.ReadString("Own"), "own");

  ASSERT_EQ(WriteInChild(key, "A"), 0);
  EXPECT_EQ(registry.ReadString("A0"), "A0");
  EXPECT_EQ(registry.GetValueNames().size(), 2u);

  // A lock file deleted or replaced under the readers (a restored backup): the next key opened
  // finds the new one, and from then on the open key sees every write again.
  const std::filesystem::path lock = HivePath().string() + ".lock";
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "deleted");
    ASSERT_TRUE(std::filesystem::remove(lock));
    if (replace) WriteFile(lock, std::string(8, '\0'));
    const std::string first = replace ? "C" : "B";
    ASSERT_EQ(WriteInChild(key, first), 0);
    ASSERT_TRUE(registry.OpenKey("\\" + key, false));
    EXPECT_EQ(registry.ReadString(first + "0"), first + "0");
    ASSERT_EQ(WriteInChild(key, first + "x"), 0);
    EXPECT_EQ(registry.ReadString(first + "x0"), first + "x0");
  }
}

// What reg_writer's churn writes at step n.
std::string ChurnPayload(long n) {
  const std::string mark = std::to_string(n);
  return mark + ":" + std::string(static_cast<std::size_t>(n * 37 % 6000), char('a' + n % 26)) +
         "\r\n:" + mark;
}

TEST_F(RegistryProcessTest, AWriterKilledAtAnyMomentLeavesAWholeHive) {
  constexpr int kRounds = 50;
  constexpr int kFixed = 300;
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Fixed", true));
    for (int i = 0; i < kFixed; ++i) registry.WriteInteger("Value" + std::to_string(i), i);
  }
  std::mt19937 random(20240601);
  long lastStep = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testing::Child child = testing::StartHelper("reg_writer", {"churn", "Software\\Churn"});
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(testing::ReadLine(child), "ready");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    ::kill(child.pid, SIGKILL);
    ASSERT_EQ(testing::Wait(child), 128 + SIGKILL);

    // Parse the file itself: it is a whole hive, holding everything it held before the writer
    // started and one whole step of the writer's.
    const RegistryHive hive =
        RegistryHive::Parse(ReadFile(HivePath()), "HKEY_CURRENT_USER", HivePath().string());
    const RegKey* fixed = hive.FindKey("Software\\Fixed");
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(fixed->Values().size(), static_cast<std::size_t>(kFixed));
    const RegKey* churn = hive.FindKey("Software\\Churn");
    ASSERT_NE(churn, nullptr);
    const RegValue* data = churn->FindValue("Data");
    ASSERT_NE(data, nullptr);
    const long step = std::stol(data->data.substr(0, data->data.find(':')));
    EXPECT_EQ(data->data, ChurnPayload(step));
    EXPECT_GT(step, lastStep);  // every round wrote at least once before it was killed
    lastStep = step;
  }
  // Abandoned temporary files are cleared by the next writer.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Churn", false));
  registry.WriteString("Done", "yes");
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HivePath().parent_path()))
    leftovers += entry.path().filename().string().rfind(".HKEY_CURRENT_USER.reg.tmp", 0) == 0;
  EXPECT_EQ(leftovers, 0);
}

}  // namespace
}  // namespace win
