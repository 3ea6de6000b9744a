// The protocol of the finished operations that the streams hand out.
#include <limits>

#include "client.h"

namespace test {
namespace {

// Checks what a caller may do with an asynchronous operation that has already finished when the
// stream returns it: read its status, error and result, set handlers, cancel it and close it. This
// helper supplies one that succeeded, and failed_write_operation one that ended in error. Status,
// error, id, Cancel and Close are reached through wf::IAsyncInfo, queried from the same object,
// while results and handlers belong to the operation. Neither helper returns its stream, so the
// operation must work without the caller holding one.
ComPtr<wss::FlushOperation> flush_operation() {
  ComPtr<wss::FlushOperation> operation;
  EXPECT_EQ(new_memory_stream().as<wss::IOutputStream>()->FlushAsync(operation.put()), S_OK);
  return operation;
}

// A write that cannot be placed (past what memory addresses) finishes in error.
ComPtr<wss::WriteOperation> failed_write_operation() {
  auto stream = new_memory_stream();
  // Two short of the largest 64-bit value, so a write of 8 bytes from here would end past what the
  // position can count.
  EXPECT_EQ(stream->Seek(std::numeric_limits<std::uint64_t>::max() - 2), S_OK);
  ComPtr<wss::IBuffer> buffer;
  EXPECT_EQ(factory_of<wss::IBufferFactory>(u"Windows.Storage.Streams.Buffer")->Create(8, buffer.put()),
            S_OK);
  // A buffer's length is separate from its capacity and starts at 0; without this line there would
  // be no bytes to write and nothing to fail.
  EXPECT_EQ(buffer->put_Length(8), S_OK);
  ComPtr<wss::WriteOperation> operation;
  // The call itself succeeds; the failure is reported only by the operation it returns.
  EXPECT_EQ(stream.as<wss::IOutputStream>()->WriteAsync(buffer.get(), operation.put()), S_OK);
  return operation;
}

TEST(FinishedOperation, IsCompletedWithItsResultOnReturn) {
  auto operation = flush_operation();
  auto info = operation.as<wf::IAsyncInfo>();
  ASSERT_TRUE(info);
  wf::AsyncStatus status{};
  // Starts as a failure, so the S_OK checked below must have been written by get_ErrorCode.
  HRESULT error = E_FAIL;
  ASSERT_EQ(info->get_Status(&status), S_OK);
  EXPECT_EQ(status, wf::AsyncStatus::Completed);
  ASSERT_EQ(info->get_ErrorCode(&error), S_OK);
  EXPECT_EQ(error, S_OK);
  boolean flushed = 0;
  ASSERT_EQ(operation->GetResults(&flushed), S_OK);
  EXPECT_TRUE(flushed);
  EXPECT_EQ(class_name_of(operation.get()), u"Windows.Foundation.IAsyncOperation`1<Boolean>");
}

TEST(FinishedOperation, AHandlerSetAfterCompletionRunsAtOnceOnTheSettingThread) {
  auto operation = flush_operation();
  auto handler = new_recording_handler<wss::FlushOperation>();
  ASSERT_EQ(operation->put_Completed(handler.get()), S_OK);
  // Checked straight after put_Completed without any waiting, so the handler has to run inside
  // that call, as the thread id below confirms.
  EXPECT_EQ(handler->calls, 1);
  EXPECT_EQ(handler->last_operation, operation.get());
  EXPECT_EQ(handler->last_status, wf::AsyncStatus::Completed);
  EXPECT_EQ(handler->thread, std::this_thread::get_id());

  // The handler stays readable after it has been called.
  ComPtr<wf::AsyncOperationCompletedHandler<bool>> kept;
  ASSERT_EQ(operation->get_Completed(kept.put()), S_OK);
  EXPECT_EQ(kept.get(), handler.get());
}

TEST(FinishedOperation, ASecondHandlerIsAnIllegalAssignment) {
  auto operation = flush_operation();
  auto first = new_recording_handler<wss::FlushOperation>();
  auto second = new_recording_handler<wss::FlushOperation>();
  ASSERT_EQ(operation->put_Completed(first.get()), S_OK);
  EXPECT_EQ(operation->put_Completed(second.get()), wf::E_ILLEGAL_DELEGATE_ASSIGNMENT);
  // Setting the same handler again is refused as well, and the count below shows that it does not
  // run a second time.
  EXPECT_EQ(operation->put_Completed(first.get()), wf::E_ILLEGAL_DELEGATE_ASSIGNMENT);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
  // A handler is already set, yet the answer is E_POINTER: the null argument is refused ahead of
  // the second assignment.
  EXPECT_EQ(operation->put_Completed(nullptr), E_POINTER);
}

TEST(FinishedOperation, InErrorGetResultsReturnsTheError) {
  auto operation = failed_write_operation();
  ASSERT_TRUE(operation);
  auto handler = new_recording_handler<wss::WriteOperation>();
  ASSERT_EQ(operation->put_Completed(handler.get()), S_OK);
  EXPECT_EQ(handler->last_status, wf::AsyncStatus::Error);
  wf::AsyncStatus status{};
  HRESULT error = S_OK;
  ASSERT_EQ(operation.as<wf::IAsyncInfo>()->get_Status(&status), S_OK);
  EXPECT_EQ(status, wf::AsyncStatus::Error);
  ASSERT_EQ(operation.as<wf::IAsyncInfo>()->get_ErrorCode(&error), S_OK);
  EXPECT_EQ(error, E_OUTOFMEMORY);
  // Starts at 7, so the zero below shows that the failing GetResults clears its output.
  std::uint32_t written = 7;
  EXPECT_EQ(operation->GetResults(&written), E_OUTOFMEMORY);
  EXPECT_EQ(written, 0u);
}

TEST(FinishedOperation, CancelHasNothingToCancel) {
  auto operation = flush_operation();
  auto info = operation.as<wf::IAsyncInfo>();
  // Cancel succeeds but changes nothing: the status stays Completed and the result can still be
  // read.
  ASSERT_EQ(info->Cancel(), S_OK);
  wf::AsyncStatus status{};
  ASSERT_EQ(info->get_Status(&status), S_OK);
  EXPECT_EQ(status, wf::AsyncStatus::Completed);
  boolean flushed = 0;
  EXPECT_EQ(operation->GetResults(&flushed), S_OK);
}

TEST(FinishedOperation, AfterCloseOnlyCloseIsAllowed) {
  auto operation = flush_operation();
  auto handler = new_recording_handler<wss::FlushOperation>();
  // Queried before Close and used after it: closing does not end the object's life, it makes the
  // other methods refuse.
  auto info = operation.as<wf::IAsyncInfo>();
  ASSERT_EQ(info->Close(), S_OK);
  wf::AsyncStatus status{};
  HRESULT error = S_OK;
  std::uint32_t id = 0;
  boolean flushed = 0;
  ComPtr<wf::AsyncOperationCompletedHandler<bool>> kept;
  EXPECT_EQ(info->get_Status(&status), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(info->get_ErrorCode(&error), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(info->get_Id(&id), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(info->Cancel(), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(operation->GetResults(&flushed), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(operation->put_Completed(handler.get()), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(operation->get_Completed(kept.put()), E_ILLEGAL_METHOD_CALL);
  // The refused put_Completed must not have run the handler, although the operation had finished.
  EXPECT_EQ(handler->calls, 0);
  // Closing again is not an error, so a caller need not keep track of whether it has closed the
  // operation.
  EXPECT_EQ(info->Close(), S_OK);
}

TEST(FinishedOperation, EachHasItsOwnId) {
  std::uint32_t first = 0, second = 0;
  // The test lets go of each operation at the end of its statement, so an id must not come back
  // just because its operation was released.
  ASSERT_EQ(flush_operation().as<wf::IAsyncInfo>()->get_Id(&first), S_OK);
  ASSERT_EQ(flush_operation().as<wf::IAsyncInfo>()->get_Id(&second), S_OK);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
}

TEST(FinishedOperation, KeepsAProgressHandlerItWillNotCall) {
  auto operation = failed_write_operation();
  // Counts its calls, so the test can tell a handler that is merely kept from one that is run.
  class ProgressRecorder final
      : public tessalind::platform::ComObject<
            ProgressRecorder, wf::AsyncOperationProgressHandler<std::uint32_t, std::uint32_t>> {
   public:
    HRESULT Invoke(wss::WriteOperation*, std::uint32_t) override {
      ++calls;
      return S_OK;
    }
    int calls = 0;
  };
  auto progress = ComPtr<ProgressRecorder>::attach(new ProgressRecorder);
  ASSERT_EQ(operation->put_Progress(progress.get()), S_OK);
  ComPtr<wf::AsyncOperationProgressHandler<std::uint32_t, std::uint32_t>> kept;
  ASSERT_EQ(operation->get_Progress(kept.put()), S_OK);
  EXPECT_EQ(kept.get(), progress.get());
  // The operation had finished before the handler was set, so there is no progress left to report.
  EXPECT_EQ(progress->calls, 0);
  ASSERT_EQ(operation.as<wf::IAsyncInfo>()->Close(), S_OK);
  EXPECT_EQ(operation->get_Progress(kept.put()), E_ILLEGAL_METHOD_CALL);
}

}  // namespace
}  // namespace test
