/*
 * Reads the system passwd and group databases. The two listings walk getpwent or getgrent under a
 * static mutex, because those calls keep a cursor inside libc. The four look-ups use the reentrant
 * _r calls with a fresh buffer per call, sized from sysconf and doubled on ERANGE. Names cross
 * between QString and bytes with QFile::encodeName and decodeName. No state is kept between calls.
 */
#include "Accounts.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// Room for one entry of the reentrant calls, grown while they answer ERANGE.
std::vector<char> entryBuffer()
{
    // sysconf answers -1 when the system sets no limit, and 16384 bytes is used then.
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(hint > 0 ? size_t(hint) : 16384);
}

// The enumeration calls share state in libc: the whole walk runs under one lock of our own.
template <typename Walk> auto underEnumLock(Walk walk)
{
    static QBasicMutex mutex;
    QMutexLocker lock(&mutex);
    // The lock is held from the rewind to the close, so no other walk under it moves the cursor
    // midway.
    return walk();
}

} // namespace

QList<AccountEntry> userAccounts()
{
    return underEnumLock([] {
        QList<AccountEntry> list;
        // Rewinds to the first entry, whatever an earlier walk left.
        setpwent();
        while (const passwd* pw = getpwent())
            list.append({QFile::decodeName(pw->pw_name), pw->pw_uid, pw->pw_gid});
        // Closes the database before the lock is released.
        endpwent();
        return list;
    });
}

QList<AccountEntry> groupAccounts()
{
    return underEnumLock([] {
        QList<AccountEntry> list;
        setgrent();
        while (const group* gr = getgrent())
            list.append({QFile::decodeName(gr->gr_name), gr->gr_gid, 0});
        endgrent();
        return list;
    });
}

bool userExists(const QString& name)
{
    // An empty name is refused before any look-up.
    if (name.isEmpty())
        return false;
    const QByteArray key = QFile::encodeName(name);
    std::vector<char> buffer = entryBuffer();
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        // rc 0 with found null means no such account; any error other than ERANGE also ends as
        // false.
        const int rc = getpwnam_r(key.constData(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            // 16384 grows to 32768, then 65536; the loop ends only on an answer other than ERANGE.
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // The entry found must decode back to exactly the name asked for.
        return rc == 0 && found && QFile::decodeName(found->pw_name) == name;
    }
}

bool groupExists(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QByteArray key = QFile::encodeName(name);
    std::vector<char> buffer = entryBuffer();
    for (;;) {
        group entry{};
        group* found = nullptr;
        const int rc = getgrnam_r(key.constData(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && found && QFile::decodeName(found->gr_name) == name;
    }
}

QString userName(quint32 uid)
{
    std::vector<char> buffer = entryBuffer();
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // Both an absent uid and a failed look-up give an empty string.
        return rc == 0 && found ? QFile::decodeName(found->pw_name) : QString();
    }
}

QString groupName(quint32 gid)
{
    std::vector<char> buffer = entryBuffer();
    for (;;) {
        group entry{};
        group* found = nullptr;
        const int rc = getgrgid_r(gid_t(gid), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // Both an absent gid and a failed look-up give an empty string.
        return rc == 0 && found ? QFile::decodeName(found->gr_name) : QString();
    }
}

} // namespace Platform
