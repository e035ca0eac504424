#include "Engine/Graphics/KRORenderListIndex.h"

#include "Engine/Core/KRODiagnostics.h"

namespace KRO
{

void RenderListIndex::Reset()
{
    mNodes.resize(1);
    mRoot = 0;
}

void RenderListIndex::Build(std::list<Renderable*>& list)
{
    Reset();
    mNodes.reserve(list.size() + 1);
    size_t position = 0;
    for (auto entry = list.begin(); entry != list.end(); ++entry)
        InsertAt(position++, entry);
}

RenderListIndex::Entry RenderListIndex::At(size_t position) const
{
    KRO_ASSERT(position < Size(), "RenderListIndex::At past the end");
    uint32_t node = mRoot;
    while (node)
    {
        const Node& n = mNodes[node];
        const size_t before = SizeOf(n.left);
        if (position < before)
            node = n.left;
        else if (position == before)
            return n.entry;
        else
        {
            position -= before + 1;
            node = n.right;
        }
    }
    return Entry();
}

void RenderListIndex::InsertAt(size_t position, Entry entry)
{
    if (position > Size())
        position = Size();
    Node fresh;
    fresh.entry = entry;
    fresh.priority = NextPriority();
    mNodes.push_back(fresh);
    // From here on no node is added, so references into mNodes stay valid through the descent.
    mRoot = Insert(mRoot, position, static_cast<uint32_t>(mNodes.size() - 1));
}

void RenderListIndex::Split(uint32_t node, size_t count, uint32_t& first, uint32_t& rest)
{
    if (!node)
    {
        first = rest = 0;
        return;
    }
    Node& n = mNodes[node];
    if (SizeOf(n.left) >= count)
    {
        Split(n.left, count, first, n.left);
        rest = node;
    }
    else
    {
        Split(n.right, count - SizeOf(n.left) - 1, n.right, rest);
        first = node;
    }
    n.size = 1 + SizeOf(n.left) + SizeOf(n.right);
}

uint32_t RenderListIndex::Insert(uint32_t node, size_t position, uint32_t fresh)
{
    if (!node)
        return fresh;
    Node& n = mNodes[node];
    Node& f = mNodes[fresh];
    if (f.priority > n.priority)
    {
        Split(node, position, f.left, f.right);
        f.size = 1 + SizeOf(f.left) + SizeOf(f.right);
        return fresh;
    }
    const size_t before = SizeOf(n.left);
    if (position <= before)
        n.left = Insert(n.left, position, fresh);
    else
        n.right = Insert(n.right, position - before - 1, fresh);
    ++n.size;
    return node;
}

uint32_t RenderListIndex::NextPriority()
{
    // xorshift: any spread of priorities keeps the tree shallow; the order itself comes from the positions.
    mSeed ^= mSeed << 13;
    mSeed ^= mSeed >> 17;
    mSeed ^= mSeed << 5;
    return mSeed;
}

} // namespace KRO
