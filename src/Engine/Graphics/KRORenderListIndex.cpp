/*
 * Keeps the list's iterators in order in short vectors, with a parallel array holding the position
 * at which each vector begins. Build fills both from scratch; At and InsertAt choose a vector
 * through RunOf. InsertAt also raises the later starts and splits a vector that outgrew kRun, so
 * both arrays keep the same length and no run is left empty.
 */
#include "Engine/Graphics/KRORenderListIndex.h"

#include "Engine/Core/KRODiagnostics.h"

#include <algorithm>

namespace KRO
{

void RenderListIndex::Reset()
{
    mRuns.clear();
    mStarts.clear();
    mSize = 0;
}

void RenderListIndex::Build(std::list<Renderable*>& list)
{
    Reset();
    // Half-full runs leave room for the insertions that follow a build.
    for (auto entry = list.begin(); entry != list.end(); ++entry)
    {
        if (mRuns.empty() || mRuns.back().size() >= kRun / 2)
        {
            mStarts.push_back(mSize);
            mRuns.emplace_back();
            mRuns.back().reserve(kRun);
        }
        mRuns.back().push_back(entry);
        ++mSize;
    }
}

size_t RenderListIndex::RunOf(size_t position) const
{
    // The last run starting at or before the position.
    const auto after = std::upper_bound(mStarts.begin(), mStarts.end(), position);
    // The first start is 0, so with at least one run the subtraction cannot go below zero. With
    // starts 0, 256, 512, position 300 finds index 2 and yields run 1.
    return static_cast<size_t>(after - mStarts.begin()) - 1;
}

RenderListIndex::Entry RenderListIndex::At(size_t position) const
{
    KRO_ASSERT(position < mSize, "RenderListIndex::At past the end");
    if (position >= mSize)
        return Entry();
    const size_t run = RunOf(position);
    return mRuns[run][position - mStarts[run]];
}

void RenderListIndex::InsertAt(size_t position, Entry entry)
{
    position = std::min(position, mSize);
    if (mRuns.empty())
    {
        mStarts.push_back(0);
        mRuns.emplace_back();
        mRuns.back().reserve(kRun);
    }
    // Appending goes to the last run directly.
    const size_t run = position == mSize ? mRuns.size() - 1 : RunOf(position);
    std::vector<Entry>& entries = mRuns[run];
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position - mStarts[run]), entry);
    ++mSize;
    for (size_t later = run + 1; later < mStarts.size(); ++later)
        ++mStarts[later];
    // The 513th entry triggers this, leaving 256 here and 257 in the new run. Inserting into mRuns
    // may move the vectors, so `entries` must not be used after it.
    if (entries.size() > kRun)
    {
        // Split in two halves, the second becoming a run of its own.
        std::vector<Entry> second(entries.begin() + static_cast<std::ptrdiff_t>(kRun / 2), entries.end());
        entries.resize(kRun / 2);
        second.reserve(kRun);
        mStarts.insert(mStarts.begin() + static_cast<std::ptrdiff_t>(run + 1), mStarts[run] + kRun / 2);
        mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(run + 1), std::move(second));
    }
}

} // namespace KRO
