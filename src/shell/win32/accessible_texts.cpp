#include "shell/win32/accessible_texts.h"

// initguid.h first: oleacc.h then defines the property ids and the
// interface's id here, once for the program.
#include <initguid.h>
#include <oleacc.h>

#include <iterator>
#include <string>

namespace seringue::shell::win32 {

AccessibleTexts::~AccessibleTexts() {
  clear();
  if (services_ != nullptr) services_->Release();
  if (com_initialised_) CoUninitialize();
}

// Once per object: COM in this thread's apartment, then the service.
bool AccessibleTexts::start() {
  if (!started_) {
    started_ = true;
    // RPC_E_CHANGED_MODE: COM runs already, in another apartment model.
    com_initialised_ =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr,
                                CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_)))) {
      services_ = nullptr;
    }
  }
  return services_ != nullptr;
}

void AccessibleTexts::annotate(HWND control, std::wstring_view name,
                               std::wstring_view description) {
  if (!start()) return;
  const std::wstring name_text(name);
  const std::wstring description_text(description);
  const HRESULT named = services_->SetHwndPropStr(
      control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
      name_text.c_str());
  const HRESULT described = services_->SetHwndPropStr(
      control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
      PROPID_ACC_DESCRIPTION, description_text.c_str());
  if (SUCCEEDED(named) || SUCCEEDED(described)) annotated_.push_back(control);
}

void AccessibleTexts::clear() noexcept {
  const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
  for (const HWND control : annotated_) {
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT),
                              CHILDID_SELF, properties,
                              static_cast<int>(std::size(properties)));
  }
  annotated_.clear();
}

}  // namespace seringue::shell::win32
