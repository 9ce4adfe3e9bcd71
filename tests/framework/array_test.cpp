/*
 * Pins down how Array grows, shrinks, refuses bad sizes and looks after its elements. The tests
 * read the count, capacity and data pointer directly, because the exact allocation steps are part
 * of what is checked. Integer arrays cover the capacity arithmetic, while String arrays show that
 * elements with their own storage survive moves, inserts and reallocation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

namespace {

TEST(ArrayTest, AddingOneByOneFollowsTheGrowthSteps) {
  Array<int> a;
  std::vector<int> capacities;
  std::vector<int> reallocatedAt;
  for (int i = 1; i <= 42; ++i) {
    int* before = a.m_pData;
    a.Add(i);
    // A changed data pointer is taken as the sign of a reallocation.
    if (a.m_pData != before) reallocatedAt.push_back(i);
    if (capacities.empty() || capacities.back() != a.m_nCapacity) capacities.push_back(a.m_nCapacity);
  }
  // The first Add allocates exactly 1. After that the step is an eighth of the old count but at
  // least 4: 1 + 4 = 5, and so on to 37 + 4 = 41, then 41 + 41 / 8 = 46. Each reallocation falls
  // on the first element that no longer fits, such as 6 after 5.
  EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46}));
  EXPECT_EQ(reallocatedAt, (std::vector<int>{1, 2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42}));
  for (int i = 0; i < 42; ++i) EXPECT_EQ(a[i], i + 1);
}

struct GrowCase {
  int start;
  int grow;
  int capacity;
};

class ArrayGrowTest : public ::testing::TestWithParam<GrowCase> {};

TEST_P(ArrayGrowTest, StepFromTheOldCount) {
  Array<int> a;
  a.SetSize(GetParam().start);
  EXPECT_EQ(a.m_nCapacity, GetParam().start);  // the first allocation is exact
  a.SetSize(GetParam().grow);
  EXPECT_EQ(a.m_nCapacity, GetParam().capacity);
}

// 10 + 4 = 14, 8192 + 1024 = 9216 and 4000 + 500 = 4500. A request beyond the step is met exactly,
// so 10 to 100 gives 100.
INSTANTIATE_TEST_SUITE_P(Steps, ArrayGrowTest,
                         ::testing::Values(GrowCase{10, 11, 14}, GrowCase{8192, 8193, 9216},
                                           GrowCase{4000, 4001, 4500}, GrowCase{10, 100, 100}));

TEST(ArrayTest, ShrinkKeepsStorageAndZeroFreesIt) {
  Array<int> a;
  a.SetSize(20);
  a.SetSize(3);
  EXPECT_EQ(a.m_nCount, 3);
  EXPECT_EQ(a.m_nCapacity, 20);
  a.SetSize(10);  // regrown slots are zero again
  for (int i = 3; i < 10; ++i) EXPECT_EQ(a[i], 0);
  a.SetSize(0);
  EXPECT_EQ(a.m_pData, nullptr);
  EXPECT_EQ(a.m_nCapacity, 0);
}

TEST(ArrayTest, RejectsNegativeAndOverflowingSizes) {
  Array<int> a;
  a.Add(7);
  EXPECT_FALSE(a.SetSize(-1));
  EXPECT_EQ(a.m_nCount, 1);
  struct Huge {
    char bytes[1ull << 34];
  };
  Array<Huge> b;
  EXPECT_FALSE(b.SetSize(0x7fffffff));  // the byte size would wrap: refused
  // 2^30 elements of 2^34 bytes make 2^64, which wraps to 0 in 64 bits. Unchecked, this would look
  // like a tiny allocation.
  EXPECT_FALSE(b.SetSize(1 << 30));
  EXPECT_EQ(b.m_nCount, 0);
}

TEST(ArrayTest, StringElementsSurviveMovesAndInserts) {
  Array<String> a;
  a.SetAtGrow(5, String("five"));
  ASSERT_EQ(a.GetSize(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(a[i].c_str(), "");
  EXPECT_STREQ(a[5].c_str(), "five");

  Array<String> b;
  b.Add("a");
  b.Add("b");
  b.InsertAt(0, String("e"), 2);
  ASSERT_EQ(b.GetSize(), 4);
  EXPECT_STREQ(b[0].c_str(), "e");
  EXPECT_STREQ(b[1].c_str(), "e");
  EXPECT_STREQ(b[2].c_str(), "a");
  EXPECT_STREQ(b[3].c_str(), "b");

  Array<String> c;
  c.Add("a");
  c.Add("b");
  // Inserting past the end pads the gap: slots 2 and 3 become empty strings and the size goes from
  // 2 to 5.
  c.InsertAt(4, String("e"));
  ASSERT_EQ(c.GetSize(), 5);
  EXPECT_STREQ(c[2].c_str(), "");
  EXPECT_STREQ(c[3].c_str(), "");
  EXPECT_STREQ(c[4].c_str(), "e");

  for (int i = 0; i < 100; ++i) c.Add("grow");  // many reallocations
  EXPECT_STREQ(c[4].c_str(), "e");
}

TEST(ArrayTest, AddingAnElementOfTheSameArraySurvivesGrowth) {
  Array<String> a;
  a.Add("first");
  for (int i = 0; i < 50; ++i) a.Add(a[0]);  // reallocates while e points into the old block
  a.SetAtGrow(60, a[1]);
  a.InsertAt(0, a[2], 3);
  ASSERT_EQ(a.GetSize(), 64);
  for (int i = 0; i < a.GetSize(); ++i) {
    // 51 elements hold "first", then SetAtGrow(60) leaves 51 to 59 empty. Three inserts at the
    // front move that gap to 54 to 62 and the last element to 63.
    if (i < 54 || i == 63) {
      EXPECT_STREQ(a[i].c_str(), "first") << i;
    }
  }
}

TEST(ArrayTest, RemoveAtKeepsCapacity) {
  Array<String> a;
  a.Add("a");
  a.Add("b");
  a.Add("c");
  a.Add("d");
  int cap = a.m_nCapacity;
  a.RemoveAt(1, 2);
  ASSERT_EQ(a.GetSize(), 2);
  EXPECT_STREQ(a[0].c_str(), "a");
  EXPECT_STREQ(a[1].c_str(), "d");
  EXPECT_EQ(a.m_nCapacity, cap);
  a.RemoveAt(1, 5);  // past the end: refused
  EXPECT_EQ(a.GetSize(), 2);
}

TEST(ArrayTest, DeleteAllFreesOwnedPointers) {
  Array<int*> a;
  a.Add(new int(1));
  a.Add(new int(2));
  a.DeleteAll();
  EXPECT_EQ(a.m_pData, nullptr);
  EXPECT_EQ(a.m_nCount, 0);
  EXPECT_EQ(a.m_nCapacity, 0);
}

}  // namespace
