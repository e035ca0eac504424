#pragma once
// The fake clock every fight test runs on: Now() (and so every Stopwatch) reads a value the test moves by
// hand; the frame driver moves it by the fixed frame time each frame.
namespace KROTest::Fight
{

class FakeClock
{
  public:
    // Installs the fake source at `start` seconds.
    static void Install(double start = 1000.0);
    // Puts the real clock back.
    static void Uninstall();
    static void Advance(double seconds);
    static void Set(double seconds);
    static double Now();
};

} // namespace KROTest::Fight
