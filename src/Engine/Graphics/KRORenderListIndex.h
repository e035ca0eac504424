#pragma once
// A positional index over one renderable list: the entry at any position, and an entry recorded at any
// position, each in logarithmic time. Graphics keeps one per opaque list so that the halving search for a
// renderable's depth probes the same positions as it would walking the list, without the walk, and a scene
// of thousands of sprites loads in time proportional to its size.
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

    size_t Size() const { return SizeOf(mRoot); }
    // The entry at `position`; position < Size() (asserted).
    Entry At(size_t position) const;
    // Records `entry` at `position` (0 .. Size()); the entries from there on move one position back.
    void InsertAt(size_t position, Entry entry);

  private:
    // A treap by position: each node's subtree size gives the positions, random priorities keep it shallow.
    struct Node
    {
        Entry entry;
        uint32_t left = 0;
        uint32_t right = 0;
        uint32_t size = 1;
        uint32_t priority = 0;
    };

    uint32_t SizeOf(uint32_t node) const { return node ? mNodes[node].size : 0; }
    void Split(uint32_t node, size_t count, uint32_t& first, uint32_t& rest);
    uint32_t Insert(uint32_t node, size_t position, uint32_t fresh);
    uint32_t NextPriority();

    std::vector<Node> mNodes = std::vector<Node>(1); // node 0 stands for "none"
    uint32_t mRoot = 0;
    uint32_t mSeed = 0x9e3779b9u;
};

} // namespace KRO
