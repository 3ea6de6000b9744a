// A vector of values (IVector<T>, IIterable<T>) with its views (IVectorView<T>) and
// iterators (IIterator<T>). A view or an iterator sees the vector as it was when it was
// made: once the vector changes, their members fail with E_CHANGED_STATE.
#pragma once

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/foundation/runtime_class_name.h"
#include "tessalind/abi/foundation.h"

namespace tessalind::platform {

namespace wfc = ABI::Windows::Foundation::Collections;

// Declared early because the iterator and the view keep pointers to it. Their calls to read are
// resolved only on instantiation, when Vector is complete.
template <typename T>
class Vector;

// Reads shared by the vector and its views: an index past the end is E_BOUNDS.
template <typename T>
class VectorContent {
 public:
  // Like the other reads here, takes no lock itself: it runs with the Vector's lock held, taken by
  // the Vector's own member or by read.
  HRESULT get_at(std::uint32_t index, T* item) const {
    if (!item) return E_POINTER;
    if (index >= items_.size()) return E_BOUNDS;
    *item = items_[index];
    return S_OK;
  }
  // Gives the first match by ==. In {5, 7, 7} the value 7 gives index 1 and found true, while 9
  // gives index 0 and found false, so index means something only when found is true. A
  // floating-point NaN is not found, as it does not equal itself.
  HRESULT index_of(T value, std::uint32_t* index, boolean* found) const {
    if (!index || !found) return E_POINTER;
    const auto at = std::find(items_.begin(), items_.end(), value);
    *found = at != items_.end();
    *index = *found ? static_cast<std::uint32_t>(at - items_.begin()) : 0;
    return S_OK;
  }
  // Copies up to capacity items from start; start equal to the size gives none.
  HRESULT get_many(std::uint32_t start, std::uint32_t capacity, T* items, std::uint32_t* actual) const {
    if (!actual) return E_POINTER;
    *actual = 0;
    if (start > items_.size()) return E_BOUNDS;
    if (!items && capacity > 0) return E_POINTER;
    // The bounds check above keeps the subtraction from wrapping. With 5 items, start 3 and
    // capacity 10, count is 2; with start 5 it is 0 and nothing is copied.
    const std::uint32_t count =
        std::min<std::uint32_t>(capacity, static_cast<std::uint32_t>(items_.size() - start));
    std::copy_n(items_.begin() + start, count, items);
    *actual = count;
    return S_OK;
  }
  std::uint32_t size() const { return static_cast<std::uint32_t>(items_.size()); }

 protected:
  std::vector<T> items_;
};

// Keeps the vector alive through source_, while the vector keeps no list of its iterators, so
// there is no reference cycle. index_ is used only inside readers passed to read, so the vector's
// lock also guards the position when threads share an iterator.
template <typename T>
class VectorIterator final : public InspectableObject<VectorIterator<T>, wfc::IIterator<T>, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = instance_name<name_parts::iterator, T>;

  VectorIterator(Vector<T>* source, std::uint64_t version) : source_(source), version_(version) {}

  HRESULT get_Current(T* current) override {
    // The version is compared before the reader runs, so a changed vector gives E_CHANGED_STATE
    // even when current is null. Past the last item get_at gives E_BOUNDS.
    return source_->read(version_, [&](const VectorContent<T>& c) { return c.get_at(index_, current); });
  }
  HRESULT get_HasCurrent(boolean* hasCurrent) override {
    if (!hasCurrent) return E_POINTER;
    return source_->read(version_, [&](const VectorContent<T>& c) {
      *hasCurrent = index_ < c.size();
      return S_OK;
    });
  }
  HRESULT MoveNext(boolean* hasCurrent) override {
    if (!hasCurrent) return E_POINTER;
    return source_->read(version_, [&](const VectorContent<T>& c) {
      // The position stops at the size, so calls past the end keep answering false. With 2 items
      // the first call moves to 1 and gives true, the second moves to 2 and gives false, and a
      // third stays at 2.
      if (index_ < c.size()) ++index_;
      *hasCurrent = index_ < c.size();
      return S_OK;
    });
  }
  // Copies from the current item on and moves past what it copied.
  HRESULT GetMany(std::uint32_t capacity, T* items, std::uint32_t* actual) override {
    return source_->read(version_, [&](const VectorContent<T>& c) {
      const HRESULT hr = c.get_many(index_, capacity, items, actual);
      // actual may be null when get_many fails, so it is read only after success. With 5 items,
      // index_ 1 and capacity 3, this copies 3 and moves to 4; the next call copies 1, and the one
      // after it 0.
      if (SUCCEEDED(hr)) index_ += *actual;
      return hr;
    });
  }

 private:
  const ComPtr<Vector<T>> source_;
  const std::uint64_t version_;
  std::uint32_t index_ = 0;
};

// Holds no items of its own: it pins a version and reads the vector's content under the vector's
// lock. Making a view thus costs the same for any size.
template <typename T>
class VectorView final
    : public InspectableObject<VectorView<T>, wfc::IVectorView<T>, wfc::IIterable<T>, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = instance_name<name_parts::vector_view, T>;

  VectorView(Vector<T>* source, std::uint64_t version) : source_(source), version_(version) {}

  HRESULT GetAt(std::uint32_t index, T* item) override {
    return source_->read(version_, [&](const VectorContent<T>& c) { return c.get_at(index, item); });
  }
  HRESULT get_Size(std::uint32_t* size) override {
    if (!size) return E_POINTER;
    return source_->read(version_, [&](const VectorContent<T>& c) {
      *size = c.size();
      return S_OK;
    });
  }
  HRESULT IndexOf(T value, std::uint32_t* index, boolean* found) override {
    return source_->read(version_,
                         [&](const VectorContent<T>& c) { return c.index_of(value, index, found); });
  }
  HRESULT GetMany(std::uint32_t start, std::uint32_t capacity, T* items, std::uint32_t* actual) override {
    return source_->read(
        version_, [&](const VectorContent<T>& c) { return c.get_many(start, capacity, items, actual); });
  }
  HRESULT First(wfc::IIterator<T>** first) override {
    if (!first) return E_POINTER;
    *first = nullptr;
    if (!source_->is_current(version_)) return E_CHANGED_STATE;
    // Passes on the view's own version, not the vector's current one. If the vector changes just
    // after the check above, the iterator is already out of date and fails, instead of walking
    // newer content than the view stands for.
    return make_and_query<VectorIterator<T>>(wfc::IIterator<T>::iid, reinterpret_cast<void**>(first),
                                             source_.get(), version_);
  }

 private:
  const ComPtr<Vector<T>> source_;
  const std::uint64_t version_;
};

// Inherits VectorContent privately so that outside code cannot reach the unlocked reads. Every
// change goes through change and every outside read through read, which together keep items_ and
// version_ in step.
template <typename T>
class Vector final : public InspectableObject<Vector<T>, wfc::IVector<T>, wfc::IIterable<T>, IAgileObject>,
                     private VectorContent<T> {
  // Items are copied between the caller's arrays and items_ without conversion, so a T whose ABI
  // form is another type must not compile.
  static_assert(std::is_same_v<abi_t<T>, T>, "items are kept as they cross the boundary");

 public:
  static constexpr std::u16string_view class_name = instance_name<name_parts::vector, T>;

  explicit Vector(std::vector<T> items) { this->items_ = std::move(items); }

  HRESULT GetAt(std::uint32_t index, T* item) override {
    std::lock_guard hold(lock_);
    // this-> is needed because the base depends on T, so a plain name would not be looked up in
    // it.
    return this->get_at(index, item);
  }
  HRESULT get_Size(std::uint32_t* size) override {
    if (!size) return E_POINTER;
    std::lock_guard hold(lock_);
    *size = this->size();
    return S_OK;
  }
  HRESULT GetView(wfc::IVectorView<T>** view) override {
    if (!view) return E_POINTER;
    // The lock is released once the version is read. A change before the view is made leaves it
    // out of date from the start, never with mixed content.
    return make_and_query<VectorView<T>>(wfc::IVectorView<T>::iid, reinterpret_cast<void**>(view), this,
                                         current_version());
  }
  HRESULT IndexOf(T value, std::uint32_t* index, boolean* found) override {
    std::lock_guard hold(lock_);
    return this->index_of(value, index, found);
  }
  HRESULT SetAt(std::uint32_t index, T item) override {
    return change([&] {
      if (index >= this->items_.size()) return E_BOUNDS;
      // Counts as a change even when the item is equal to the old one, so views and iterators
      // expire.
      this->items_[index] = item;
      return S_OK;
    });
  }
  // index may equal the size, which appends.
  HRESULT InsertAt(std::uint32_t index, T item) override {
    return change([&] {
      if (index > this->items_.size()) return E_BOUNDS;
      this->items_.insert(this->items_.begin() + index, item);
      return S_OK;
    });
  }
  HRESULT RemoveAt(std::uint32_t index) override {
    return change([&] {
      if (index >= this->items_.size()) return E_BOUNDS;
      this->items_.erase(this->items_.begin() + index);
      return S_OK;
    });
  }
  HRESULT Append(T item) override {
    return change([&] {
      this->items_.push_back(item);
      return S_OK;
    });
  }
  HRESULT RemoveAtEnd() override {
    return change([&] {
      // pop_back on an empty vector is undefined, so emptiness is refused first.
      if (this->items_.empty()) return E_BOUNDS;
      this->items_.pop_back();
      return S_OK;
    });
  }
  HRESULT Clear() override {
    return change([&] {
      this->items_.clear();
      return S_OK;
    });
  }
  HRESULT GetMany(std::uint32_t start, std::uint32_t capacity, T* items, std::uint32_t* actual) override {
    std::lock_guard hold(lock_);
    return this->get_many(start, capacity, items, actual);
  }
  HRESULT ReplaceAll(std::uint32_t count, T* items) override {
    // Null with count 0 is accepted and empties the vector.
    if (!items && count > 0) return E_POINTER;
    return change([&] {
      this->items_.assign(items, items + count);
      return S_OK;
    });
  }
  HRESULT First(wfc::IIterator<T>** first) override {
    if (!first) return E_POINTER;
    return make_and_query<VectorIterator<T>>(wfc::IIterator<T>::iid, reinterpret_cast<void**>(first), this,
                                             current_version());
  }

  // For views and iterators: runs reader on the content if it is still at version.
  template <typename Reader>
  HRESULT read(std::uint64_t version, Reader reader) {
    // One hold covers both the comparison and the reader, so no change can come between them. The
    // mutex is not recursive: a reader that calls a locking member of this vector would deadlock.
    std::lock_guard hold(lock_);
    if (version != version_) return E_CHANGED_STATE;
    return reader(static_cast<const VectorContent<T>&>(*this));
  }
  bool is_current(std::uint64_t version) {
    std::lock_guard hold(lock_);
    return version == version_;
  }

 private:
  std::uint64_t current_version() {
    std::lock_guard hold(lock_);
    return version_;
  }
  // A successful change invalidates every view and iterator made before it.
  template <typename Change>
  HRESULT change(Change apply) {
    // apply runs with the lock held, so it works on items_ directly and must not call the public
    // members.
    std::lock_guard hold(lock_);
    HRESULT hr;
    try {
      hr = apply();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    // A refused change, such as RemoveAt(3) with three items, keeps the version, and existing
    // views go on working.
    if (SUCCEEDED(hr)) ++version_;
    return hr;
  }

  // Guards items_, version_ and the index_ of each iterator over this vector.
  std::mutex lock_;
  // Compared for equality only. At 64 bits it will not in practice wrap round to a number that an
  // old view still holds.
  std::uint64_t version_ = 0;
};

}  // namespace tessalind::platform
