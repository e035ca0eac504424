#pragma once
// A positional index over one renderable list: the entry at any position in logarithmic time, and an entry
// recorded at any position in time proportional to the square root of the length at worst. Graphics keeps one per
// opaque list so that the halving search for a renderable's depth probes the same positions as it would walking the
// list, without the walk, and a scene of thousands of sprites loads in time proportional to its size.
//
// The index only mirrors the list while every change to the list goes through it; whoever reorders or
// shortens the list another way must Build it again (or drop it with Reset).
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace KRO
{

class Renderable;

class RenderListIndex
{
  public:
    using Entry = std::list<Renderable*>::iterator;

    // Mirrors `list` as it stands now, front to back.
    void Build(std::list<Renderable*>& list);
    // Forgets every entry.
    void Reset();

    size_t Size() const { return mSize; }
    // The entry at `position`; position < Size() (asserted).
    Entry At(size_t position) const;
    // Records `entry` at `position` (0 .. Size()); the entries from there on move one position back.
    void InsertAt(size_t position, Entry entry);

  private:
    // The entries in runs of at most kRun, with the position of each run's first entry: finding a position is
    // a binary search over the run starts, and an insertion moves at most one run's entries.
    static constexpr size_t kRun = 512;
    size_t RunOf(size_t position) const;

    std::vector<std::vector<Entry>> mRuns;
    std::vector<size_t> mStarts;
    size_t mSize = 0;
};

} // namespace KRO
