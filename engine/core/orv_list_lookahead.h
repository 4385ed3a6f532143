/// @file
/// OrvListLookahead, a copy of a list's order for loading its entries ahead of a walk.
#pragma once

#include <cstddef>
#include <cstdint>

class OrvLinkedList;
struct OrvLinkedListNode;

/// The entries of one OrvLinkedList and what they store, copied into arrays in the list's order,
/// so that a walk over the list can start loading entries and objects far ahead of it. Following
/// the list itself to look ahead would wait on memory once per entry, which is most of the cost
/// of a walk over thousands of scattered objects that each do little. The copy is only ever
/// prefetched from, never read through, so a copy that went stale costs useless loads and
/// nothing else; its owner marks it stale whenever the list changes.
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
    /// Copies @p list when marked stale. Without memory for the copy there
    /// is none, and fetch loads nothing.
    void refresh(const OrvLinkedList& list);
    /// At the walk's entry number @p index (from 0): starts loading the entry
    /// kDistance further on and the first @p objectBytes of what it stores.
    void fetch(int32_t index, size_t objectBytes) const;

  private:
    void release();

    const OrvLinkedListNode** entries = nullptr;
    const void** objects = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    bool stale = true;
};
