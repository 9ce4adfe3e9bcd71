// Frame timer, time source, game clock and performance clock, driven by a
// scripted clock so the timer faults can be staged exactly.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/FrameTimer.h"
#include "engine/framework/GameClock.h"
#include "engine/framework/Log.h"
#include "engine/framework/PerfClock.h"
#include "engine/framework/TimeSource.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

// Fixture that gives each test its own scripted clock, which moves only when the test moves it.
// TimeSource, FrameTimer and PerfClock all read it through the platform functions, and Frame()
// steps it before calling Update().
class TimerTest : public TempDirTest {
 protected:
  void SetUp() override {
    m_dir.MakeDir("_save");
    m_clock.frequency = 1000000;
    m_clock.counter = 5000000;  // 5 s into the run
    m_clock.tickCount = 5000;
    m_clock.multimediaTime = 5000;
    // The platform layer is handed a pointer to a member of this fixture, so TearDown has to take
    // it back before the fixture dies. It must also be set before a test builds a TimeSource,
    // which picks its timer on construction.
    SetFakeClock(&m_clock);
    // PerfClock keeps static state, so an Init() in one test would otherwise show in the next.
    PerfClock::ResetForTesting();
  }
  void TearDown() override {
    SetFakeClock(nullptr);
    PerfClock::ResetForTesting();
  }

  // One frame: the counter moves by `counterSecs`, the tick count (and the
  // multimedia time) by `tickSecs`.
  void Frame(FrameTimer& timer, double counterSecs, double tickSecs) {
    // The cast cuts toward zero, so half a count is added away from zero first: -0.00002 s at 1
    // MHz gives about -20.5 and lands on -20.
    m_clock.counter += static_cast<int64_t>(counterSecs * m_clock.frequency + (counterSecs >= 0 ? 0.5 : -0.5));
    // Going through int64_t lets a negative step wrap modulo 2^32, so adding it to the unsigned
    // tick count moves that count back.
    uint32_t ms = static_cast<uint32_t>(static_cast<int64_t>(tickSecs * 1000.0 + (tickSecs >= 0 ? 0.5 : -0.5)));
    m_clock.tickCount += ms;
    m_clock.multimediaTime += ms;
    timer.Update();
  }
  void Frame(FrameTimer& timer, double secs) { Frame(timer, secs, secs); }

  std::string LogText() { return m_dir.ReadFile("_save/log.txt"); }

  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  FakeClock m_clock;
};

TEST_F(TimerTest, HighResolutionSourceIsChosenAndLogged) {
  TimeSource source;
  EXPECT_FALSE(source.m_bMultimedia);
  EXPECT_EQ(source.m_nPeriod, 1);
  EXPECT_DOUBLE_EQ(source.m_secsPerTick, 1e-6);
  EXPECT_DOUBLE_EQ(source.GetTime(), 5.0);
  // The search starts at the bracket, so whatever the log puts before it on the line does not
  // matter.
  EXPECT_NE(LogText().find("] : TIME SOURCE - HIGH RESOLUTION TIMER m_secsPerTick=0.000001 \n"), std::string::npos);
  EXPECT_EQ(m_clock.beginPeriodCalls, 0);
}

TEST_F(TimerTest, MissingCounterSelectsMultimediaTimer) {
  m_clock.counterAvailable = false;
  m_clock.caps = {5, 10};
  {
    TimeSource source;
    EXPECT_TRUE(source.m_bMultimedia);
    EXPECT_EQ(source.m_nPeriod, 5);
    EXPECT_DOUBLE_EQ(source.m_secsPerTick, 0.001);
    EXPECT_DOUBLE_EQ(source.GetTime(), 5.0);  // multimedia time in ms
    EXPECT_EQ(m_clock.beginPeriodCalls, 1);
    EXPECT_EQ(m_clock.lastPeriod, 5u);
  }
  EXPECT_EQ(m_clock.endPeriodCalls, 1);
  std::string log = LogText();
  EXPECT_NE(log.find("] : TIME SOURCE - MULTIMEDIA TIMER \n"), std::string::npos);
  EXPECT_NE(log.find("] : MULTIMEDIA TIMER RESOLUTION = 5 ms \n"), std::string::npos);
}

TEST_F(TimerTest, MultimediaPeriodIsRaisedToOneAndCappedAtTheMaximum) {
  m_clock.counterAvailable = false;
  struct Case {
    TIMECAPS caps;
    int period;
  } cases[] = {{{0, 10}, 1}, {{3, 10}, 3}, {{20, 10}, 10}};
  // The period is the device minimum, raised to 1 and then held to the maximum: 0 becomes 1, 3
  // stays, and 20 with a maximum of 10 becomes 10.
  for (const Case& c : cases) {
    m_clock.caps = c.caps;
    TimeSource source;
    EXPECT_EQ(source.m_nPeriod, c.period) << c.caps.wPeriodMin << ".." << c.caps.wPeriodMax;
  }
}

TEST_F(TimerTest, UnreadableTimerCapsUsePeriodOne) {
  m_clock.counterAvailable = false;
  m_clock.devCapsAvailable = false;
  TimeSource source;
  EXPECT_EQ(source.m_nPeriod, 1);
  EXPECT_NE(LogText().find("MULTIMEDIA TIMER - ERROR to get resolution in timeGetDevCaps() \n"), std::string::npos);
}

TEST_F(TimerTest, ConstructionSeedsThirtyMilliseconds) {
  FrameTimer timer(new TimeSource);
  EXPECT_FLOAT_EQ(timer.m_fFrameTime, 0.03f);
  EXPECT_EQ(timer.m_nMaxSamples, 1);
  EXPECT_DOUBLE_EQ(timer.m_fStartTime, 5.0);
  EXPECT_DOUBLE_EQ(timer.m_fPrevTime, 5.0);
  EXPECT_EQ(timer.m_dwLastTick, 5000u);
}

// The seed counts as a sample, so the first result is (0.03 + 0.01) / 2 = 0.02. The total adds up
// the averaged time, not the measured 0.01.
TEST_F(TimerTest, FirstFrameIsAveragedWithTheSeed) {
  FrameTimer timer(new TimeSource);
  timer.SetAveraging(10, 0.03f);
  Frame(timer, 0.01);
  EXPECT_NEAR(timer.m_fFrameTime, 0.02, 1e-6);
  EXPECT_EQ(timer.m_nFrameCount, 1);
  EXPECT_NEAR(timer.m_fTotalTime, 0.02, 1e-6);
}

TEST_F(TimerTest, AverageCoversTheLastTenFrames) {
  FrameTimer timer(new TimeSource);
  timer.SetAveraging(10, 0.03f);
  // Nine frames would still leave the seed in the window and give (0.03 + 9 * 0.01) / 10 = 0.012;
  // the tenth pushes it out.
  for (int i = 0; i < 10; ++i) Frame(timer, 0.01);
  // The seed has dropped out: ten samples of 0.01.
  EXPECT_NEAR(timer.m_fFrameTime, 0.01, 1e-6);
  EXPECT_EQ(timer.m_samples.size(), 10u);
}

TEST_F(TimerTest, SpikeYieldsThePreviousSampleAndMeasuringRestartsAfterIt) {
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.01);
  EXPECT_NEAR(timer.m_fFrameTime, 0.01, 1e-6);
  // 0.25 s is above the 0.2 s limit, so the sample before it is used again.
  Frame(timer, 0.25);
  EXPECT_NEAR(timer.m_fFrameTime, 0.01, 1e-6);
  // The long frame's time is dropped, not carried into the next one.
  Frame(timer, 0.016);
  EXPECT_NEAR(timer.m_fFrameTime, 0.016, 1e-6);
}

// The spike limit itself still passes; only longer frames are replaced.
TEST_F(TimerTest, FrameOfExactlyPointTwoSecondsIsAccepted) {
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.2);
  EXPECT_NEAR(timer.m_fFrameTime, 0.2, 1e-6);
}

TEST_F(TimerTest, TickCountOverrulesACounterThatDisagreesByMoreThanHalfASecond) {
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.01);
  // The tick count says 0.6 s more: its 0.61 s is used, then replaced as a spike.
  Frame(timer, 0.01, 0.61);
  EXPECT_NEAR(timer.m_fFrameTime, 0.01, 1e-6);
  // The counter jumps 0.75 s while the ticks say 0.15 s: the tick measure passes.
  Frame(timer, 0.75, 0.15);
  EXPECT_NEAR(timer.m_fFrameTime, 0.15, 1e-6);
  // Counter and ticks have each covered 0.77 s by now (0.01 + 0.01 + 0.75 and 0.01 + 0.61 + 0.15),
  // so the previous time is 5.77 by either clock.
  EXPECT_NEAR(timer.m_fPrevTime, 5.0 + 0.01 + 0.61 + 0.15, 1e-6);
  // A disagreement of just under half a second keeps the counter's value.
  FrameTimer other(new TimeSource);
  // 0.59 - 0.1 = 0.49 s, just inside the half second allowed.
  Frame(other, 0.1, 0.59);
  EXPECT_NEAR(other.m_fFrameTime, 0.1, 1e-6);
}

TEST_F(TimerTest, BackwardsCounterSwitchesToMultimediaOnce) {
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.01);
  // Twenty microseconds back is beyond the tolerance for negative frames, so the timer gives up
  // the counter for good. Ticks stand still, which keeps the half-second check out of the way.
  Frame(timer, -0.00002, 0.0);
  EXPECT_TRUE(timer.m_pTimeSource->m_bMultimedia);
  EXPECT_NEAR(timer.m_fFrameTime, 0.01, 1e-6);  // the previous sample
  Frame(timer, 0.02);
  Frame(timer, -0.00002, 0.0);  // the multimedia timer never runs backwards
  EXPECT_EQ(m_clock.beginPeriodCalls, 1);
  EXPECT_EQ(Occurrences(LogText(), "HIGH RESOLUTION TIMER - ERROR: frame time is negative =-0.000020 . "
                                   "Switching to multimedia timer. \n"),
            1);
}

// Five microseconds back stays within the tolerance: no switch, no log line, and the negative
// value is passed on. Listeners can therefore see a frame time slightly below zero.
TEST_F(TimerTest, TinyNegativeFrameIsAcceptedUnchanged) {
  FrameTimer timer(new TimeSource);
  Frame(timer, -0.000005, 0.0);
  EXPECT_FALSE(timer.m_pTimeSource->m_bMultimedia);
  EXPECT_NEAR(timer.m_fFrameTime, -0.000005, 1e-9);
  EXPECT_EQ(LogText().find("negative"), std::string::npos);
}

TEST_F(TimerTest, AveragingOfZeroOrOneSampleGivesTheLastFrame) {
  // Counts below one are raised to one. With a single slot the new frame displaces the 0.05 seed,
  // so no average shows.
  for (int n : {0, 1, -3}) {
    FrameTimer timer(new TimeSource);
    timer.SetAveraging(n, 0.05f);
    EXPECT_EQ(timer.m_nMaxSamples, 1) << n;
    Frame(timer, 0.012);
    EXPECT_NEAR(timer.m_fFrameTime, 0.012, 1e-6) << n;
    Frame(timer, 0.3);  // spike: the last measured frame after the checks
    EXPECT_NEAR(timer.m_fFrameTime, 0.012, 1e-6) << n;
  }
}

TEST_F(TimerTest, FrameTimesStayExactAfterLongUptime) {
  m_clock.frequency = 1000000000;
  // At 36000 s a float can only step by 1/256 s, about 0.004, far too coarse for a 1/60 s frame.
  // Readings must be subtracted in double before the result is narrowed to float.
  m_clock.counter = 36000LL * 1000000000LL;  // ten hours in
  FrameTimer timer(new TimeSource);
  for (int i = 0; i < 3; ++i) {
    Frame(timer, 1.0 / 60.0);
    EXPECT_NEAR(timer.m_fFrameTime, 1.0 / 60.0, 1e-6);
  }
}

TEST_F(TimerTest, TickCountWrapsAround) {
  // Sixteen milliseconds before the wrap, so 32 ms later the count reads 0x10. Unsigned
  // subtraction still gives 32; a wrong difference would overrule the good counter value.
  m_clock.tickCount = 0xFFFFFFF0u;
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.032);  // ticks pass zero
  EXPECT_NEAR(timer.m_fFrameTime, 0.032, 1e-6);
}

TEST_F(TimerTest, ReplacingTheSourceRestartsTheReadings) {
  FrameTimer timer(new TimeSource);
  Frame(timer, 0.01);
  // Three seconds pass without an Update(). The new source starts from the current reading, 5.01 +
  // 3 = 8.01, so the gap never becomes a frame.
  m_clock.counter += 3000000;
  timer.SetTimeSource(new TimeSource);
  EXPECT_NEAR(timer.m_fStartTime, 8.01, 1e-9);
  EXPECT_NEAR(timer.m_fPrevTime, 8.01, 1e-9);
  timer.SetTimeSource(nullptr);
  // No source reads 0: a large step back, which the tick count overrules.
  Frame(timer, 0.0, 0.016);
  EXPECT_NEAR(timer.m_fFrameTime, 0.016, 1e-6);
}

// Appends its letter to a trace shared by several recorders, so the string shows both who was
// called and in which order.
class Recorder : public TimerListener {
 public:
  Recorder(std::string* trace, char name) : m_trace(trace), m_name(name) {}
  void OnTick() override { *m_trace += m_name; }
  std::string* m_trace;
  char m_name;
};

TEST_F(TimerTest, ListenersAreCalledInOrderAndRemovedEverywhere) {
  FrameTimer timer(new TimeSource);
  std::string trace;
  Recorder a(&trace, 'a'), b(&trace, 'b');
  timer.AddListener(&a);
  timer.AddListener(&b);
  timer.AddListener(&a);
  Frame(timer, 0.01);
  EXPECT_EQ(trace, "aba");
  // One call removes both entries of a listener that was added twice; the next frame adds just
  // "b".
  timer.RemoveListener(&a);
  Frame(timer, 0.01);
  EXPECT_EQ(trace, "abab");
}

TEST_F(TimerTest, GameClockScalesPausesAndDetaches) {
  FrameTimer timer(new TimeSource);
  {
    // The clock registers itself with the timer and unregisters in its destructor, so the timer
    // has to outlive it. The scope ends the clock first.
    GameClock clock(&timer);
    EXPECT_EQ(clock.m_fTime, 0.0f);
    EXPECT_EQ(clock.m_fDelta, 0.0f);
    EXPECT_FALSE(clock.m_bPaused);
    EXPECT_EQ(clock.m_fScale, 1.0f);
    Frame(timer, 0.02);
    EXPECT_NEAR(clock.m_fDelta, 0.02, 1e-6);
    clock.m_fScale = 0.5f;
    Frame(timer, 0.02);
    EXPECT_NEAR(clock.m_fDelta, 0.01, 1e-6);
    // 0.02 at full scale plus 0.02 * 0.5 makes 0.03: a new scale affects later frames and leaves
    // the time already summed alone.
    EXPECT_NEAR(clock.m_fTime, 0.03, 1e-6);
    // Pausing stops the time but does not zero the delta, which keeps its last value of 0.01. Code
    // that reads the delta must check the pause flag itself.
    clock.m_bPaused = true;
    Frame(timer, 0.04);
    EXPECT_NEAR(clock.m_fDelta, 0.01, 1e-6);
    EXPECT_NEAR(clock.m_fTime, 0.03, 1e-6);
  }
  EXPECT_TRUE(timer.m_listeners.empty());
  Frame(timer, 0.02);  // no dangling listener
}

TEST_F(TimerTest, PerfClockFirstStartSurvivesASecondInit) {
  EXPECT_EQ(PerfClock::SecondsSinceFirstInit(), 0.0);  // not started yet
  PerfClock::Init();
  m_clock.Advance(1.0);
  // The second Init() moves only the later start, so the two readings differ by the 1.0 s between
  // the calls.
  PerfClock::Init();
  m_clock.Advance(0.5);
  EXPECT_NEAR(PerfClock::SecondsSinceFirstInit(), 1.5, 1e-6);
  EXPECT_NEAR(PerfClock::SecondsSinceInit(), 0.5, 1e-6);
}

TEST_F(TimerTest, PerfClockDeltaMeasuresBetweenCalls) {
  PerfClock::Init();
  m_clock.Advance(0.004);
  EXPECT_NEAR(PerfClock::Delta(), 0.004, 1e-6);
  m_clock.Advance(0.003);
  EXPECT_NEAR(PerfClock::Delta(), 0.003, 1e-6);
  // Each call restarts the measurement, so a second call with no time between gives zero.
  EXPECT_NEAR(PerfClock::Delta(), 0.0, 1e-9);
  // Sleeping advances the scripted clock the same way.
  Sleep(7);
  EXPECT_NEAR(PerfClock::Delta(), 0.007, 1e-6);
}

TEST_F(TimerTest, PerfClockWithoutCounterStillAdvancesItsDelta) {
  m_clock.counterAvailable = false;
  PerfClock::Init();
  EXPECT_FALSE(PerfClock::s_available);
  m_clock.Advance(1.0);
  EXPECT_EQ(PerfClock::SecondsSinceInit(), 0.0);
  EXPECT_EQ(PerfClock::SecondsSinceFirstInit(), 0.0);
  // The frame limiter sums deltas until 7 ms have passed; it must get there.
  double total = 0.0;
  int sleeps = 0;
  // The cap on sleeps turns a delta stuck at zero into a failed check instead of an endless loop.
  while (total < 0.007 && sleeps < 100) {
    Sleep(1);
    ++sleeps;
    total += PerfClock::Delta();
  }
  EXPECT_GE(total, 0.007);
  // Seven sleeps of 1 ms should do; the eighth allows for a floating-point sum that ends just
  // under 0.007.
  EXPECT_LE(sleeps, 8);
}

// Runs without the fixture and so on the real clock, which relies on TearDown having removed the
// scripted one.
TEST(RealClockTest, CountersAdvanceAndSleepWaits) {
  int64_t frequency = 0, before = 0, after = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency, 1000000000);
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  uint32_t ticksBefore = GetTickCount();
  Sleep(5);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  // The counter runs in nanoseconds, so 5 ms is 5000000 counts.
  EXPECT_GE(after - before, 5000000);
  EXPECT_GE(GetTickCount() - ticksBefore, 4u);
  // Counted from program start, so the 32-bit clocks are far from wrapping.
  EXPECT_LT(timeGetTime(), 24u * 3600u * 1000u);
}

}  // namespace
