// GoogleTest's hook for a port of its own, found before Debian's empty one
// by the Windows builds. Their C++ library (mingw-w64's win32 thread model)
// has no std::mutex nor std::condition_variable, which GoogleTest's
// Notification is made of: this one is a Windows event. GoogleTest's own
// locks are Windows' already.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

// Holds threads that wait for it until another notifies it, once.
class Notification {
 public:
  Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  ~Notification();

  void Notify();
  void WaitForNotification();

 private:
  void* event_;  // a HANDLE, without <windows.h> in every test's sources
};

}  // namespace testing::internal

#endif  // GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
