/// @file
/// OrvListLookahead, a copy of a list's order for walks that read it in a row.
#pragma once

#include <cstddef>
#include <cstdint>

class OrvLinkedList;
struct OrvLinkedListNode;

/// The entries of one OrvLinkedList and what they store, copied into arrays in the list's order,
/// so that a walk over the list reads one array after the other instead of following entries
/// scattered over the heap, and can start loading objects far ahead of itself. Following the
/// list itself waits on memory once per entry, which is most of the cost of a walk over
/// thousands of scattered objects that each do little. Its owner marks it stale whenever the
/// list changes; a walk that finds it stale goes on along the list itself.
class OrvListLookahead {
  public:
    /// How many entries ahead fetch loads.
    static constexpr int32_t kDistance = 8;

    OrvListLookahead() = default;
    /// Frees the copy.
    ~OrvListLookahead();

    OrvListLookahead(const OrvListLookahead&) = delete;
    OrvListLookahead& operator=(const OrvListLookahead&) = delete;

    /// The list changed: the next refresh copies it again.
    void markStale() { stale = true; }
    /// True from markStale until the next refresh.
    bool isStale() const { return stale; }
    /// Copies @p list when marked stale. Returns false, keeping no copy, when
    /// there is no memory for one: the walk then follows the list.
    bool refresh(const OrvLinkedList& list);
    /// The entries copied, and the entry and its data at @p index.
    ///@{
    int32_t getCount() const { return count; }
    OrvLinkedListNode* getEntry(int32_t index) const { return entries[index]; }
    void* getObject(int32_t index) const { return objects[index]; }
    ///@}
    /// At the walk's entry number @p index (from 0): starts loading the first
    /// @p objectBytes of what the entry kDistance further on stores.
    void fetch(int32_t index, size_t objectBytes) const;

  private:
    void release();

    OrvLinkedListNode** entries = nullptr;
    void** objects = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    bool stale = true;
};
