/*
 * Checks that a damaged save file is moved aside under a name not yet taken, so repeated damage
 * never costs an earlier copy, both when called directly and through Records::Load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/DamagedFile.h"
#include "frontend/Records.h"
#include "TempGameFolder.h"

namespace {

class DamagedFileTest : public TempGameFolder {};

TEST_F(DamagedFileTest, EveryDamagedCopyIsKept) {
  const std::vector<unsigned char> first = {1, 2, 3};
  const std::vector<unsigned char> second = {4, 5};
  const std::vector<unsigned char> third = {6};
  WriteAll("_save/x.pla", first);
  // The backslash path given here reaches the same file that the test wrote with a forward slash.
  ASSERT_TRUE(KeepDamagedFile("_save\\x.pla", "test"));
  WriteAll("_save/x.pla", second);
  ASSERT_TRUE(KeepDamagedFile("_save\\x.pla", "test"));
  WriteAll("_save/x.pla", third);
  ASSERT_TRUE(KeepDamagedFile("_save\\x.pla", "test"));
  EXPECT_FALSE(Exists("_save/x.pla"));
  EXPECT_EQ(ReadAll("_save/x.pla.damaged"), first);
  EXPECT_EQ(ReadAll("_save/x.pla.damaged.2"), second);
  EXPECT_EQ(ReadAll("_save/x.pla.damaged.3"), third);
}

TEST_F(DamagedFileTest, ARecordsFileDamagedTwiceKeepsBothCopies) {
  const std::vector<unsigned char> shortFile(100, 7);
  // One file is shorter and one longer than the 63488 bytes of a records file, and both must be
  // refused.
  const std::vector<unsigned char> garbage(70000, 9);
  WriteAll("_save/records_0.rec", shortFile);
  Records r;
  EXPECT_FALSE(r.Load(0));
  // Overwrites whatever the failed load left, so the second load meets new damage.
  WriteAll("_save/records_0.rec", garbage);
  EXPECT_FALSE(r.Load(0));
  EXPECT_EQ(ReadAll("_save/records_0.rec.damaged"), shortFile);
  EXPECT_EQ(ReadAll("_save/records_0.rec.damaged.2"), garbage);
  EXPECT_EQ(ReadAll("_save/records_0.rec").size(), 63488u);  // rebuilt from defaults
}

}  // namespace
