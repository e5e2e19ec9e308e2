// The window base over the headless window system: the first window at (0, 0), the
// caption with its tag, a refused window, and windows asked for by another thread made on
// the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/document.h"
#include "framework/headless_window_system.h"
#include "framework/windows/window_base.h"

namespace quob::framework::windows {
namespace {

class WindowBase : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(EWindow::OpenCount(), 0); }
  HeadlessWindowSystem windows_;
  EDocument a_, b_, c_;
};

TEST_F(WindowBase, FirstWindowOfARunAtTheOrigin) {
  auto first = std::make_unique<EWindow>(windows_, &a_);
  auto second = std::make_unique<EWindow>(windows_, &b_);
  ASSERT_EQ(windows_.windows.size(), 2u);
  EXPECT_TRUE(windows_.windows[0].at_origin);
  EXPECT_FALSE(windows_.windows[1].at_origin);
  EXPECT_EQ(EWindow::OpenCount(), 2);
  first.reset();
  auto third = std::make_unique<EWindow>(windows_, &c_);  // one still open: not at the origin
  EXPECT_FALSE(windows_.windows.back().at_origin);
  second.reset();
  third.reset();
  EXPECT_TRUE(windows_.windows.empty());
  EWindow again(windows_, &a_);  // every window closed: the next is the first again
  EXPECT_TRUE(windows_.windows.back().at_origin);
}

TEST_F(WindowBase, CaptionIsTheTitleAndTheTag) {
  EWindow window(windows_, &a_);
  const struct {
    std::string title, tag, caption;
  } cases[] = {
      {"Program1", "", "Program1"},
      {"Program1", "Output", "Program1{Output}"},
      {"", "Output", "{Output}"},
      {std::string(100, 't'), std::string(30, 'g'), std::string(79, 't') + "{" + std::string(17, 'g') + "}"},
  };
  for (const auto& c : cases) {
    window.SetTitle(c.title);
    window.SetTitleTag(c.tag);
    EXPECT_EQ(window.DisplayTitle(), c.caption);
    EXPECT_EQ(windows_.windows[0].caption, c.caption);
  }
}

TEST_F(WindowBase, RefusedWindowIsANumberedError) {
  windows_.refuse_windows = true;
  try {
    EWindow window(windows_, &a_);
    ADD_FAILURE() << "no error";
  } catch (int number) {
    EXPECT_EQ(number, 4920);
  }
  EXPECT_EQ(EWindow::OpenCount(), 0);
  EXPECT_TRUE(windows_.windows.empty());
  windows_.refuse_windows = false;
  EWindow window(windows_, &a_);  // the refusal left no count behind: still the first
  EXPECT_TRUE(windows_.windows[0].at_origin);
}

TEST_F(WindowBase, AnotherThreadsWindowsAreMadeOnTheUserInterfaceThread) {
  std::atomic<bool> finished{false};
  std::thread interpreter([&] {
    for (int i = 0; i < 200; ++i) {
      EWindow window(windows_, &a_);
      window.SetTitleTag("Output");
    }
    finished = true;
  });
  while (!finished.load()) windows_.DispatchPending();  // the event loop serves the requests
  interpreter.join();
  EXPECT_TRUE(windows_.windows.empty());
  EXPECT_EQ(EWindow::OpenCount(), 0);
}

TEST_F(WindowBase, MadeOnTheThreadThatDispatches) {
  std::thread::id made_on;
  std::atomic<bool> finished{false};
  std::thread interpreter([&] {
    {
      EWindow window(windows_, &a_);
      made_on = windows_.windows[0].made_on;  // read while the window exists
    }
    finished = true;  // after the removal, which the loop below also serves
  });
  while (!finished.load()) windows_.DispatchPending();
  interpreter.join();
  EXPECT_EQ(made_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace quob::framework::windows
