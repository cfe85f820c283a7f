/*
 * Computes file and byte digests with OpenSSL's EVP service and zlib's CRC-32, and maps the nine
 * algorithm names to digest kinds. digestFile announces the file to the shared hook, opens it once
 * and reads it in 1 MiB blocks. A single digest runs inline; several run on one thread each while
 * the reader fills the other of two buffers. Results are lowercase hex in the order of the kinds
 * asked for, and repeated kinds share one hasher. FichPkgInfo_Hash either digests a file or, in
 * PkgInfo mode, returns its first line of text.
 */
#include "Digests.h"

#include "AtomicWrite.h"
#include "FnctsText.h"
#include "SequentialFile.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <QRegularExpression>

#include <array>
#include <barrier>
#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

namespace Checksums {

namespace {

// Large enough that the per-block cost (a read call, and with several digests two meeting points of the
// digest threads) disappears beside the digest work itself.
constexpr qsizetype kBlock = 1 << 20;

// A PkgInfo file holds eight characters; a larger file is none.
constexpr qint64 kPkgInfoLimit = 1 << 20;

QString hexOf(const unsigned char* bytes, size_t n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(n)).toHex());
}

class Hasher
{
public:
    explicit Hasher(DigestKind kind) : kind_(kind)
    {
        // CRC-32 needs no context and cannot fail; its start value comes from zlib.
        if (kind == DigestKind::Crc32) {
            crc_ = crc32_z(0, Z_NULL, 0);
            return;
        }
        ctx_.reset(EVP_MD_CTX_new());
        // If a context cannot be made or started, the hasher is marked failed: update then does
        // nothing and hex gives an empty string.
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), mdOf(kind), nullptr) != 1)
            failed_ = true;
    }

    void update(const char* data, size_t n)
    {
        if (kind_ == DigestKind::Crc32)
            crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), n);
        else if (!failed_ && EVP_DigestUpdate(ctx_.get(), data, n) != 1)
            failed_ = true;
    }

    // Empty when the digest service failed.
    QString hex()
    {
        if (kind_ == DigestKind::Crc32) {
            // Most significant byte first, as CRC-32 values are printed.
            const std::array<unsigned char, 4> bytes{
                {static_cast<unsigned char>(crc_ >> 24), static_cast<unsigned char>(crc_ >> 16),
                 static_cast<unsigned char>(crc_ >> 8), static_cast<unsigned char>(crc_)}};
            return hexOf(bytes.data(), bytes.size());
        }
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (failed_ || EVP_DigestFinal_ex(ctx_.get(), out, &n) != 1)
            return {};
        return hexOf(out, n);
    }

private:
    static const EVP_MD* mdOf(DigestKind kind)
    {
        switch (kind) {
        case DigestKind::Md5:
            return EVP_md5();
        case DigestKind::Sha1:
            return EVP_sha1();
        case DigestKind::Sha512:
            return EVP_sha512();
        case DigestKind::Sha3_256:
            return EVP_sha3_256();
        case DigestKind::Sha3_512:
            return EVP_sha3_512();
        // Crc32 never reaches this, as the constructor returns before asking.
        case DigestKind::Crc32:
        case DigestKind::Sha256:
            break;
        }
        return EVP_sha256();
    }

    struct CtxFree
    {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    DigestKind kind_;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx_;
    uLong crc_ = 0;
    bool failed_ = false;
};

// Block lengths: > 0 bytes read, 0 the end of the file, kReadError, kStopped.
constexpr qint64 kReadError = -1;
constexpr qint64 kStopped = -2;

qint64 readBlock(Platform::SequentialFile& file, QByteArray& buffer, const std::atomic<bool>* stop)
{
    // The stop is checked before each read, so it takes effect at the next block boundary.
    if (stop && stop->load(std::memory_order_relaxed))
        return kStopped;
    const qint64 n = file.read(buffer.data(), buffer.size());
    return n < 0 ? kReadError : n;
}

// One thread per digest beside the reader, so that the slowest digest sets the pace instead of their sum;
// two buffers, so that the next block is read while the digests work on this one.
qint64 runSideBySide(Platform::SequentialFile& file, std::vector<Hasher>& hashers,
                     const std::atomic<bool>* stop)
{
    std::array<QByteArray, 2> buffers{QByteArray(kBlock, Qt::Uninitialized),
                                      QByteArray(kBlock, Qt::Uninitialized)};
    std::array<qint64, 2> lengths{0, 0};
    // The hashers and the reader meet twice per round. The first meeting publishes the length of
    // buffer k%2; the second ends the round once every digest has used that buffer and the reader
    // has filled the other one. Example: a 2.5 MiB file is read as 1, 1 and 0.5 MiB, then 0 in
    // round 3. There all threads see the end and leave after the first meeting, so none waits at
    // the second.
    std::barrier sync(std::ptrdiff_t(hashers.size() + 1));
    std::vector<std::jthread> threads;
    threads.reserve(hashers.size());
    for (Hasher& h : hashers)
        threads.emplace_back([&, hp = &h] {
            for (size_t k = 0;; ++k) {
                sync.arrive_and_wait();
                const qint64 n = lengths[k % 2];
                if (n <= 0)
                    return;
                hp->update(buffers[k % 2].constData(), size_t(n));
                sync.arrive_and_wait();
            }
        });
    lengths[0] = readBlock(file, buffers[0], stop);
    qint64 last = lengths[0];
    for (size_t k = 0;; ++k) {
        sync.arrive_and_wait();
        last = lengths[k % 2];
        if (last <= 0)
            break;
        lengths[(k + 1) % 2] = readBlock(file, buffers[(k + 1) % 2], stop);
        sync.arrive_and_wait();
    }
    // Clearing joins every jthread before the buffers and barrier go out of scope.
    threads.clear();
    return last;
}

qint64 runInline(Platform::SequentialFile& file, Hasher& hasher, const std::atomic<bool>* stop)
{
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = readBlock(file, buffer, stop);
        if (n <= 0)
            return n;
        hasher.update(buffer.constData(), size_t(n));
    }
}

} // namespace

const QStringList& NomAlgoHash()
{
    static const QStringList names{
        QStringLiteral("CRC32"),    QStringLiteral("MD5"),      QStringLiteral("SHA1"),
        QStringLiteral("SHA-256"),  QStringLiteral("SHA-512"),  QStringLiteral("SHA2-256"),
        QStringLiteral("SHA2-512"), QStringLiteral("SHA3-256"), QStringLiteral("SHA3-512")};
    return names;
}

std::optional<DigestKind> kindOfName(QStringView name)
{
    // Must stay parallel to NomAlgoHash: SHA-256 and SHA2-256 both give Sha256, and the two 512
    // names both give Sha512.
    static const DigestKind kinds[] = {DigestKind::Crc32,  DigestKind::Md5,      DigestKind::Sha1,
                                       DigestKind::Sha256, DigestKind::Sha512,   DigestKind::Sha256,
                                       DigestKind::Sha512, DigestKind::Sha3_256, DigestKind::Sha3_512};
    const QStringList& names = NomAlgoHash();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (name.compare(names[i], Qt::CaseInsensitive) == 0)
            return kinds[i];
    return std::nullopt;
}

AlgoChoice algoOfName(QStringView name)
{
    if (const auto kind = kindOfName(name))
        return {*kind, false};
    // Any unknown name, the empty one included, falls back to SHA-256 flagged as substituted.
    return {DigestKind::Sha256, true};
}

int hexLength(DigestKind kind)
{
    switch (kind) {
    case DigestKind::Crc32:
        return 8;
    case DigestKind::Md5:
        return 32;
    case DigestKind::Sha1:
        return 40;
    case DigestKind::Sha256:
    case DigestKind::Sha3_256:
        return 64;
    case DigestKind::Sha512:
    case DigestKind::Sha3_512:
        break;
    }
    return 128;
}

OpeningHook& beforeOpening()
{
    // One hook shared by every caller here and in ChecksumFiles; it stays empty until something
    // sets it.
    static OpeningHook hook;
    return hook;
}

DigestResult digestFile(const QByteArray& path, const QList<DigestKind>& kinds, const std::atomic<bool>* stop,
                        const Platform::ItemId* expected)
{
    DigestResult result;
    // Filled with empty strings, one per kind, so positions match the kinds even when nothing is
    // computed; the status then keeps its default.
    result.hex = QStringList(kinds.size());
    if (path.isEmpty() || kinds.isEmpty())
        return result;
    if (const OpeningHook& hook = beforeOpening())
        hook(path);
    Platform::SequentialFile file;
    if (file.open(path, expected) != 0)
        return result;

    // Example: SHA-256, SHA2-256, SHA3-256 give the kinds Sha256, Sha256, Sha3_256. Two hashers
    // then run side by side, and the first two results are the same string.
    QList<DigestKind> unique;
    for (DigestKind k : kinds)
        if (!unique.contains(k))
            unique.append(k);
    std::vector<Hasher> hashers;
    hashers.reserve(size_t(unique.size()));
    for (DigestKind k : unique)
        hashers.emplace_back(k);

    const qint64 end =
        hashers.size() == 1 ? runInline(file, hashers.front(), stop) : runSideBySide(file, hashers, stop);
    file.close();
    if (end == kStopped) {
        result.status = ReadStatus::Stopped;
        return result;
    }
    // Anything but a clean end is a read error and leaves the status not Ok.
    if (end != 0)
        return result;
    QStringList hexes;
    // A hasher whose service failed gives an empty string here, even though the status becomes Ok.
    for (Hasher& h : hashers)
        hexes.append(h.hex());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        result.hex[i] = hexes[unique.indexOf(kinds[i])];
    result.status = ReadStatus::Ok;
    return result;
}

QStringList digestBytes(const QByteArray& data, const QList<DigestKind>& kinds)
{
    QStringList out;
    for (DigestKind k : kinds) {
        Hasher h(k);
        h.update(data.constData(), size_t(data.size()));
        out.append(h.hex());
    }
    return out;
}

QString firstLineOf(const QByteArray& bytes)
{
    const QString text = Fncts::decodeProgramText(bytes);
    // Cuts at the first CR or LF; a text without either is returned whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

QString FichPkgInfo_Hash(const Platform::FileItem& file, bool pkgInfoMode, const QString& algo,
                         bool* substituted, const Platform::ItemId* expected)
{
    if (substituted)
        *substituted = false;
    if (pkgInfoMode) {
        if (const OpeningHook& hook = beforeOpening())
            hook(file.path());
        int error = 0;
        // With an identity given, the read holds only for that item; any error gives an empty
        // string.
        const QByteArray bytes =
            expected ? Platform::readWholeFileIf(file.path(), *expected, &error, kPkgInfoLimit)
                     : Platform::readWholeFile(file, &error, kPkgInfoLimit);
        return error == 0 ? firstLineOf(bytes) : QString();
    }
    const AlgoChoice choice = algoOfName(algo);
    if (substituted)
        *substituted = choice.substituted;
    // No stop is passed, so this digest runs to the end of the file.
    const DigestResult r = digestFile(file.path(), {choice.kind}, nullptr, expected);
    return r.status == ReadStatus::Ok ? r.hex.front() : QString();
}

} // namespace Checksums
