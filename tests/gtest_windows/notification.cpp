#include <windows.h>

#include <system_error>

#include "gtest/internal/custom/gtest-port.h"

namespace testing::internal {

// Manual reset: once notified, every waiter goes on, later ones too.
Notification::Notification()
    : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (event_ == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()),
                            std::system_category(), "CreateEvent");
  }
}

Notification::~Notification() { CloseHandle(event_); }

void Notification::Notify() { SetEvent(event_); }

void Notification::WaitForNotification() {
  WaitForSingleObject(event_, INFINITE);
}

}  // namespace testing::internal
