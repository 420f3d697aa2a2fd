// Scopes over the dictionaries that change while the engine runs: nesting on
// one thread never blocks, learned words wait for the end of the call, and a
// writer waits for the calls in progress.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "lexicon/trie.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"

namespace {
class LiveDictsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    delete g_pUserDict;
    g_pUserDict = nullptr;
  }
};

TEST_F(LiveDictsTest, ScopesNestOnOneThread) {
  {
    CDictReadScope call;
    { CDictReadScope inner; }
    {
      CDictWriteScope change;  // lets go of the reading meanwhile
      { CDictReadScope inside; }
      EXPECT_EQ(AddUserEntry("word n"), 1);  // inside the write scope: at once
    }
    EXPECT_TRUE(InDictReadScope());
  }
  EXPECT_FALSE(InDictReadScope());
  ASSERT_NE(g_pUserDict, nullptr);
  EXPECT_GE(g_pUserDict->Find("word"), 0);
}

TEST_F(LiveDictsTest, WordsLearnedDuringACallArriveWhenItEnds) {
  {
    CDictReadScope call;
    {
      CDictReadScope stage;
      EXPECT_EQ(AddUserEntry("name nr"), 0);  // queued
    }
    EXPECT_EQ(g_pUserDict, nullptr);  // still the call's view
  }
  ASSERT_NE(g_pUserDict, nullptr);
  EXPECT_GE(g_pUserDict->Find("name"), 0);
  EXPECT_EQ(AddUserEntry(""), -1);
}

TEST_F(LiveDictsTest, AWriterWaitsForTheCallInProgress) {
  std::atomic<bool> bCallDone{false};
  std::atomic<bool> bWriterDone{false};
  std::atomic<bool> bInCall{false};
  std::thread call([&] {
    CDictReadScope reader;
    bInCall = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bCallDone = true;
  });
  while (!bInCall) std::this_thread::yield();
  {
    CDictWriteScope writer;
    EXPECT_TRUE(bCallDone);
    bWriterDone = true;
  }
  call.join();
  EXPECT_TRUE(bWriterDone);
}
}  // namespace
