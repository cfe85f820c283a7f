#pragma once
// A folder bind-mounted on another for the length of a test, unmounted when it goes out of scope
// (declare it after the TempTree it mounts in, so that it goes first). Mounting needs root; callers
// skip the test when mounted() is false.

#include <QByteArray>

#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

class BindMount
{
public:
    BindMount(const QByteArray& source, const QByteArray& target) : target_(target)
    {
        mounted_ = ::geteuid() == 0 &&
                   ::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (mounted_)
            ::umount2(target_.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    QByteArray target_;
    bool mounted_ = false;
};

} // namespace TestSupport
