// A client's own random-access stream whose operations complete later, on threads of
// its own: each operation's worker waits until a Completed handler is set, then does the
// work and completes.
#pragma once

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "client.h"

namespace test {

using tessalind::abi_t;
using tessalind::platform::completed_handler_t;
using tessalind::platform::InspectableObject;
using tessalind::platform::kept_result;
using tessalind::platform::operation_traits;
using tessalind::platform::OperationMembers;

// Keeps a byte stream in memory and runs each read, write and flush on a new thread. The stream's
// start method makes an operation and a worker that share ownership of it, and returns the
// operation at once. Bytes, position and the error to report sit in a State that stream and
// workers share; status, result and handler sit in the operation under a lock of its own. A caller
// must set a Completed handler on every operation, because the stream's destructor joins the
// workers and each of them waits for one.
template <typename Operation>
class ThreadedOperation final
    : public InspectableObject<ThreadedOperation<Operation>,
                               OperationMembers<ThreadedOperation<Operation>, Operation>, wf::IAsyncInfo> {
  using Result = typename operation_traits<Operation>::result;
  using Kept = typename kept_result<Result>::type;
  using Handler = completed_handler_t<Operation>;

 public:
  static constexpr std::u16string_view class_name = u"Test.ThreadedOperation";

  // For the worker.
  void wait_for_handler() {
    std::unique_lock hold(lock_);
    // Waiting gives up the lock, so assign_completed can get in. The condition also covers a
    // handler that was set before the worker arrived here.
    assigned_.wait(hold, [&] { return completed_ != nullptr; });
  }
  void finish(wf::AsyncStatus status, HRESULT error, Kept result) {
    // A reference taken under the lock keeps the handler alive for the call below. That call is
    // made after the lock is released, because a handler may ask for the status or results, which
    // take the same non-recursive mutex.
    ComPtr<Handler> handler;
    {
      std::lock_guard hold(lock_);
      status_ = status;
      error_ = error;
      result_ = std::move(result);
      handler = completed_;
    }
    if (handler) handler->Invoke(static_cast<Operation*>(this), status);
  }

  // For OperationMembers.
  HRESULT assign_completed(Handler* handler) {
    // Null stands for "not set yet" in completed_, so it cannot be accepted as a handler.
    if (!handler) return E_POINTER;
    wf::AsyncStatus status;
    {
      std::lock_guard hold(lock_);
      if (completed_) return wf::E_ILLEGAL_DELEGATE_ASSIGNMENT;
      completed_ = ComPtr<Handler>(handler);
      // Read in the same locked step that stores the handler, so exactly one side makes the call:
      // finish if the operation is still Started here, this method if it had already ended.
      status = status_;
    }
    assigned_.notify_all();
    if (status != wf::AsyncStatus::Started) handler->Invoke(static_cast<Operation*>(this), status);
    return S_OK;
  }
  HRESULT completed(Handler** handler) {
    std::lock_guard hold(lock_);
    *handler = ComPtr<Handler>(completed_).detach();
    return S_OK;
  }
  HRESULT results(abi_t<Result>* results) {
    std::lock_guard hold(lock_);
    // The order matters: before finish there is neither a result nor a final error, and after a
    // failure the stored code is returned in place of the empty result.
    if (status_ == wf::AsyncStatus::Started) return E_ILLEGAL_METHOD_CALL;
    if (FAILED(error_)) return error_;
    kept_result<Result>::hand_out(result_, results);
    return S_OK;
  }
  // The action runs with the lock held, so it must not call back into a method here that locks.
  template <typename Action>
  HRESULT guarded(Action action) {
    std::lock_guard hold(lock_);
    return action();
  }

  HRESULT get_Id(std::uint32_t* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT get_Status(wf::AsyncStatus* status) override {
    std::lock_guard hold(lock_);
    *status = status_;
    return S_OK;
  }
  HRESULT get_ErrorCode(HRESULT* error) override {
    std::lock_guard hold(lock_);
    *error = error_;
    return S_OK;
  }
  // Has no effect: the worker carries on and completes as usual.
  HRESULT Cancel() override { return S_OK; }
  // Refused while the operation runs; afterwards there is nothing to release.
  HRESULT Close() override {
    std::lock_guard hold(lock_);
    return status_ == wf::AsyncStatus::Started ? wf::E_ILLEGAL_STATE_CHANGE : S_OK;
  }

 private:
  std::mutex lock_;
  std::condition_variable assigned_;
  ComPtr<Handler> completed_;
  wf::AsyncStatus status_ = wf::AsyncStatus::Started;
  HRESULT error_ = S_OK;
  Kept result_{};
};

class ThreadedStream final : public InspectableObject<ThreadedStream, wss::IRandomAccessStream,
                                                      wss::IInputStream, wss::IOutputStream> {
 public:
  static constexpr std::u16string_view class_name = u"Test.ThreadedStream";

  // Destroying a std::thread that was not joined ends the process. The workers hold the State and
  // not the stream, so none of them keeps this object alive or runs this destructor by dropping
  // it.
  ~ThreadedStream() {
    for (std::thread& worker : workers_) worker.join();
  }

  // Every later operation finishes in error with this code.
  void fail_with(HRESULT error) { state_->error = error; }
  // The threads that completed operations so far.
  std::set<std::thread::id> completing_threads() {
    std::lock_guard hold(state_->lock);
    return state_->completing_threads;
  }

  HRESULT get_Size(std::uint64_t* value) override {
    std::lock_guard hold(state_->lock);
    *value = state_->bytes.size();
    return S_OK;
  }
  HRESULT put_Size(std::uint64_t value) override {
    std::lock_guard hold(state_->lock);
    // New bytes are zero. The position stays as it was, so after shrinking it can lie past the
    // end.
    state_->bytes.resize(value);
    return S_OK;
  }
  HRESULT GetInputStreamAt(std::uint64_t, wss::IInputStream**) override { return E_NOTIMPL; }
  HRESULT GetOutputStreamAt(std::uint64_t, wss::IOutputStream**) override { return E_NOTIMPL; }
  HRESULT get_Position(std::uint64_t* value) override {
    std::lock_guard hold(state_->lock);
    *value = state_->position;
    return S_OK;
  }
  HRESULT Seek(std::uint64_t position) override {
    std::lock_guard hold(state_->lock);
    // Not checked against the size: reads clamp the position, and writes fill up to it.
    state_->position = position;
    return S_OK;
  }
  HRESULT CloneStream(wss::IRandomAccessStream**) override { return E_NOTIMPL; }
  HRESULT get_CanRead(boolean* value) override {
    *value = 1;
    return S_OK;
  }
  HRESULT get_CanWrite(boolean* value) override {
    *value = 1;
    return S_OK;
  }

  HRESULT ReadAsync(wss::IBuffer* buffer, std::uint32_t count, wss::InputStreamOptions,
                    wss::ReadOperation** operation) override {
    // The lambda keeps its own references to the bytes and the buffer, since the caller has
    // control again before the worker runs. start holds the State's lock around it, so it must not
    // lock again.
    return start<wss::ReadOperation>(operation, [state = state_, target = ComPtr<wss::IBuffer>(buffer),
                                                 count] {
      std::uint8_t* bytes = nullptr;
      target.as<wss::IBufferByteAccess>()->Buffer(&bytes);
      // A position past the end becomes the end: position 5 in 3 bytes gives start 3 and a read of
      // 0, where the plain subtraction would wrap.
      const std::size_t start = std::min<std::size_t>(state->position, state->bytes.size());
      const auto read = static_cast<std::uint32_t>(std::min<std::size_t>(count, state->bytes.size() - start));
      std::memcpy(bytes, state->bytes.data() + start, read);
      // The length set on the buffer is what tells the reader how many bytes arrived.
      target->put_Length(read);
      state->position += read;
      return target;
    });
  }
  HRESULT WriteAsync(wss::IBuffer* buffer, wss::WriteOperation** operation) override {
    return start<wss::WriteOperation>(operation, [state = state_, source = ComPtr<wss::IBuffer>(buffer)] {
      std::uint8_t* bytes = nullptr;
      std::uint32_t length = 0;
      source.as<wss::IBufferByteAccess>()->Buffer(&bytes);
      source->get_Length(&length);
      // Grows only when needed. Writing 2 bytes at position 5 of a 3-byte stream resizes it to 7,
      // with zeros in the gap.
      if (state->bytes.size() < state->position + length) state->bytes.resize(state->position + length);
      std::memcpy(state->bytes.data() + state->position, bytes, length);
      state->position += length;
      return length;
    });
  }
  HRESULT FlushAsync(wss::FlushOperation** operation) override {
    // Nothing is buffered, but the answer still comes late and from a worker like the others.
    return start<wss::FlushOperation>(operation, [] { return boolean{1}; });
  }

 private:
  struct State {
    std::mutex lock;
    std::vector<std::uint8_t> bytes;
    std::uint64_t position = 0;
    // Atomic because fail_with and the workers use it without the lock.
    std::atomic<HRESULT> error{S_OK};
    std::set<std::thread::id> completing_threads;
  };

  template <typename Operation, typename Work>
  HRESULT start(Operation** out, Work work) {
    auto operation = ComPtr<ThreadedOperation<Operation>>::attach(new ThreadedOperation<Operation>);
    workers_.emplace_back([operation, state = state_, work] {
      operation->wait_for_handler();
      decltype(work()) result{};
      // Read after the wait, so a code set before the handler is assigned still applies to this
      // operation. With an error the work is skipped and bytes and position stay unchanged.
      const HRESULT error = state->error;
      if (SUCCEEDED(error)) {
        std::lock_guard hold(state->lock);
        result = work();
      }
      {
        // Recorded before finish, so a caller woken by the completion already finds this thread in
        // the set. The lock is dropped again first, as the handler may use the stream.
        std::lock_guard hold(state->lock);
        state->completing_threads.insert(std::this_thread::get_id());
      }
      operation->finish(SUCCEEDED(error) ? wf::AsyncStatus::Completed : wf::AsyncStatus::Error, error,
                        std::move(result));
    });
    *out = operation.detach();
    // Starting succeeds even when the operation will fail; the error arrives through finish.
    return S_OK;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::vector<std::thread> workers_;
};

}  // namespace test
