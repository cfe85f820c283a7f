/*
 * Makes items' new names ahead of use, in batches of 32 run through AheadBatches, into one result
 * slot per item held in a Shared block; take matches the next path asked for, waits for its batch
 * and returns its slot.
 */
#include "NewNamesAhead.h"

#include "AheadBatches.h"

namespace Rename {

namespace {

// Small batches, so that the threads that wake late still find some.
constexpr qsizetype kNamesBatch = 32;

} // namespace

struct NewNamesAhead::Shared
{
    QList<Item> items;
    Reglages options;
    // A batch that failed leaves names made for no item: TraiterLigne makes them again.
    QList<NomsLigne> made;
    std::unique_ptr<Fncts::AheadBatches> batches;

    void makeInto(qsizetype b)
    {
        // Batch b covers items from b*32 up to the list's end: with 70 items, batch 2 is items 64
        // to 69.
        const qsizetype end = qMin(items.size(), (b + 1) * kNamesBatch);
        for (qsizetype i = b * kNamesBatch; i < end; ++i) {
            const Item& item = items.at(i);
            made[i] = nomsLigne(item.path, item.number, item.folderOrAlias, item.invisible, options);
        }
    }
};

void NewNamesAhead::start(QList<Item> items, const Reglages& options)
{
    clear();
    if (items.isEmpty())
        return;
    auto shared = std::make_shared<Shared>();
    shared->items = std::move(items);
    shared->options = options;
    shared->made.resize(shared->items.size());
    Shared* maker = shared.get();
    shared->batches = std::make_unique<Fncts::AheadBatches>(
        (shared->items.size() + kNamesBatch - 1) / kNamesBatch, [maker](qsizetype b) { maker->makeInto(b); });
    shared->batches->start(shared);
    shared_ = std::move(shared);
}

void NewNamesAhead::clear()
{
    if (shared_)
        shared_->batches->cancel();
    shared_.reset();
    next_ = 0;
}

const NomsLigne* NewNamesAhead::take(const QByteArray& path)
{
    if (!shared_)
        return nullptr;
    constexpr qsizetype kSkip = 64;
    const QList<Item>& items = shared_->items;
    // Only the 64 items after the last match are searched; a miss returns null and leaves next_
    // unchanged.
    for (qsizetype i = next_; i < qMin(items.size(), next_ + kSkip); ++i) {
        if (items.at(i).path == path) {
            next_ = i + 1;
            shared_->batches->waitFor(i / kNamesBatch);
            return &shared_->made.at(i);
        }
    }
    return nullptr;
}

} // namespace Rename
