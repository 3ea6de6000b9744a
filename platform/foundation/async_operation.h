// Asynchronous operations that finish inside the call that starts them: the operation
// object is born Completed (with its result) or in Error (with its error code), and still
// keeps the protocol a caller relies on. A Completed handler set on it runs at once, on
// the setting thread; a second assignment is E_ILLEGAL_DELEGATE_ASSIGNMENT; Cancel has
// nothing left to cancel; after Close every member but Close is E_ILLEGAL_METHOD_CALL.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "platform/com/com_object.h"
#include "tessalind/abi/foundation.h"

namespace tessalind::platform {

namespace wf = ABI::Windows::Foundation;

template <typename Operation>
struct operation_traits;
template <typename TResult>
struct operation_traits<wf::IAsyncOperation<TResult>> {
  using result = TResult;
  using completed_handler = wf::AsyncOperationCompletedHandler<TResult>;
};
template <typename TResult, typename TProgress>
struct operation_traits<wf::IAsyncOperationWithProgress<TResult, TProgress>> {
  using result = TResult;
  using completed_handler = wf::AsyncOperationWithProgressCompletedHandler<TResult, TProgress>;
};

template <typename Operation>
using completed_handler_t = typename operation_traits<Operation>::completed_handler;

// How an operation keeps its result: an interface result as a counted reference.
template <typename TResult>
struct kept_result {
  using type = abi_t<TResult>;
  static void hand_out(const type& kept, abi_t<TResult>* out) { *out = kept; }
};
template <typename I>
struct kept_result<I*> {
  using type = ComPtr<I>;
  static void hand_out(const type& kept, I** out) {
    *out = kept.get();
    if (*out) (*out)->AddRef();
  }
};

// The failure an operation finished with.
struct operation_error {
  HRESULT code;
};

inline std::uint32_t next_operation_id() {
  static std::atomic<std::uint32_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The members of Operation itself, written once for both operation interfaces.
template <typename Derived, typename Operation>
class OperationMembers;

template <typename Derived, typename TResult>
class OperationMembers<Derived, wf::IAsyncOperation<TResult>> : public wf::IAsyncOperation<TResult> {
 public:
  HRESULT put_Completed(wf::AsyncOperationCompletedHandler<TResult>* handler) override {
    return self().assign_completed(handler);
  }
  HRESULT get_Completed(wf::AsyncOperationCompletedHandler<TResult>** handler) override {
    return self().completed(handler);
  }
  HRESULT GetResults(abi_t<TResult>* results) override { return self().results(results); }

 protected:
  ~OperationMembers() = default;
  // This interface has no progress handler to release.
  std::nullptr_t take_progress_handler() { return nullptr; }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

template <typename Derived, typename TResult, typename TProgress>
class OperationMembers<Derived, wf::IAsyncOperationWithProgress<TResult, TProgress>>
    : public wf::IAsyncOperationWithProgress<TResult, TProgress> {
  using ProgressHandler = wf::AsyncOperationProgressHandler<TResult, TProgress>;
  using CompletedHandler = wf::AsyncOperationWithProgressCompletedHandler<TResult, TProgress>;

 public:
  // The work is done before anyone can subscribe, so the handler is kept but never called.
  HRESULT put_Progress(ProgressHandler* handler) override {
    ComPtr<ProgressHandler> replaced(handler);
    return self().guarded([&] {
      std::swap(replaced, progress_);
      return S_OK;
    });
  }
  HRESULT get_Progress(ProgressHandler** handler) override {
    if (!handler) return E_POINTER;
    *handler = nullptr;
    return self().guarded([&] {
      *handler = ComPtr<ProgressHandler>(progress_).detach();
      return S_OK;
    });
  }
  HRESULT put_Completed(CompletedHandler* handler) override { return self().assign_completed(handler); }
  HRESULT get_Completed(CompletedHandler** handler) override { return self().completed(handler); }
  HRESULT GetResults(abi_t<TResult>* results) override { return self().results(results); }

 protected:
  ~OperationMembers() = default;
  ComPtr<ProgressHandler> take_progress_handler() { return std::move(progress_); }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  ComPtr<ProgressHandler> progress_;
};

template <typename Operation, std::u16string_view const& name>
class FinishedOperation final
    : public InspectableObject<FinishedOperation<Operation, name>,
                               OperationMembers<FinishedOperation<Operation, name>, Operation>,
                               wf::IAsyncInfo, IAgileObject> {
  using Result = typename operation_traits<Operation>::result;
  using Kept = typename kept_result<Result>::type;
  using CompletedHandler = completed_handler_t<Operation>;
  friend class OperationMembers<FinishedOperation, Operation>;

 public:
  static constexpr std::u16string_view class_name = name;

  explicit FinishedOperation(Kept result) : result_(std::move(result)) {}
  explicit FinishedOperation(operation_error error) : status_(wf::AsyncStatus::Error), error_(error.code) {}

  HRESULT get_Id(std::uint32_t* id) override {
    if (!id) return E_POINTER;
    return guarded([&] {
      *id = id_;
      return S_OK;
    });
  }
  HRESULT get_Status(wf::AsyncStatus* status) override {
    if (!status) return E_POINTER;
    return guarded([&] {
      *status = status_;
      return S_OK;
    });
  }
  HRESULT get_ErrorCode(HRESULT* errorCode) override {
    if (!errorCode) return E_POINTER;
    return guarded([&] {
      *errorCode = error_;
      return S_OK;
    });
  }
  HRESULT Cancel() override {
    return guarded([] { return S_OK; });
  }
  // Releases the result and the handlers (after unlocking, as their release may call
  // back); closing twice is harmless.
  HRESULT Close() override {
    ComPtr<CompletedHandler> handler;
    Kept result{};
    [[maybe_unused]] decltype(this->take_progress_handler()) progress;
    std::lock_guard hold(lock_);
    closed_ = true;
    std::swap(handler, completed_);
    std::swap(result, result_);
    progress = this->take_progress_handler();
    return S_OK;
  }

 private:
  template <typename Action>
  HRESULT guarded(Action action) {
    std::lock_guard hold(lock_);
    if (closed_) return E_ILLEGAL_METHOD_CALL;
    return action();
  }

  // The operation has finished, so the handler runs now, outside the lock.
  HRESULT assign_completed(CompletedHandler* handler) {
    if (!handler) return E_POINTER;
    wf::AsyncStatus status;
    {
      std::lock_guard hold(lock_);
      if (closed_) return E_ILLEGAL_METHOD_CALL;
      if (completed_assigned_) return wf::E_ILLEGAL_DELEGATE_ASSIGNMENT;
      completed_assigned_ = true;
      completed_ = ComPtr<CompletedHandler>(handler);
      status = status_;
    }
    handler->Invoke(static_cast<Operation*>(this), status);
    return S_OK;
  }
  HRESULT completed(CompletedHandler** handler) {
    if (!handler) return E_POINTER;
    *handler = nullptr;
    return guarded([&] {
      *handler = ComPtr<CompletedHandler>(completed_).detach();
      return S_OK;
    });
  }
  // An operation in error hands out its error instead of a result.
  HRESULT results(abi_t<Result>* results) {
    if (!results) return E_POINTER;
    *results = abi_t<Result>{};
    return guarded([&] {
      if (FAILED(error_)) return error_;
      kept_result<Result>::hand_out(result_, results);
      return S_OK;
    });
  }

  std::mutex lock_;
  const std::uint32_t id_ = next_operation_id();
  const wf::AsyncStatus status_ = wf::AsyncStatus::Completed;
  const HRESULT error_ = S_OK;
  Kept result_{};
  ComPtr<CompletedHandler> completed_;
  bool completed_assigned_ = false;
  bool closed_ = false;
};

// A finished operation holding result (an interface result is referenced, not copied).
template <typename FinishedOp, typename Operation, typename Result>
HRESULT make_completed_operation(Result result, Operation** operation) {
  return make_and_query<FinishedOp>(Operation::iid, reinterpret_cast<void**>(operation), std::move(result));
}

// A finished operation in error: its status is Error and GetResults returns error.
template <typename FinishedOp, typename Operation>
HRESULT make_failed_operation(HRESULT error, Operation** operation) {
  return make_and_query<FinishedOp>(Operation::iid, reinterpret_cast<void**>(operation),
                                    operation_error{error});
}

}  // namespace tessalind::platform
