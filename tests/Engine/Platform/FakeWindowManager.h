#pragma once
// The mark a window manager of the usual desktop kind leaves on an X display (the root window naming a check
// window that names itself), put there by a test without any manager running; taken away again on
// destruction. Xlib stays inside the .cpp: its macros must not reach the tests.
struct SDL_Window;

namespace KROTest
{

class FakeWindowManagerMark
{
  public:
    // On the display of `window`.
    explicit FakeWindowManagerMark(SDL_Window* window);
    ~FakeWindowManagerMark();
    FakeWindowManagerMark(const FakeWindowManagerMark&) = delete;
    FakeWindowManagerMark& operator=(const FakeWindowManagerMark&) = delete;

    // As a manager that quit without tidying up: the check window goes, the root window still names it.
    void LeaveStale();

  private:
    void* mDisplay = nullptr;
    unsigned long mCheckWindow = 0;
};

} // namespace KROTest
