// A Windows thread that runs one function and is waited for before it goes,
// as std::thread would be joined: the Windows builds' C++ library (mingw-w64's
// win32 thread model, which links no winpthreads into seringue.exe) has no
// std::thread, and the window's tests need a second thread while a modal box
// or a child's pipe holds the first.
#pragma once

#include <windows.h>

#include <functional>
#include <system_error>
#include <utility>

namespace seringue::shell::win32::testing {

class JoinedThread {
 public:
  // Throws std::system_error if Windows starts no thread, as std::thread
  // does: a test that needs one cannot go on without it.
  explicit JoinedThread(std::function<void()> work)
      : work_(std::move(work)),
        handle_(
            CreateThread(nullptr, 0, &JoinedThread::run, this, 0, nullptr)) {
    if (handle_ == nullptr) {
      throw std::system_error(static_cast<int>(GetLastError()),
                              std::system_category(), "CreateThread");
    }
  }
  JoinedThread(const JoinedThread&) = delete;
  JoinedThread& operator=(const JoinedThread&) = delete;
  ~JoinedThread() { join(); }

  // Waits for the function to return; at once if it has been waited for.
  void join() {
    if (handle_ == nullptr) return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  static DWORD WINAPI run(void* self) {
    static_cast<JoinedThread*>(self)->work_();
    return 0;
  }

  std::function<void()> work_;
  HANDLE handle_;
};

}  // namespace seringue::shell::win32::testing
