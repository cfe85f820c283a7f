// Times the nine digest names on one large file beside `openssl dgst`, `sha256sum` and `md5sum` on the same
// file in the same run, and the four-candidate clipboard comparison (one read) against its slowest
// candidate alone. Usage: bench_digests [folder for the file] [size in MiB] [runs]; prints one line per
// figure, times as the best of the runs, the file warm in the page cache.

#include "ClipboardCheck.h"
#include "Digests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>

using namespace Checksums;

namespace {

QTextStream out(stdout);

double bestOf(int runs, const std::function<bool()>& once)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!once())
            return -1;
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// A tool run on the file, its output discarded; false when it is missing or fails.
bool runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString secs(double s)
{
    return s < 0 ? QStringLiteral("n/a") : QString::number(s, 'f', 3) + QStringLiteral(" s");
}

QString ratio(double ours, double theirs)
{
    return ours < 0 || theirs <= 0 ? QStringLiteral("n/a") : QString::number(ours / theirs, 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString where = args.value(1, QStringLiteral("."));
    const qint64 mib = args.value(2, QStringLiteral("1024")).toLongLong();
    const int runs = std::max(1, args.value(3, QStringLiteral("2")).toInt());

    QTemporaryDir dir(where + QStringLiteral("/bench-digests-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        quint64 x = 0x9E3779B97F4A7C15ull;
        for (qint64 m = 0; m < mib; ++m) {
            for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                memcpy(block.data() + i, &x, 8);
            }
            f.write(block);
        }
    }
    const QByteArray native = QFile::encodeName(path);
    out << "file: " << mib << " MiB, best of " << runs << " runs\n";
    // Warm the page cache so that every contender reads from memory.
    digestFile(native, {DigestKind::Crc32});

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    struct Row
    {
        const char* name;
        const char* dgst; // openssl dgst option, empty when it has none
    };
    const Row rows[] = {{"CRC32", ""},           {"MD5", "-md5"},           {"SHA1", "-sha1"},
                        {"SHA-256", "-sha256"},  {"SHA-512", "-sha512"},    {"SHA2-256", "-sha256"},
                        {"SHA2-512", "-sha512"}, {"SHA3-256", "-sha3-256"}, {"SHA3-512", "-sha3-512"}};
    QHash<QString, double> single;
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name);
        const DigestKind kind = algoOfName(name).kind;
        const double ours = bestOf(runs, [&] { return digestFile(native, {kind}).status == ReadStatus::Ok; });
        single.insert(name, ours);
        double theirs = -1;
        if (*r.dgst && !openssl.isEmpty())
            theirs = bestOf(runs, [&] {
                return runTool(openssl, {QStringLiteral("dgst"), QString::fromLatin1(r.dgst), path});
            });
        out << qSetFieldWidth(9) << Qt::left << name << qSetFieldWidth(0) << " ours " << secs(ours) << " ("
            << QString::number(mib / ours, 'f', 0) << " MiB/s)   openssl dgst " << (*r.dgst ? r.dgst : "-")
            << " " << secs(theirs) << "   ratio " << ratio(ours, theirs) << "\n";
    }
    for (const auto& [tool, name] : {std::pair{"sha256sum", "SHA-256"}, std::pair{"md5sum", "MD5"}}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        const double theirs = exe.isEmpty() ? -1 : bestOf(runs, [&] { return runTool(exe, {path}); });
        out << tool << " " << secs(theirs) << "   ours " << name << " "
            << secs(single.value(QString::fromLatin1(name))) << "   ratio "
            << ratio(single.value(QString::fromLatin1(name)), theirs) << "\n";
    }

    // A 64-character clipboard checksum with MD5 as the normal type: four candidates, one read.
    const CandidateOrder order =
        orderCandidates(AlgoHashParLong(QString(64, QLatin1Char('0'))), QStringLiteral("MD5"));
    const QList<DigestKind> kinds = kindsOf(order.names);
    // Processor time beside the wall time: their ratio is the number of cores the digests actually got.
    const std::clock_t cpuStart = std::clock();
    const double together = bestOf(runs, [&] { return digestFile(native, kinds).status == ReadStatus::Ok; });
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / runs;
    QString slowest;
    for (const QString& n : order.names)
        if (slowest.isEmpty() || single.value(n) > single.value(slowest))
            slowest = n;
    out << "clipboard " << order.names.join(QStringLiteral(", ")) << ": " << secs(together)
        << "   slowest alone (" << slowest << ") " << secs(single.value(slowest)) << "   ratio "
        << ratio(together, single.value(slowest)) << "   processor time per run " << secs(cpu) << "\n";
    return 0;
}
