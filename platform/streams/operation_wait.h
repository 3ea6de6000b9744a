// Waiting for an asynchronous operation that may finish on any thread: a Completed
// handler signals a condition variable.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/foundation/async_operation.h"

namespace tessalind::platform {

template <typename Operation>
class CompletionWaiter final
    : public ComObject<CompletionWaiter<Operation>, completed_handler_t<Operation>, IAgileObject> {
 public:
  HRESULT Invoke(Operation*, wf::AsyncStatus status) override {
    {
      std::lock_guard hold(lock_);
      status_ = status;
      done_ = true;
    }
    finished_.notify_all();
    return S_OK;
  }
  wf::AsyncStatus wait() {
    std::unique_lock hold(lock_);
    finished_.wait(hold, [&] { return done_; });
    return status_;
  }

 private:
  std::mutex lock_;
  std::condition_variable finished_;
  bool done_ = false;
  wf::AsyncStatus status_ = wf::AsyncStatus::Started;
};

// Waits until operation finishes, takes its results and closes it. An operation in
// error gives its error code; a canceled one E_ABORT.
template <typename Operation>
HRESULT wait_for_results(Operation* operation, abi_t<typename operation_traits<Operation>::result>* results) {
  auto waiter = ComPtr<CompletionWaiter<Operation>>::attach(make_object<CompletionWaiter<Operation>>());
  if (!waiter) return E_OUTOFMEMORY;
  HRESULT hr = operation->put_Completed(waiter.get());
  if (FAILED(hr)) return hr;
  const wf::AsyncStatus status = waiter->wait();
  ComPtr<wf::IAsyncInfo> info;
  operation->QueryInterface(wf::IAsyncInfo::iid, info.put_void());
  if (status == wf::AsyncStatus::Completed) {
    hr = operation->GetResults(results);
  } else if (status == wf::AsyncStatus::Canceled) {
    hr = E_ABORT;
  } else {
    hr = E_FAIL;
    if (info) info->get_ErrorCode(&hr);
    if (SUCCEEDED(hr)) hr = E_FAIL;
  }
  if (info) info->Close();
  return hr;
}

}  // namespace tessalind::platform
