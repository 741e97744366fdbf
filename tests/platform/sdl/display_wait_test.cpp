// The window's idle wait on the display's descriptor: it must end the moment the
// display has something (a pointer move, a click, a key) or a signal comes,
// however long the wait was allowed to be. Each case allows an hour, so a wait
// that did not wake would hang the test until the suite's time limit.

#include "platform/sdl/display_wait.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vanto {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kAnHour = 1h;

class DisplayWait : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  void send() { ASSERT_EQ(write(ends_[1], "e", 1), 1); }
  int display() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
};

TEST_F(DisplayWait, AnEventAlreadyWaitingEndsTheWaitAtOnce) {
  send();
  EXPECT_TRUE(waitForDescriptor(display(), kAnHour));
}

TEST_F(DisplayWait, AnEventThatComesDuringTheWaitEndsIt) {
  std::atomic<bool> waiting = false;
  std::thread displayServer([&] {
    while (!waiting) std::this_thread::yield();
    send();
  });
  waiting = true;
  EXPECT_TRUE(waitForDescriptor(display(), kAnHour));
  displayServer.join();
}

TEST_F(DisplayWait, WithNothingComingTheWaitEndsWhenItsTimeIsUp) {
  EXPECT_FALSE(waitForDescriptor(display(), 0ns));
  EXPECT_FALSE(waitForDescriptor(display(), 1ms));
  EXPECT_FALSE(waitForDescriptor(display(), -1ms));
}

void ignoreSignal(int) {}

// A stop signal cannot reach SDL's queue; it must end the wait so that the
// program sees its stop flag.
TEST_F(DisplayWait, ASignalEndsTheWait) {
  struct sigaction action {
  }, previous{};
  action.sa_handler = ignoreSignal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  std::atomic<bool> done = false;
  const pthread_t waiter = pthread_self();
  // Sent again until the wait has ended, so a signal that comes before the wait
  // begins is not the only one.
  std::thread signaller([&] {
    while (!done) {
      pthread_kill(waiter, SIGUSR1);
      std::this_thread::sleep_for(1ms);
    }
  });
  EXPECT_TRUE(waitForDescriptor(display(), kAnHour));
  done = true;
  signaller.join();
  sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace vanto
