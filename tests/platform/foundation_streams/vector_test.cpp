// IVector<float> from TessalindCreateSingleVector, its views and iterators.
#include "client.h"

namespace test {
namespace {

// Checks a vector of floats for copying, bounds, changes in place and searching, and then what a
// change does to the views and iterators taken from it. new_vector makes the object under test and
// contents reads it back whole, so a test can make several changes and compare one list. Views and
// iterators follow the vector they came from: after a successful change they answer
// E_CHANGED_STATE and a new one has to be taken.
ComPtr<wfc::IVector<float>> new_vector(std::vector<float> values) {
  ComPtr<wfc::IVector<float>> vector;
  EXPECT_EQ(
      TessalindCreateSingleVector(static_cast<std::uint32_t>(values.size()), values.data(), vector.put()),
      S_OK);
  return vector;
}

// For an empty vector this asks for zero items at index 0 with a pointer that may be null, so that
// call has to succeed as well.
std::vector<float> contents(wfc::IVector<float>* vector) {
  std::uint32_t size = 0;
  EXPECT_EQ(vector->get_Size(&size), S_OK);
  std::vector<float> items(size);
  std::uint32_t actual = 0;
  EXPECT_EQ(vector->GetMany(0, size, items.data(), &actual), S_OK);
  EXPECT_EQ(actual, size);
  return items;
}

TEST(SingleVector, HoldsACopyOfTheValuesAndAnswersItsInterfaces) {
  std::vector<float> values = {1.5f, -2.0f, 3.25f};
  auto vector = new_vector(values);
  values[0] = 99;
  // The array handed over at creation went away when new_vector returned, so these values can only
  // come from storage the vector owns.
  EXPECT_EQ(contents(vector.get()), (std::vector<float>{1.5f, -2.0f, 3.25f}));
  float item = 0;
  ASSERT_EQ(vector->GetAt(2, &item), S_OK);
  EXPECT_EQ(item, 3.25f);
  EXPECT_EQ(class_name_of(vector.get()), u"Windows.Foundation.Collections.IVector`1<Single>");
  EXPECT_TRUE(answers<wfc::IIterable<float>>(vector.get()));
  EXPECT_TRUE(answers<IAgileObject>(vector.get()));
  // Each item type gives an interface with its own id, so a vector of floats does not answer for
  // doubles.
  EXPECT_FALSE(answers<wfc::IVector<double>>(vector.get()));
}

TEST(SingleVector, RefusesBadArguments) {
  ComPtr<wfc::IVector<float>> vector;
  EXPECT_EQ(TessalindCreateSingleVector(2, nullptr, vector.put()), E_POINTER);
  EXPECT_EQ(TessalindCreateSingleVector(0, nullptr, nullptr), E_POINTER);
  // With a count of zero the null array is fine; the null above failed because two items were
  // promised.
  ASSERT_EQ(TessalindCreateSingleVector(0, nullptr, vector.put()), S_OK);
  EXPECT_EQ(contents(vector.get()), std::vector<float>{});
  EXPECT_EQ(vector->ReplaceAll(1, nullptr), E_POINTER);
  EXPECT_EQ(vector->get_Size(nullptr), E_POINTER);
}

TEST(SingleVector, IndexesPastTheEndAreOutOfBounds) {
  auto vector = new_vector({1, 2});
  float item = 0;
  EXPECT_EQ(vector->GetAt(2, &item), E_BOUNDS);
  EXPECT_EQ(vector->SetAt(2, 5), E_BOUNDS);
  EXPECT_EQ(vector->RemoveAt(2), E_BOUNDS);
  // One further than the others: index 2 equals the size and would be a valid place to insert.
  EXPECT_EQ(vector->InsertAt(3, 5), E_BOUNDS);
  // Nonzero at the start, to show that a failed GetMany resets the count.
  std::uint32_t actual = 7;
  EXPECT_EQ(vector->GetMany(3, 1, &item, &actual), E_BOUNDS);
  EXPECT_EQ(actual, 0u);
  ASSERT_EQ(vector->Clear(), S_OK);
  // The vector is empty by now, so there is no last item to remove.
  EXPECT_EQ(vector->RemoveAtEnd(), E_BOUNDS);
  EXPECT_EQ(contents(vector.get()), std::vector<float>{});
}

TEST(SingleVector, ChangesInPlace) {
  auto vector = new_vector({1, 2, 3});
  // Step by step: {10, 2, 3}, {10, 15, 2, 3}, {10, 15, 2, 3, 40}, then without index 2 {10, 15, 3,
  // 40}. The 50 is appended and taken off again.
  ASSERT_EQ(vector->SetAt(0, 10), S_OK);
  ASSERT_EQ(vector->InsertAt(1, 15), S_OK);
  ASSERT_EQ(vector->InsertAt(4, 40), S_OK);  // at the size: appends
  ASSERT_EQ(vector->RemoveAt(2), S_OK);
  ASSERT_EQ(vector->Append(50), S_OK);
  ASSERT_EQ(vector->RemoveAtEnd(), S_OK);
  EXPECT_EQ(contents(vector.get()), (std::vector<float>{10, 15, 3, 40}));
  float replacement[] = {7, 8};
  ASSERT_EQ(vector->ReplaceAll(2, replacement), S_OK);
  EXPECT_EQ(contents(vector.get()), (std::vector<float>{7, 8}));
}

TEST(SingleVector, GetManyCopiesWhatFitsFromTheStart) {
  auto vector = new_vector({1, 2, 3, 4});
  float items[3] = {};
  std::uint32_t actual = 0;
  ASSERT_EQ(vector->GetMany(1, 2, items, &actual), S_OK);
  EXPECT_EQ(actual, 2u);
  EXPECT_EQ(items[0], 2);
  EXPECT_EQ(items[1], 3);
  // Three are asked for but only items 3 and 4 are left from index 2; a short answer is still
  // S_OK.
  ASSERT_EQ(vector->GetMany(2, 3, items, &actual), S_OK);
  EXPECT_EQ(actual, 2u);
  // Starting exactly at the size is allowed and gives nothing. Only a start beyond it is E_BOUNDS.
  ASSERT_EQ(vector->GetMany(4, 3, items, &actual), S_OK);
  EXPECT_EQ(actual, 0u);
}

TEST(SingleVector, IndexOfFindsTheFirstEqualItem) {
  auto vector = new_vector({5, 6, 5});
  std::uint32_t index = 9;
  boolean found = 0;
  ASSERT_EQ(vector->IndexOf(5, &index, &found), S_OK);
  EXPECT_TRUE(found);
  EXPECT_EQ(index, 0u);
  // A missing item is not an error: found carries the answer, and index has no meaning then.
  ASSERT_EQ(vector->IndexOf(7, &index, &found), S_OK);
  EXPECT_FALSE(found);
}

TEST(SingleVectorView, ReadsTheVectorUntilItChanges) {
  auto vector = new_vector({1, 2, 3});
  ComPtr<wfc::IVectorView<float>> view;
  ASSERT_EQ(vector->GetView(view.put()), S_OK);
  EXPECT_EQ(class_name_of(view.get()), u"Windows.Foundation.Collections.IVectorView`1<Single>");
  std::uint32_t size = 0;
  float item = 0;
  ASSERT_EQ(view->get_Size(&size), S_OK);
  EXPECT_EQ(size, 3u);
  ASSERT_EQ(view->GetAt(1, &item), S_OK);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(view->GetAt(3, &item), E_BOUNDS);

  // From here the view is stale for good. Even the size and a new iterator are refused, so a
  // reader never mixes old and new contents.
  ASSERT_EQ(vector->Append(4), S_OK);
  EXPECT_EQ(view->get_Size(&size), E_CHANGED_STATE);
  EXPECT_EQ(view->GetAt(0, &item), E_CHANGED_STATE);
  ComPtr<wfc::IIterator<float>> iterator;
  EXPECT_EQ(view.as<wfc::IIterable<float>>()->First(iterator.put()), E_CHANGED_STATE);

  // A failed change leaves views valid.
  ComPtr<wfc::IVectorView<float>> fresh;
  // Taken after the append, so it belongs to the present state with four items.
  ASSERT_EQ(vector->GetView(fresh.put()), S_OK);
  EXPECT_EQ(vector->RemoveAt(10), E_BOUNDS);
  ASSERT_EQ(fresh->get_Size(&size), S_OK);
  EXPECT_EQ(size, 4u);
}

TEST(SingleVectorIterator, WalksEveryItemThenStops) {
  auto vector = new_vector({1, 2, 3});
  ComPtr<wfc::IIterator<float>> iterator;
  ASSERT_EQ(vector.as<wfc::IIterable<float>>()->First(iterator.put()), S_OK);
  EXPECT_EQ(class_name_of(iterator.get()), u"Windows.Foundation.Collections.IIterator`1<Single>");
  std::vector<float> seen;
  boolean has = 0;
  // The first answer comes from get_HasCurrent, so an empty vector would skip the loop; after that
  // MoveNext reports whether another item follows.
  ASSERT_EQ(iterator->get_HasCurrent(&has), S_OK);
  while (has) {
    float item = 0;
    ASSERT_EQ(iterator->get_Current(&item), S_OK);
    seen.push_back(item);
    ASSERT_EQ(iterator->MoveNext(&has), S_OK);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
  float item = 0;
  // Past the last item there is nothing current, which is an error, while moving on again is
  // harmless and keeps answering false.
  EXPECT_EQ(iterator->get_Current(&item), E_BOUNDS);
  ASSERT_EQ(iterator->MoveNext(&has), S_OK);
  EXPECT_FALSE(has);
}

TEST(SingleVectorIterator, GetManyAdvancesAndAChangeInvalidatesIt) {
  auto vector = new_vector({1, 2, 3});
  ComPtr<wfc::IVectorView<float>> view;
  ASSERT_EQ(vector->GetView(view.put()), S_OK);
  ComPtr<wfc::IIterator<float>> iterator;
  // This iterator comes from the view and not from the vector, so the change below has to reach it
  // through both.
  ASSERT_EQ(view.as<wfc::IIterable<float>>()->First(iterator.put()), S_OK);
  float items[2] = {};
  std::uint32_t actual = 0;
  // Takes items 1 and 2 and moves past them, which leaves the iterator on 3.
  ASSERT_EQ(iterator->GetMany(2, items, &actual), S_OK);
  EXPECT_EQ(actual, 2u);
  float item = 0;
  ASSERT_EQ(iterator->get_Current(&item), S_OK);
  EXPECT_EQ(item, 3);
  // The size stays the same and item 0 was already passed, yet any successful change makes the
  // iterator invalid.
  ASSERT_EQ(vector->SetAt(0, 9), S_OK);
  EXPECT_EQ(iterator->get_Current(&item), E_CHANGED_STATE);
  boolean has = 0;
  EXPECT_EQ(iterator->MoveNext(&has), E_CHANGED_STATE);
}

}  // namespace
}  // namespace test
