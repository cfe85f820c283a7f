#pragma once
// The new names of the rows the preview is about to make, made on the global pool's free threads while the
// caller works on the first ones. They depend on the paths and the options only.

#include "Reglages.h"
#include "RowPreview.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <utility>

namespace Rename {

class NewNamesAhead
{
public:
    struct Item
    {
        QByteArray path;
        qint64 number = 0;
        bool folderOrAlias = false;
        bool invisible = false;
    };

    NewNamesAhead() = default;
    NewNamesAhead(const NewNamesAhead&) = delete;
    NewNamesAhead& operator=(const NewNamesAhead&) = delete;
    NewNamesAhead(NewNamesAhead&&) noexcept = default;
    NewNamesAhead& operator=(NewNamesAhead&& other) noexcept
    {
        if (this != &other) {
            clear();
            shared_ = std::move(other.shared_);
            next_ = std::exchange(other.next_, 0);
        }
        return *this;
    }
    ~NewNamesAhead() { clear(); }

    // Starts making the names of these items, in order, under these options; what was being made is let go.
    // Nothing checks the options again: the caller clears what it started under options it no longer uses.
    void start(QList<Item> items, const Reglages& options);
    // Lets go of what is made; threads still making a batch finish it and stop.
    void clear();
    // The names made for path when it is the next item asked for, waiting for them or making them here when
    // no thread has begun them; null when path is not next. Items passed over are skipped: missing and
    // refused rows are never asked for.
    // They hold the item, number, kind and visibility they were made for: TraiterLigne checks them.
    const NomsLigne* take(const QByteArray& path);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    qsizetype next_ = 0;
};

} // namespace Rename
